#pragma once

#include "VtmBALClass.h"

// AFTS indicators: the weight is characters 2 to 8 of the answer, written backwards.
class TVtmBALAFTS : public TVtmBALClass {
public:
    explicit TVtmBALAFTS(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
