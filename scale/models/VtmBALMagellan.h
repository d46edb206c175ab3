#pragma once

#include "VtmBALClass.h"

// Magellan indicators: asked with "W"; a short framed answer, or a long one whose status byte can
// switch the weight to hundredths for good.
class TVtmBALMagellan : public TVtmBALClass {
public:
    explicit TVtmBALMagellan(TVtmBAL* AOwner);
    void SolicitarPeso() override;
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;

private:
    double fpDivisor = 1000;
};
