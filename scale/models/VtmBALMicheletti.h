#pragma once

#include "VtmBALClass.h"

// Micheletti indicators: the weight is characters 4 to 10 of the answer, as a decimal number.
class TVtmBALMicheletti : public TVtmBALClass {
public:
    explicit TVtmBALMicheletti(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
