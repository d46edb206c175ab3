#pragma once

#include "VtmBALClass.h"

// Toledo 2090N indicators: STX, three status bytes, the weight and the tare in thousandths, ETX.
class TVtmBALToledo2090N : public TVtmBALClass {
public:
    explicit TVtmBALToledo2090N(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
