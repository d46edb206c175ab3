/*
 * Decodes LucasTec answers tagged with liquid, tare and gross weights. The readings come through
 * TVtmBALRespostasIguais with at most four answers, and errors are logged as the answer.
 */
#include "VtmBALLucasTec.h"

#include "VtmBAL.h"
#include "VtmLog.h"

using namespace VtmBytes;

namespace {
// The number written just before a tag, in thousandths; 0 without the tag or a number.
double PesoAntes(const QByteArray& Texto, const char* Tag) {
    const qsizetype At = Texto.indexOf(Tag);
    if (At < 0) return 0;
    const QByteArray Antes = Texto.left(At).trimmed();
    // Takes the last blank-separated word before the tag.
    return TVtmBALClass::PesoDoNumero(Antes.mid(Antes.lastIndexOf(' ') + 1), 1000, "");
}
} // namespace

TVtmBALLucasTec::TVtmBALLucasTec(TVtmBAL* AOwner) : TVtmBALRespostasIguais(AOwner, balLucasTec, 4) {
    fpErroComoResposta = true;
    fpRotuloResposta = " , Resposta: ";
}

double TVtmBALLucasTec::InterpretarRepostaPeso(const QByteArray& aResposta) {
    const QByteArray Texto = aResposta.mid(aResposta.indexOf(STX) + 1);
    // The trailing blank is required, so a frame cut right after the gross tag gives no weight.
    if (!Texto.contains("kg B ")) return VtmPeso::SemPeso;
    const double Liquido = PesoAntes(Texto, "kg L"), Tara = PesoAntes(Texto, "kg T"),
                 Bruto = PesoAntes(Texto, "kg B");
    // Gross below tare is negative; otherwise a positive liquid weight wins over the gross one.
    if (Bruto < Tara) return VtmPeso::Negativo;
    return Liquido > 0 ? Liquido : Bruto;
}
