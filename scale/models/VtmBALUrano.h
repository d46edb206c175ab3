#pragma once

#include "VtmBALClass.h"

// Urano indicators: a text answer ("PESO L: 12,345 kg"); the request is repeated while the weight
// is unstable.
class TVtmBALUrano : public TVtmBALClass {
public:
    explicit TVtmBALUrano(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
