#include "VtmBALToledo2090N.h"

#include "VtmBAL.h"
#include "VtmLog.h"

#include <array>

using namespace VtmBytes;

TVtmBALToledo2090N::TVtmBALToledo2090N(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balToledo2090N) {
    fpQuadro = {STX, QByteArray(1, ETX)};
}

double TVtmBALToledo2090N::InterpretarRepostaPeso(const QByteArray& aResposta) {
    // Positions counted from 1; S is the STX (0 without one) and offset n is position S + n.
    const qsizetype S = aResposta.indexOf(STX) + 1;
    fpUltimaResposta = Quadro(aResposta, STX, std::array{ETX}, true);
    const QByteArray TextoPeso = TrimControl(Copia(aResposta, S + 4, 6));
    if (TextoPeso.isEmpty()) return VtmPeso::SemPeso;
    const double Peso = PesoDoNumero(TextoPeso, 1000, "");
    const double Tara = PesoDoNumero(TrimControl(Copia(aResposta, S + 10, 6)), 1000, "");
    // The status byte means other things when a tare is on.
    const char Estado = char(Caractere(aResposta, 3) | 0x20);
    if (Tara <= 0) {
        if (Estado == 'x') return VtmPeso::Instavel;
        if (Estado == 'r') return VtmPeso::Negativo;
        if (Estado == 's') return VtmPeso::Sobrecarga;
    } else {
        if (Estado == 'y') return VtmPeso::Instavel;
        if (Estado == 's') return VtmPeso::SemPeso;
    }
    return Peso;
}
