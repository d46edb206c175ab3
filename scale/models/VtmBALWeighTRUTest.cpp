/*
 * Reads Tru-Test weights by polling: "{RW}" goes out, and one read takes the bytes already waiting
 * with a fixed 200 ms wait, ignoring the timeout it is given. Square brackets are stripped, an
 * answer starting with "U" counts as unstable, and the rest is converted as a decimal weight.
 */
#include "VtmBALWeighTRUTest.h"

#include "VtmBAL.h"

TVtmBALWeighTRUTest::TVtmBALWeighTRUTest(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balWeighTRUTest) {
    fpCiclo = TCicloLeitura::Repetido;
}

namespace {
constexpr int EsperaResposta = 200;
} // namespace

void TVtmBALWeighTRUTest::SolicitarPeso() { EnviaPedido("{RW}", true, false); }

void TVtmBALWeighTRUTest::LeSerial(int) {
    // Reset first, so a read that throws leaves no earlier weight or answer behind.
    fpUltimoPesoLido = VtmPeso::SemPeso;
    fpUltimaResposta.clear();
    try {
        // The indicator answers at once: take what is waiting (a byte count kept below 256).
        fpUltimaResposta = fpDevice->LeString(EsperaResposta, fpDevice->BytesParaLer() % 256, {});
        GravaRecebido(fpUltimaResposta);
        // The brackets go before the "U" test, so "[U...]" still reads as unstable.
        fpUltimaResposta.removeIf([](char Char) { return Char == '[' || Char == ']'; });
        if (fpUltimaResposta.isEmpty())
            fpUltimoPesoLido = VtmPeso::FalhaLeitura;
        else if (fpUltimaResposta.startsWith('U'))
            fpUltimoPesoLido = VtmPeso::Instavel;
        else
            fpUltimoPesoLido = InterpretarRepostaPeso(fpUltimaResposta);
    } catch (const std::exception&) {
        // A thrown read logs its result with the answer label here and skips the normal log line.
        fpUltimoPesoLido = VtmPeso::FalhaLeitura;
        GravaResultado(fpUltimaResposta, " , Resposta: ");
        return;
    }
    GravaResultado(fpUltimaResposta);
}

double TVtmBALWeighTRUTest::InterpretarRepostaPeso(const QByteArray& aResposta) {
    return PesoDoDecimal(aResposta, "");
}
