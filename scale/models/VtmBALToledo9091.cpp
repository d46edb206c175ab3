#include "VtmBALToledo9091.h"

#include "VtmBAL.h"
#include "VtmLog.h"

TVtmBALToledo9091_8530_8540::TVtmBALToledo9091_8530_8540(TVtmBAL* AOwner)
    : TVtmBALClass(AOwner, balToledo9091_8530_8540) {
    fpQuadro = {VtmBytes::STX, {}, 10};
}

double TVtmBALToledo9091_8530_8540::InterpretarRepostaPeso(const QByteArray& aResposta) {
    if (aResposta.isEmpty() || !aResposta.contains(VtmBytes::STX)) return VtmPeso::FalhaLeitura;
    // The weight starts one character later when the 4th one is a blank.
    const QByteArray Campo = aResposta.mid(aResposta.size() >= 4 && aResposta[3] == ' ' ? 4 : 3, 6);
    double Peso = 0;
    return LeNumero(Campo, 1, Peso) && !Campo.contains('.') && !Campo.contains(',') ? Peso : VtmPeso::SemPeso;
}
