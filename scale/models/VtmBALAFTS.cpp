/*
 * Reads an AFTS weight from the first ten bytes: seven characters from the second, control
 * characters trimmed, then reversed before decoding.
 */
#include "VtmBALAFTS.h"

#include "VtmBAL.h"
#include "VtmLog.h"

#include <algorithm>

TVtmBALAFTS::TVtmBALAFTS(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balAFTS) { fpQuadro.Tamanho = 10; }

double TVtmBALAFTS::InterpretarRepostaPeso(const QByteArray& aResposta) {
    QByteArray Texto = TrimControl(Copia(aResposta.left(10), 2, 7));
    std::reverse(Texto.begin(), Texto.end());
    return PesoDoDecimal(Texto);
}
