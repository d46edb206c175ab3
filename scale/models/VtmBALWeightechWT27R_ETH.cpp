/*
 * Reads WT27R Ethernet answers: after control bytes are trimmed, a leading 'I' means unstable and
 * a '-' at position 9 means negative; the six characters from position 10 give the weight.
 */
#include "VtmBALWeightechWT27R_ETH.h"

#include "VtmBAL.h"
#include "VtmLog.h"

TVtmbalWeightechWT27R_ETH::TVtmbalWeightechWT27R_ETH(TVtmBAL* AOwner)
    : TVtmBALClass(AOwner, balWeightechWT27R_ETH) {
    fpQuadro.Tamanho = 15;
}

double TVtmbalWeightechWT27R_ETH::InterpretarRepostaPeso(const QByteArray& aResposta) {
    const QByteArray Texto = TrimControl(aResposta);
    if (Texto.startsWith('I')) return VtmPeso::Instavel;
    if (Caractere(Texto, 9) == '-') return VtmPeso::Negativo;
    const QByteArray Campo = TrimControl(Copia(Texto, 10, 6));
    if (Campo.size() != 6) return VtmPeso::SemPeso;
    // All nines is the overload mark, tested before any conversion.
    if (Campo == "999999") return VtmPeso::Sobrecarga;
    // A whole number is in kilograms when the unit says so, otherwise in grams.
    const bool Quilos = Copia(Texto, 4, 2).toLower() == "kg";
    // The same field is read with a divisor of 1 for kg and 1000 otherwise.
    return PesoDoNumero(Campo, Quilos ? 1 : 1000, "");
}
