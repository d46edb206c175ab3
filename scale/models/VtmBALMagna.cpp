#include "VtmBALMagna.h"

#include "VtmBAL.h"
#include "VtmLog.h"

using namespace VtmBytes;

TVtmBALMagna::TVtmBALMagna(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balMagna) {
    fpQuadro.Fins = QByteArray(1, CR);
}

void TVtmBALMagna::SolicitarPeso() { EnviaPedido("P"); }

double TVtmBALMagna::InterpretarRepostaPeso(const QByteArray& aResposta) {
    // Positions counted from 1: from the last TAB, as many characters as the last CR's position less one.
    const QByteArray Parte =
        Copia(aResposta, qMax<qsizetype>(aResposta.lastIndexOf(TAB) + 1, 1), aResposta.lastIndexOf(CR));
    // From the first blank up to before the "k" of "kg" (without one, up to before the last character).
    const qsizetype Inicio = qMax<qsizetype>(Parte.indexOf(' ') + 1, 1);
    const qsizetype Unidade = Parte.indexOf('k') + 1;
    const qsizetype Fim = (Unidade > 0 ? Unidade : Parte.size()) - 1;
    const QByteArray Texto = Copia(Parte, Inicio, Fim - Inicio + 1);
    if (Texto.size() <= 10) return PesoDoNumero(Texto, 1000, "N");
    double Peso = 0;
    return LeDecimal(Texto.left(6), Peso) ? Peso / 1000 : PesoDasLetras(Texto, "N");
}
