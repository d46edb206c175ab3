/*
 * Reads the six characters after the first "`" as a decimal weight; with no "`" there is no
 * weight, and a reading takes up to five answers.
 */
#include "VtmBALToledo2180.h"

#include "VtmBAL.h"

TVtmBALToledo2180::TVtmBALToledo2180(TVtmBAL* AOwner) : TVtmBALToledo2180(AOwner, balToledo2180) {}

TVtmBALToledo2180::TVtmBALToledo2180(TVtmBAL* AOwner, TVtmBALModelo Modelo)
    : TVtmBALRespostasIguais(AOwner, Modelo, 5) {}

double TVtmBALToledo2180::InterpretarRepostaPeso(const QByteArray& aResposta) {
    const qsizetype Marca = aResposta.indexOf('`');
    return Marca >= 0 ? PesoDoDecimal(aResposta.mid(Marca + 1, 6), "") : VtmPeso::SemPeso;
}
