#pragma once

#include "VtmBALClass.h"

// Toledo indicators: one request (ENQ) and five answer layouts told apart by their framing:
// Ethernet, A, B, P03 and C.
class TVtmBALToledo : public TVtmBALClass {
public:
    explicit TVtmBALToledo(TVtmBAL* AOwner);

    double InterpretarRepostaPeso(const QByteArray& aResposta) override;

    const QByteArray& Protocolo() const { return fpProtocolo; }
    int Decimais() const { return fpDecimais; }

protected:
    QByteArray SufixoLogLeitura() const override { return " - Protocolo: " + fpProtocolo; }

private:
    QByteArray fpProtocolo; // ANSI text, as the log has always shown it
    int fpDecimais = 1000;
};
