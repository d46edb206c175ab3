#pragma once

#include "VtmBALClass.h"

// Lider indicators: they send by themselves (SOH, the weight, "E" when stable or "I" when not, STX);
// a reading waits for a stable weight without asking.
class TVtmBALLider : public TVtmBALClass {
public:
    explicit TVtmBALLider(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;

protected:
    TQuadros QuadrosInteiros(const QByteArray& Dados) const override;
};
