#include "VtmBALLider.h"

#include "VtmBAL.h"
#include "VtmLog.h"

using namespace VtmBytes;

TVtmBALLider::TVtmBALLider(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balLider) {
    fpCiclo = TCicloLeitura::Espera;
    fpRotuloResposta = " , Resposta: ";
}

TVtmBALClass::TQuadros TVtmBALLider::QuadrosInteiros(const QByteArray& Dados) const {
    // A frame ends with its mark, "E" or "I", and an STX.
    const QByteArray Maiusculas = Dados.toUpper();
    const qsizetype Marca =
        qMax(Maiusculas.lastIndexOf(QByteArray("E") + STX), Maiusculas.lastIndexOf(QByteArray("I") + STX));
    return {0, Marca < 0 ? 0 : Marca + 2};
}

double TVtmBALLider::InterpretarRepostaPeso(const QByteArray& aResposta) {
    // The last complete frame: up to the last mark + STX, from the last SOH before it.
    const QByteArray Maiusculas = aResposta.toUpper();
    const qsizetype Marca =
        qMax(Maiusculas.lastIndexOf(QByteArray("E") + STX), Maiusculas.lastIndexOf(QByteArray("I") + STX));
    QByteArray Texto = Marca >= 0 ? aResposta.left(Marca + 2) : aResposta;
    Texto = Texto.mid(qMax<qsizetype>(Texto.lastIndexOf(SOH), 0));
    if (Texto.startsWith(SOH)) Texto.remove(0, 1);
    if (Texto.endsWith(STX)) Texto.chop(1);
    Texto.replace(' ', '0');
    if (Texto.isEmpty()) return VtmPeso::SemPeso;
    switch (Texto.back() & ~0x20) {
    case 'E':
        return PesoDoDecimal(Texto.chopped(1), "");
    case 'I':
        return VtmPeso::Instavel;
    default:
        return VtmPeso::SemPeso;
    }
}
