/*
 * Marte indicators are read by position; each request sends ENQ and then "D05".
 */
#include "VtmBALMarte.h"

#include "VtmBAL.h"
#include "VtmLog.h"

using namespace VtmBytes;

TVtmBALMarte::TVtmBALMarte(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balMarte) { fpQuadro.PorPosicao = true; }

void TVtmBALMarte::SolicitarPeso() {
    EnviaPedido(QByteArray(1, ENQ));
    EnviaPedido("D05");
}
