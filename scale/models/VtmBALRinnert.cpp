/*
 * Reads Rinnert-style weights: the seven characters after the first "+" (or the whole answer when
 * there is none) are taken, a trailing ETX is dropped, and the rest is converted as a decimal
 * weight.
 */
#include "VtmBALRinnert.h"

#include "VtmBAL.h"
#include "VtmLog.h"

using namespace VtmBytes;

// The plain Rinnert keeps every character of a weight that lacks its ETX.
TVtmBALRinnert::TVtmBALRinnert(TVtmBAL* AOwner) : TVtmBALRinnert(AOwner, balRinnert, false) {}

TVtmBALRinnert::TVtmBALRinnert(TVtmBAL* AOwner, TVtmBALModelo Modelo, bool SoDigitosSemETX)
    : TVtmBALClass(AOwner, Modelo), fpSoDigitosSemETX(SoDigitosSemETX) {
    fpCiclo = TCicloLeitura::Repetido;
    fpQuadro = {'+', {}, 8};
}

double TVtmBALRinnert::InterpretarRepostaPeso(const QByteArray& aResposta) {
    const qsizetype Sinal = aResposta.indexOf('+');
    // Example: "+12.5\x03" gives "12.5\x03", then "12.5" once the ETX is chopped.
    QByteArray Texto = Sinal >= 0 ? aResposta.mid(Sinal + 1, 7) : aResposta;
    if (Texto.endsWith(ETX))
        Texto.chop(1);
    else if (fpSoDigitosSemETX)
        Texto.removeIf([](char Char) { return Char < '0' || Char > '9'; });
    return PesoDoDecimal(Texto);
}
