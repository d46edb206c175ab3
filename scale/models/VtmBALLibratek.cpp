/*
 * Reads Libratek indicators, which send packets by themselves. LePeso calls LeSerial until a
 * packet decodes to a positive weight, the port fails or the deadline passes. LeSerial reads one
 * packet, logs it and decodes it by its status pair.
 */
#include "VtmBALLibratek.h"

#include "VtmBAL.h"
#include "VtmLog.h"

#include <QDeadlineTimer>

TVtmBALLibratek::TVtmBALLibratek(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balLibratek) {
    PosIni = 7;
    PosFim = 9;
    fpRotuloResposta = " , Resposta: ";
    fpQuadro.PorPosicao = true;
}

double TVtmBALLibratek::LePeso(int MillisecTimeOut) {
    const QDeadlineTimer Limite(MillisecTimeOut);
    do {
        // The wait is at least 1 ms, so a zero time-out still gets one short read and never a zero
        // or negative wait.
        LeSerial(int(qMax<qint64>(1, Limite.remainingTime())));
        // A port that gave nothing has spent the time left, or its line is gone: reading again
        // would only spin. Answers that decode to a state or an error are read past.
    } while (fpUltimoPesoLido <= 0 && !fpPortaFalhou && !Limite.hasExpired());
    return fpUltimoPesoLido;
}

void TVtmBALLibratek::LeSerial(int MillisecTimeOut) {
    // Reset first, so that a throw or a short read never leaves the previous packet's weight or
    // text behind.
    fpUltimoPesoLido = VtmPeso::SemPeso;
    fpUltimaResposta.clear();
    fpTextoPeso.clear();
    fpPortaFalhou = false;
    try {
        const bool Inteira = LeQuadros(MillisecTimeOut, fpUltimaResposta);
        GravaRecebido(fpUltimaResposta, "- ");
        // A partial read counts as a port failure, which stops LePeso's loop.
        fpPortaFalhou = !Inteira;
        fpUltimoPesoLido = Inteira ? InterpretarRepostaPeso(fpUltimaResposta) : VtmPeso::FalhaLeitura;
    } catch (const std::exception&) {
        fpPortaFalhou = true;
        fpUltimoPesoLido = VtmPeso::FalhaLeitura;
    }
    // Logged even after an exception; fpTextoPeso stays empty unless the packet was decoded.
    GravaResultado(fpTextoPeso);
}

double TVtmBALLibratek::InterpretarRepostaPeso(const QByteArray& aResposta) {
    fpTextoPeso = TrimControl(Copia(aResposta, PosIni, PosFim));
    const QByteArray Estado = aResposta.left(2);
    if (Estado == "ST") return PesoDoDecimal(fpTextoPeso, "", VtmPeso::FalhaLeitura);
    // An overload with "-" at character 7 is reported as negative.
    if (Estado == "OL") return Caractere(aResposta, 7) == '-' ? VtmPeso::Negativo : VtmPeso::Sobrecarga;
    if (Estado == "US") return VtmPeso::Instavel;
    // Any other status is no weight, so LePeso reads past it.
    return VtmPeso::SemPeso;
}
