/*
 * Decodes Capital answers, which end with a CR: the weight is the text after the last "E", with
 * the two unit characters dropped.
 */
#include "VtmBALCapital.h"

#include "VtmBAL.h"
#include "VtmLog.h"

using namespace VtmBytes;

TVtmBALCapital::TVtmBALCapital(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balCapital) {
    fpQuadro.Fins = QByteArray(1, CR);
}

double TVtmBALCapital::InterpretarRepostaPeso(const QByteArray& aResposta) {
    // The two characters before the CR are the unit.
    const qsizetype Inicio = aResposta.lastIndexOf('E') + 1;
    const qsizetype Fim = aResposta.indexOf(CR, Inicio);
    // Without a CR the rest is taken whole. The qMax keeps the length at zero when fewer than two
    // characters come before the CR.
    const QByteArray Texto =
        Fim < 0 ? aResposta.mid(Inicio) : aResposta.mid(Inicio, qMax<qsizetype>(Fim - 2 - Inicio, 0));
    return PesoDoDecimal(Texto, "");
}
