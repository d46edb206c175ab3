#include "VtmBALMicheletti.h"

#include "VtmBAL.h"

TVtmBALMicheletti::TVtmBALMicheletti(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balMicheletti) {}

double TVtmBALMicheletti::InterpretarRepostaPeso(const QByteArray& aResposta) {
    double Peso = 0;
    // No status letters here: anything unreadable is no weight.
    return LeDecimal(aResposta.left(10).mid(3, 7), Peso) ? Peso : VtmPeso::SemPeso;
}
