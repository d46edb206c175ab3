#pragma once

#include "VtmBALClass.h"

// Urano POP indicators: a text answer ("PESO L: 12345 kg"), read once after a longer pause.
class TVtmBALUranoPOP : public TVtmBALClass {
public:
    explicit TVtmBALUranoPOP(TVtmBAL* AOwner);
    double LePeso(int MillisecTimeOut) override;
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
