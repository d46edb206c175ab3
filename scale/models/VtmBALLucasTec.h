#pragma once

#include "VtmBALRespostasIguais.h"

// LucasTec indicators: liquid, tare and gross weights tagged "kg L", "kg T" and "kg B"; a reading
// takes three equal answers in a row out of four.
class TVtmBALLucasTec : public TVtmBALRespostasIguais {
public:
    explicit TVtmBALLucasTec(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
