#pragma once

#include "VtmBALClass.h"

// Digitron UL indicators: the weight in hundredths within the first eight characters, after the
// status letters D, E, F and @.
class TVtmBALDigitron_UL : public TVtmBALClass {
public:
    explicit TVtmBALDigitron_UL(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
