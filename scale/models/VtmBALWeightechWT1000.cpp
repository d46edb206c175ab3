/*
 * Reads Weightech fixed-size records: the record starts just after the first LF, a short one means
 * no weight, a leading '1' means unstable, and seven characters from the model's position give the
 * decimal weight.
 */
#include "VtmBALWeightechWT1000.h"

#include "VtmBAL.h"
#include "VtmLog.h"

// The WT1000 record has 25 characters, with its weight from position 19.
TVtmBALWeightechWT1000::TVtmBALWeightechWT1000(TVtmBAL* AOwner)
    : TVtmBALWeightechWT1000(AOwner, balWeightechWT1000, 25, 19) {}

TVtmBALWeightechWT1000::TVtmBALWeightechWT1000(TVtmBAL* AOwner, TVtmBALModelo Modelo, int Tamanho,
                                               int Posicao)
    : TVtmBALClass(AOwner, Modelo), fpTamanho(Tamanho), fpPosicao(Posicao) {
    fpCiclo = TCicloLeitura::Repetido;
    // The record follows a line feed.
    fpQuadro = {VtmBytes::LF, {}, Tamanho + 1};
}

double TVtmBALWeightechWT1000::InterpretarRepostaPeso(const QByteArray& aResposta) {
    // With no LF, indexOf gives -1, so the record starts at the first byte.
    const QByteArray Registro = aResposta.mid(aResposta.indexOf(VtmBytes::LF) + 1, fpTamanho);
    if (Registro.size() != fpTamanho) return VtmPeso::SemPeso;
    if (Registro[0] == '1') return VtmPeso::Instavel;
    return PesoDoDecimal(Copia(Registro, fpPosicao, 7), "");
}
