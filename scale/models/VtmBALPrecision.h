#pragma once

#include "VtmBALClass.h"

// Precision indicators: they send by themselves; the weight in thousandths after the STX.
class TVtmBALPrecision : public TVtmBALClass {
public:
    explicit TVtmBALPrecision(TVtmBAL* AOwner);
    void SolicitarPeso() override;
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
