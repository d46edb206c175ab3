#include "VtmBALMagellan.h"

#include "VtmBAL.h"
#include "VtmLog.h"

#include <array>

using namespace VtmBytes;

TVtmBALMagellan::TVtmBALMagellan(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balMagellan) {}

void TVtmBALMagellan::SolicitarPeso() {
    EnviaPedido("W");
}

double TVtmBALMagellan::InterpretarRepostaPeso(const QByteArray& aResposta) {
    QByteArray Texto;
    if (aResposta.size() <= 20) {
        Texto = Quadro(aResposta, STX, std::array{ETX, CR});
    } else {
        Texto = Copia(aResposta, 3, 6);
        if (aResposta[8] & 0x08) fpDivisor = 100;
    }
    // This indicator writes its decimals with a point only.
    if (Texto.contains(',')) return PesoDasLetras(Texto);
    return PesoDoNumero(Texto, fpDivisor);
}
