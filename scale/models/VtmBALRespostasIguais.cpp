/*
 * Reads a weight by taking CR-ended answers until the last three decode alike, and stops after
 * fpMaxRespostas answers. Subclasses supply the decoding.
 */
#include "VtmBALRespostasIguais.h"

#include "VtmDevice.h"
#include "VtmLog.h"
#include "uAux.h"

#include <QList>

namespace {
constexpr int RespostasIguais = 3;
} // namespace

TVtmBALRespostasIguais::TVtmBALRespostasIguais(TVtmBAL* AOwner, TVtmBALModelo Modelo, int MaxRespostas)
    : TVtmBALClass(AOwner, Modelo), fpMaxRespostas(MaxRespostas) {}

void TVtmBALRespostasIguais::LeSerial(int MillisecTimeOut) {
    fpUltimoPesoLido = VtmPeso::SemPeso;
    fpUltimaResposta.clear();
    QList<double> Pesos;
    // Needs at least three weights and the last three equal: 5,7,7,7 passes, 7,7,5 does not.
    auto UltimosIguais = [&] {
        if (Pesos.size() < RespostasIguais) return false;
        for (qsizetype Index = Pesos.size() - RespostasIguais; Index < Pesos.size(); ++Index)
            if (Pesos[Index] != Pesos.last()) return false;
        return true;
    };
    try {
        // With a limit of 4, the answers 5,7,5,7 end as Instavel.
        while (Pesos.size() < fpMaxRespostas && !UltimosIguais()) {
            fpUltimaResposta = fpDevice->LeString(MillisecTimeOut, 0, QByteArray(1, VtmBytes::CR));
            GravaRecebido(fpUltimaResposta);
            Pesos.append(InterpretarRepostaPeso(fpUltimaResposta));
        }
        fpUltimoPesoLido = UltimosIguais() ? Pesos.last() : VtmPeso::Instavel;
    } catch (const std::exception& E) {
        fpUltimoPesoLido = VtmPeso::FalhaLeitura;
        // The exception text replaces the answer so that it reaches the log.
        if (fpErroComoResposta) fpUltimaResposta = ExceptionText(E).toLatin1();
    }
    GravaResultado(fpUltimaResposta);
}
