#pragma once

#include "VtmBALClass.h"

// Magna indicators: asked with "P"; the weight sits after the last TAB, before the unit.
class TVtmBALMagna : public TVtmBALClass {
public:
    explicit TVtmBALMagna(TVtmBAL* AOwner);
    void SolicitarPeso() override;
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
