/*
 * Decodes eight-byte Digitron UL answers into a weight in hundredths after leading status letters
 * are stripped.
 */
#include "VtmBALDigitron_UL.h"

#include "VtmBAL.h"

TVtmBALDigitron_UL::TVtmBALDigitron_UL(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balDigitron_UL) {
    fpQuadro.Tamanho = 8;
}

double TVtmBALDigitron_UL::InterpretarRepostaPeso(const QByteArray& aResposta) {
    QByteArray Texto = aResposta.left(8);
    // The letters are checked in this order, so "DE12345" loses both letters but "ED12345" loses
    // only the E.
    for (const char Letra : {'D', 'E', 'F', '@'})
        if (Texto.startsWith(Letra)) Texto.remove(0, 1);
    if (Texto.isEmpty()) return VtmPeso::FalhaLeitura;
    return PesoDoNumero(Texto, 100, "INS", VtmPeso::FalhaLeitura);
}
