#pragma once

#include "VtmBALRespostasIguais.h"

// Toledo 2180 indicators: the weight follows a "`"; a reading takes three equal answers in a row.
class TVtmBALToledo2180 : public TVtmBALRespostasIguais {
public:
    explicit TVtmBALToledo2180(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;

protected:
    // Models that speak as the 2180 does.
    TVtmBALToledo2180(TVtmBAL* AOwner, TVtmBALModelo Modelo);
};
