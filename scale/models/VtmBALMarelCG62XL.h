#pragma once

#include "VtmBALClass.h"

// Marel CG62XL indicators: the last frame from its STX, the weight undivided at offset 14; the
// request is repeated while the weight is unstable.
class TVtmBALMarelCG62XL : public TVtmBALClass {
public:
    explicit TVtmBALMarelCG62XL(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
