/*
 * Decodes 19-byte Libratek WT3000IR answers by their leading status pair into a weight, an
 * unstable state or an overload.
 */
#include "VtmBALLibratekWT3000IR.h"

#include "VtmBAL.h"

TVtmBALLibratekWT3000IR::TVtmBALLibratekWT3000IR(TVtmBAL* AOwner)
    : TVtmBALClass(AOwner, balLibratekWT3000IR) {
    fpQuadro.Tamanho = 19;
}

double TVtmBALLibratekWT3000IR::InterpretarRepostaPeso(const QByteArray& aResposta) {
    const QByteArray Estado = aResposta.left(2);
    if (Estado == "ST") return PesoDoDecimal(Copia(aResposta.left(19), 8, 8), "", VtmPeso::FalhaLeitura);
    if (Estado == "OL") return Caractere(aResposta, 7) == '-' ? VtmPeso::Negativo : VtmPeso::Sobrecarga;
    if (Estado == "US") return VtmPeso::Instavel;
    // An unknown status is a read failure here, whereas the plain Libratek treats it as no weight.
    return VtmPeso::FalhaLeitura;
}
