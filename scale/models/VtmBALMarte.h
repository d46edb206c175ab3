#pragma once

#include "VtmBALClass.h"

// Marte indicators: asked with ENQ and then "D05"; the weight at the positions PosIni and PosFim.
class TVtmBALMarte : public TVtmBALClass {
public:
    explicit TVtmBALMarte(TVtmBAL* AOwner);
    void SolicitarPeso() override;
};
