#pragma once

#include "VtmBALClass.h"

// Capital indicators: the weight after the last "E", up to the unit before the CR.
class TVtmBALCapital : public TVtmBALClass {
public:
    explicit TVtmBALCapital(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
