/*
 * Decodes Digitron answers, which end with ETX and are at most ten bytes, into a weight in
 * hundredths.
 */
#include "VtmBALDigitron.h"

#include "VtmBAL.h"
#include "VtmLog.h"

using namespace VtmBytes;

TVtmBALDigitron::TVtmBALDigitron(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balDigitron) {
    fpQuadro.Fins = QByteArray(1, ETX);
    fpQuadro.Tamanho = 10;
}

double TVtmBALDigitron::InterpretarRepostaPeso(const QByteArray& aResposta) {
    QByteArray Texto = aResposta.left(10);
    if (Texto.startsWith(STX)) Texto.remove(0, 1);
    if (const qsizetype Fim = Texto.indexOf(ETX); Fim >= 0) Texto.truncate(Fim);
    // An answer holding only STX and ETX is a read failure, not zero.
    if (Texto.isEmpty()) return VtmPeso::FalhaLeitura;
    return PesoDoNumero(Texto, 100, "INS", VtmPeso::FalhaLeitura);
}
