#include "VtmBALLibratek.h"

#include "VtmBAL.h"
#include "VtmLog.h"

#include <QDeadlineTimer>

TVtmBALLibratek::TVtmBALLibratek(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balLibratek) {
    PosIni = 7;
    PosFim = 9;
    fpRotuloResposta = " , Resposta: ";
}

double TVtmBALLibratek::LePeso(int MillisecTimeOut) {
    const QDeadlineTimer Limite(MillisecTimeOut);
    do {
        LeSerial(int(qMax<qint64>(1, Limite.remainingTime())));
        // A failed read has spent the time left, or the line is gone.
    } while (fpUltimoPesoLido <= 0 && fpUltimoPesoLido != VtmPeso::FalhaLeitura && !Limite.hasExpired());
    return fpUltimoPesoLido;
}

void TVtmBALLibratek::LeSerial(int MillisecTimeOut) {
    fpUltimoPesoLido = VtmPeso::SemPeso;
    fpUltimaResposta.clear();
    fpTextoPeso.clear();
    try {
        fpUltimaResposta = fpDevice->LeString(MillisecTimeOut, 0, {});
        GravaRecebido(fpUltimaResposta, "- ");
        fpUltimoPesoLido = InterpretarRepostaPeso(fpUltimaResposta);
    } catch (const std::exception&) {
        fpUltimoPesoLido = VtmPeso::FalhaLeitura;
    }
    GravaResultado(fpTextoPeso);
}

double TVtmBALLibratek::InterpretarRepostaPeso(const QByteArray& aResposta) {
    fpTextoPeso = TrimControl(Copia(aResposta, PosIni, PosFim));
    const QByteArray Estado = aResposta.left(2);
    if (Estado == "ST") return PesoDoDecimal(fpTextoPeso, "", VtmPeso::FalhaLeitura);
    if (Estado == "OL") return Caractere(aResposta, 7) == '-' ? VtmPeso::Negativo : VtmPeso::Sobrecarga;
    if (Estado == "US") return VtmPeso::Instavel;
    return VtmPeso::SemPeso;
}
