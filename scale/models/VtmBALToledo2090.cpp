/*
 * Reads Toledo 2090 answers: ENQ goes out without discarding earlier input, the buffer counts as
 * whole up to its last CR once a second CR exists, and the weight comes from the second
 * CR-separated line.
 */
#include "VtmBALToledo2090.h"

#include "VtmBAL.h"
#include "VtmLog.h"

using namespace VtmBytes;

TVtmBALToledo2090::TVtmBALToledo2090(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balToledo2090) {}

void TVtmBALToledo2090::SolicitarPeso() { EnviaPedido(QByteArray(1, ENQ), false); }

TVtmBALClass::TQuadros TVtmBALToledo2090::QuadrosInteiros(const QByteArray& Dados) const {
    // The weight is on the answer's second line: whole once that line has its CR.
    const qsizetype PrimeiroCR = Dados.indexOf(CR);
    const qsizetype UltimoCR = Dados.lastIndexOf(CR);
    // The end stays 0 with no CR or a single one; "a\rb\r" gives 4.
    return {0, PrimeiroCR >= 0 && UltimoCR > PrimeiroCR ? UltimoCR + 1 : 0};
}

double TVtmBALToledo2090::InterpretarRepostaPeso(const QByteArray& aResposta) {
    const QByteArrayList Linhas = aResposta.split(CR);
    if (Linhas.size() < 2) return VtmPeso::FalhaLeitura;
    const QByteArray& Linha = Linhas[1];
    // The STX may be the line's first or second character; any other length fails the reading.
    if ((Linha.size() != 16 && Linha.size() != 17) || (Linha[0] != STX && Linha[1] != STX))
        return VtmPeso::FalhaLeitura;
    // A 17-character line gives the weight in hundredths.
    double Peso = PesoDoNumero(Copia(Linha, 5, 7), Linha.size() == 16 ? 1000 : 100, "");
    // Or-ing 0x20 lowers an upper-case status, so 'R' and 'r' both negate and 'S' and 's' both
    // mean overload; a zero weight is never negated.
    switch (Linha[2] | 0x20) {
    case 'r':
        if (Peso != 0) Peso = -Peso;
        break;
    case 's':
        Peso = VtmPeso::Sobrecarga;
        break;
    }
    return Peso;
}
