#include "VtmBALMagellan.h"

#include "VtmBAL.h"
#include "VtmLog.h"

#include <QLocale>

#include <array>

using namespace VtmBytes;

TVtmBALMagellan::TVtmBALMagellan(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balMagellan) {
    fpQuadro.Fins = QByteArrayLiteral("\x03\r");
}

void TVtmBALMagellan::SolicitarPeso() { EnviaPedido("W"); }

double TVtmBALMagellan::InterpretarRepostaPeso(const QByteArray& aResposta) {
    QByteArray Texto;
    if (aResposta.size() <= 20) {
        Texto = Quadro(aResposta, STX, std::array{ETX, CR});
    } else {
        Texto = Copia(aResposta, 3, 6);
        if (aResposta[8] & 0x08) fpDivisor = 100;
    }
    // Only the point is taken for the decimal separator; a comma counts as one only where the
    // system's own separator is the comma.
    if (Texto.contains(',') && QLocale().decimalPoint() != QLatin1String(",")) return PesoDasLetras(Texto);
    return PesoDoNumero(Texto, fpDivisor);
}
