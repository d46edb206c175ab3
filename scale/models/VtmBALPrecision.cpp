#include "VtmBALPrecision.h"

#include "VtmBAL.h"
#include "VtmLog.h"

#include <array>

using namespace VtmBytes;

TVtmBALPrecision::TVtmBALPrecision(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balPrecision) {
    fpQuadro = {STX, QByteArray(1, CR)};
}

void TVtmBALPrecision::SolicitarPeso() {}

double TVtmBALPrecision::InterpretarRepostaPeso(const QByteArray& aResposta) {
    // S is the STX's position counted from 1 (0 without one); the frame runs from it to the CR.
    const qsizetype S = aResposta.indexOf(STX) + 1;
    const QByteArray Frame = Quadro(aResposta, STX, std::array{CR}, true);
    return PesoDoNumero(TrimControl(Copia(Frame, S + 2, 6)), 1000, "");
}
