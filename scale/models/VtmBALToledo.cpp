#include "VtmBALToledo.h"

#include "VtmBAL.h"
#include "VtmLog.h"

using namespace VtmBytes;

TVtmBALToledo::TVtmBALToledo(TVtmBAL* AOwner)
    : TVtmBALClass(AOwner, balToledo), fpProtocolo(QStringLiteral("Não Definido").toLatin1()) {
    // Every layout starts with STX and ends with CR (A, P03, C) or ETX (B, Ethernet).
    fpQuadro = {STX, QByteArrayLiteral("\r\x03")};
}

double TVtmBALToledo::InterpretarRepostaPeso(const QByteArray& aResposta) {
    if (aResposta.isEmpty()) return VtmPeso::SemPeso;
    const qsizetype Tamanho = aResposta.size();
    // Positions are counted from 1, as the indicator's manual counts them; S is the last STX
    // (0 without one) and offset n is position S + n. A test beyond the answer fails.
    auto Posicao = [&](qsizetype Pos) {
        return Pos >= 1 && Pos <= Tamanho ? int(quint8(aResposta[Pos - 1])) : -1;
    };
    const qsizetype S = aResposta.lastIndexOf(STX) + 1;
    auto Offset = [&](qsizetype N) { return Posicao(S + N); };
    // The first STX and the first CR after it, for P03.
    const qsizetype F = aResposta.indexOf(STX) + 1;
    const qsizetype PrimeiroCR = aResposta.indexOf(CR, F);
    const qsizetype E = PrimeiroCR < 0 ? Tamanho + 1 : PrimeiroCR + 1;

    QByteArray W;
    if (Offset(1) == '0' && Offset(2) == '2' && Offset(60) == ETX) {
        fpProtocolo = "Protocolo Eth";
        W = TrimControl(aResposta.mid(S + 5, 6));
        const qsizetype Inicio = qMax<qsizetype>(S - 1, 0);
        const qsizetype Fim = aResposta.indexOf(ETX, S);
        fpUltimaResposta = aResposta.mid(Inicio, Fim - Inicio);
    } else if (Offset(21) == CR) {
        fpProtocolo = "Protocolo A";
        W = TrimControl(aResposta.mid(S + 1, 6));
        if (Posicao(9) >= 0 && (Posicao(9) & 0x08)) fpDecimais = 100;
    } else if (const qsizetype Etx = aResposta.indexOf(ETX, S); Etx >= 0) {
        fpProtocolo = "Protocolo B";
        W = TrimControl(aResposta.mid(S, Etx - S));
    } else if ((Posicao(1) == STX && Posicao(17) == CR) || E - F == 16) {
        fpProtocolo = "Protocolo P03";
        const qsizetype Inicio = qMax<qsizetype>(F - 1, 0);
        const qsizetype FimQuadro = aResposta.indexOf(CR, F);
        const QByteArray Quadro = aResposta.mid(Inicio, FimQuadro < 0 ? -1 : FimQuadro - Inicio + 1);
        W = Quadro.mid(4, 6);
        if (Quadro.size() > 1 && (quint8(Quadro[1]) & 0x08)) fpDecimais = 100;
    } else {
        const qsizetype Fim = aResposta.indexOf(CR, S);
        if (Fim >= 0) fpProtocolo = "Protocolo C";
        W = TrimControl(aResposta.mid(S, Fim < 0 ? -1 : Fim - S));
        W.replace("kg", "");
    }
    return PesoDoNumero(W, fpDecimais);
}
