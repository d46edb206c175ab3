#pragma once

#include "VtmBALClass.h"

// Digitron indicators: the weight in hundredths, between STX and ETX within the first ten characters.
class TVtmBALDigitron : public TVtmBALClass {
public:
    explicit TVtmBALDigitron(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
