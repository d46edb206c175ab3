/*
 * Turns a Saturno answer into a weight: control bytes are trimmed, high-bit digits are mapped back
 * to '0' to '9', and CR and LF are removed whether raw or written out as "[CR]"/"[LF]".
 */
#include "VtmBALSaturno.h"

#include "VtmBAL.h"
#include "VtmLog.h"

using namespace VtmBytes;

TVtmBALSaturno::TVtmBALSaturno(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balSaturno) {}

double TVtmBALSaturno::InterpretarRepostaPeso(const QByteArray& aResposta) {
    QByteArray Texto = TrimControl(aResposta);
    for (char& Char : Texto)
        if (const auto Code = quint8(Char); Code >= 0xB0 && Code <= 0xB9) Char = char('0' + Code - 0xB0);
    Texto.replace("[CR]", "").replace("[LF]", "");
    Texto.removeIf([](char Char) { return Char == CR || Char == LF; });
    Texto = Texto.toUpper();
    // Upper-casing first lets a lower-case unit letter end the weight too; with no E or O, the
    // first nine characters are used.
    qsizetype Fim = Texto.indexOf('E');
    if (Fim < 0) Fim = Texto.indexOf('O');
    return PesoDoDecimal(Fim >= 0 ? Texto.left(Fim) : Texto.left(9));
}
