#pragma once

#include "VtmBALClass.h"

// Indicators that keep sending lines: a reading takes answers, each up to a CR, until the last
// three give the same weight; when they never do, the weight is unstable.
class TVtmBALRespostasIguais : public TVtmBALClass {
public:
    void LeSerial(int MillisecTimeOut) override;

protected:
    TVtmBALRespostasIguais(TVtmBAL* AOwner, TVtmBALModelo Modelo, int MaxRespostas);

    // A failed reading shows its error where the answer would be.
    bool fpErroComoResposta = false;

private:
    int fpMaxRespostas;
};
