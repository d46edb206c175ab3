#pragma once

#include "VtmBALClass.h"

// Alfa indicators: the weight is characters 5 to 10 of the answer, in hundredths.
class TVtmBALAlfa : public TVtmBALClass {
public:
    explicit TVtmBALAlfa(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
