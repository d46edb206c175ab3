#include "VtmBALLenkeLK2500.h"

#include "VtmBAL.h"
#include "VtmLog.h"

#include <array>

using namespace VtmBytes;

TVtmBALLenkeLK2500::TVtmBALLenkeLK2500(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balLenkeLK2500) {
    fpQuadro = {STX, QByteArray(1, CR)};
}

void TVtmBALLenkeLK2500::SolicitarPeso() {}

double TVtmBALLenkeLK2500::InterpretarRepostaPeso(const QByteArray& aResposta) {
    // S is the STX's position counted from 1 (0 without one); the frame runs from it to the CR.
    const qsizetype S = aResposta.indexOf(STX) + 1;
    const QByteArray Frame = Quadro(aResposta, STX, std::array{CR}, true);
    QByteArray Texto = TrimControl(Copia(Frame, qMax<qsizetype>(S, 1), 8));
    if (Frame.contains("MN")) Texto.prepend('-');
    const double Peso = PesoDoNumero(Texto, 1000, "");
    const QByteArray Estado = Copia(Frame, 9, 2);
    if (Estado == "MP") return VtmPeso::Instavel;
    if (Estado == "MN") return VtmPeso::Negativo;
    return Peso;
}
