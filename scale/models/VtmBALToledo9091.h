#pragma once

#include "VtmBALClass.h"

// Toledo 9091, 8530 and 8540 indicators: a whole-number weight after the STX, not divided.
class TVtmBALToledo9091_8530_8540 : public TVtmBALClass {
public:
    explicit TVtmBALToledo9091_8530_8540(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
