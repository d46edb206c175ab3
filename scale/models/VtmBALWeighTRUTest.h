#pragma once

#include "VtmBALClass.h"

// Tru-Test indicators: asked with "{RW}"; the answer is read with a short fixed wait and the
// request repeated while the weight is unstable.
class TVtmBALWeighTRUTest : public TVtmBALClass {
public:
    explicit TVtmBALWeighTRUTest(TVtmBAL* AOwner);
    void SolicitarPeso() override;
    void LeSerial(int MillisecTimeOut) override;
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
