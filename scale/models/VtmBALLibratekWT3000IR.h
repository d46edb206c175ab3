#pragma once

#include "VtmBALClass.h"

// Libratek WT3000IR indicators: a status pair ("ST", "US", "OL") and the weight.
class TVtmBALLibratekWT3000IR : public TVtmBALClass {
public:
    explicit TVtmBALLibratekWT3000IR(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
