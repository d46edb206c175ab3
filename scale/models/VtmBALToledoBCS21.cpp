#include "VtmBALToledoBCS21.h"

#include "VtmBAL.h"
#include "VtmLog.h"

using namespace VtmBytes;

TVtmBALToledoBCS21::TVtmBALToledoBCS21(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balToledoBCS21) {
    fpQuadro = {STX, QByteArray(1, CR)};
}

double TVtmBALToledoBCS21::InterpretarRepostaPeso(const QByteArray& aResposta) {
    if (aResposta.isEmpty()) return VtmPeso::SemPeso;
    const qsizetype Inicio = aResposta.lastIndexOf(STX) + 1;
    const qsizetype Fim = aResposta.indexOf(CR, Inicio);
    const QByteArray Texto = TrimControl(aResposta.mid(Inicio, Fim < 0 ? -1 : Fim - Inicio));
    const QByteArray Estado = Texto.left(2);
    if (Estado == "S+") return PesoDoDecimal(Copia(Texto, 3, 8), "", VtmPeso::FalhaLeitura);
    if (Estado == "S-") return VtmPeso::Negativo;
    if (Estado == "D+" || Estado == "D-") return VtmPeso::Instavel;
    return VtmPeso::SemPeso;
}
