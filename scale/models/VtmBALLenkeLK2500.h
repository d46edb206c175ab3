#pragma once

#include "VtmBALClass.h"

// Lenke LK2500 indicators: they send by themselves; the weight in thousandths and a status pair
// ("MP" moving, "MN" negative).
class TVtmBALLenkeLK2500 : public TVtmBALClass {
public:
    explicit TVtmBALLenkeLK2500(TVtmBAL* AOwner);
    void SolicitarPeso() override;
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
