#pragma once

#include "VtmBALClass.h"

// Weightech WT27R indicators over Ethernet: status, unit and a six-character weight.
class TVtmbalWeightechWT27R_ETH : public TVtmBALClass {
public:
    explicit TVtmbalWeightechWT27R_ETH(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
