#include "VtmBALFilizola.h"

#include "VtmBAL.h"
#include "VtmLog.h"

#include <array>

using namespace VtmBytes;

TVtmBALFilizola::TVtmBALFilizola(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balFilizola) {
    fpCiclo = TCicloLeitura::Repetido;
    fpQuadro = {STX, QByteArrayLiteral("\x03\r")};
}

double TVtmBALFilizola::InterpretarRepostaPeso(const QByteArray& aResposta) {
    const QByteArray Texto = TrimControl(Quadro(aResposta, STX, std::array{ETX, CR}));
    if (Texto.size() <= 10) return PesoDoNumero(Texto, 1000);
    // A longer frame carries more than the weight: its first six characters are the weight.
    double Peso = 0;
    return LeDecimal(Texto.left(6), Peso) ? Peso / 1000 : VtmPeso::SemPeso;
}
