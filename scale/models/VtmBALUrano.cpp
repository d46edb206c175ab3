#include "VtmBALUrano.h"

#include "VtmBAL.h"

TVtmBALUrano::TVtmBALUrano(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balUrano) {
    fpCiclo = TCicloLeitura::Repetido;
}

double TVtmBALUrano::InterpretarRepostaPeso(const QByteArray& aResposta) {
    // A blank where the stability mark belongs: the weight is moving.
    if (const qsizetype Peso = aResposta.indexOf("PESO"); Peso >= 2 && aResposta[Peso - 2] == ' ')
        return VtmPeso::Instavel;
    // Positions counted from 1; the weight starts two characters after the colon.
    qsizetype Marca = aResposta.indexOf(':');
    if (Marca < 0) Marca = aResposta.indexOf("N0");
    const qsizetype Posicao = Marca + 1;
    if (Caractere(aResposta, Posicao + 1) == '-') return VtmPeso::Negativo;
    const qsizetype Unidade = aResposta.indexOf('g') + 1;
    return PesoDoNumero(Copia(aResposta, Posicao + 2, Unidade - Posicao - 3), 1000, "IN");
}
