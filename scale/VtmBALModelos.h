#pragma once

#include "VtmBALClass.h"

#include <memory>

// One model of the table: its name, as tools and the log show it, and how its driver is made.
struct TVtmBALRegistro {
    TVtmBALModelo Modelo;
    const char* Nome;
    std::unique_ptr<TVtmBALClass> (*CriaDriver)(TVtmBAL* AOwner);
};

// A model's entry; a number beyond the table gets the generic driver's, as balNenhum does.
const TVtmBALRegistro& RegistroModelo(TVtmBALModelo Modelo);
