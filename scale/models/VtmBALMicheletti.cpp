#include "VtmBALMicheletti.h"

#include "VtmBAL.h"

TVtmBALMicheletti::TVtmBALMicheletti(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balMicheletti) {
    fpQuadro.Tamanho = 10;
}

double TVtmBALMicheletti::InterpretarRepostaPeso(const QByteArray& aResposta) {
    // No status letters here: anything unreadable is no weight.
    return PesoDoDecimal(aResposta.left(10).mid(3, 7), "");
}
