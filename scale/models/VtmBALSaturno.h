#pragma once

#include "VtmBALClass.h"

// Saturno indicators: digits may arrive with their high bit set ("°" to "¹"); the weight ends at
// the unit letters.
class TVtmBALSaturno : public TVtmBALClass {
public:
    explicit TVtmBALSaturno(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
