#pragma once

#include "VtmBALClass.h"

// Filizola indicators: the weight framed by STX and ETX (or CR), in thousandths; the request is
// repeated while the weight is unstable.
class TVtmBALFilizola : public TVtmBALClass {
public:
    explicit TVtmBALFilizola(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;
};
