#pragma once

#include "VtmBALClass.h"

// Rinnert indicators: the weight follows a "+"; the request is repeated while the weight is unstable.
class TVtmBALRinnert : public TVtmBALClass {
public:
    explicit TVtmBALRinnert(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;

protected:
    // Models that answer as the Rinnert does; with SoDigitosSemETX a weight without its closing
    // ETX keeps only its digits.
    TVtmBALRinnert(TVtmBAL* AOwner, TVtmBALModelo Modelo, bool SoDigitosSemETX);

private:
    bool fpSoDigitosSemETX;
};
