/*
 * Decodes Marel CG62XL answers of 23 bytes starting at an STX, and repeats the request while
 * unstable.
 */
#include "VtmBALMarelCG62XL.h"

#include "VtmBAL.h"
#include "VtmLog.h"

using namespace VtmBytes;

TVtmBALMarelCG62XL::TVtmBALMarelCG62XL(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balMarelCG62XL) {
    fpCiclo = TCicloLeitura::Repetido;
    fpQuadro = {STX, {}, 23};
}

double TVtmBALMarelCG62XL::InterpretarRepostaPeso(const QByteArray& aResposta) {
    if (aResposta.isEmpty()) return VtmPeso::FalhaLeitura;
    const qsizetype Inicio = aResposta.lastIndexOf(STX);
    // The kept answer is cut down to the last frame only.
    fpUltimaResposta = aResposta.mid(qMax<qsizetype>(Inicio, 0));
    // The weight is nine characters at offset 14, with divisor 1.
    return PesoDoNumero(TrimControl(aResposta.mid(Inicio + 14, 9)), 1, "INS", VtmPeso::FalhaLeitura);
}
