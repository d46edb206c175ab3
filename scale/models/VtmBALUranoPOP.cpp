/*
 * Reads Urano POP weights with one request: the last weight is first set to unstable, the request
 * goes out, a 600 ms pause lets the answer arrive, and the weight left by one serial read is
 * returned.
 */
#include "VtmBALUranoPOP.h"

#include "VtmBAL.h"

#include <QThread>

TVtmBALUranoPOP::TVtmBALUranoPOP(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balUranoPOP) {}

double TVtmBALUranoPOP::LePeso(int MillisecTimeOut) {
    fpUltimoPesoLido = VtmPeso::Instavel;
    SolicitarPeso();
    QThread::msleep(600);
    LeSerial(MillisecTimeOut);
    return fpUltimoPesoLido;
}

double TVtmBALUranoPOP::InterpretarRepostaPeso(const QByteArray& aResposta) {
    if (const qsizetype Rotulo = aResposta.indexOf("PESO L:"); Rotulo >= 0) {
        // Positions counted from 1: the weight starts two characters after the colon and ends
        // before the "k" of "kg".
        const QByteArray Campo = aResposta.mid(Rotulo, 16);
        const qsizetype Marca = Campo.indexOf(':') + 1;
        const qsizetype Unidade = Campo.indexOf('g') + 1;
        // Example: "PESO L: 12345 kg" has ':' at position 7 and 'g' at 16, so six characters from
        // position 9 give "12345 ".
        return PesoDoNumero(Copia(Campo, Marca + 2, Unidade - Marca - 3), 1000, "IN");
    }
    // Without the label, the weight is the six characters ending two places before the "k" of
    // "kg".
    if (const qsizetype Unidade = aResposta.indexOf("kg"); Unidade >= 0)
        return PesoDoNumero(Copia(aResposta, Unidade + 1 - 7, 6), 1000, "IN");
    return VtmPeso::SemPeso;
}
