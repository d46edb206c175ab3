#pragma once

#include "VtmBALClass.h"

// Toledo 2090 indicators: the second line of the answer carries the weight and its status; the
// request goes out without discarding what the indicator sent before.
class TVtmBALToledo2090 : public TVtmBALClass {
public:
    explicit TVtmBALToledo2090(TVtmBAL* AOwner);
    void SolicitarPeso() override;
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;

protected:
    TQuadros QuadrosInteiros(const QByteArray& Dados) const override;
};
