#pragma once

#include "VtmBALClass.h"

// Toledo BCS21 scales: a status pair ("S+" stable, "S-" negative, "D" moving) and the weight.
class TVtmBALToledoBCS21 : public TVtmBALClass {
public:
    explicit TVtmBALToledoBCS21(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
