#include "VtmBALAlfa.h"

#include "VtmBAL.h"

TVtmBALAlfa::TVtmBALAlfa(TVtmBAL* AOwner) : TVtmBALClass(AOwner, balAlfa) { fpQuadro.Tamanho = 10; }

double TVtmBALAlfa::InterpretarRepostaPeso(const QByteArray& aResposta) {
    double Peso = 0;
    if (LeNumero(aResposta.left(10).mid(4, 6), 100, Peso)) return Peso;
    // The state letter leads the whole answer, not the weight field.
    return PesoDasLetras(aResposta);
}
