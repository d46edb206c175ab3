#pragma once

#include "VtmBALClass.h"

#include <memory>

// One model of the table: its name, as tools and the log show it, what its driver reads (a line
// in Portuguese, UTF-8, so that the operator can tell alike names apart) and how it is made.
struct TVtmBALRegistro {
    TVtmBALModelo Modelo;
    const char* Nome;
    const char* Quadro;
    std::unique_ptr<TVtmBALClass> (*CriaDriver)(TVtmBAL* AOwner);
};

// A model's entry; a number beyond the table gets the generic driver's, as balNenhum does.
const TVtmBALRegistro& RegistroModelo(TVtmBALModelo Modelo);
