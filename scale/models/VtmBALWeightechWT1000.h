#pragma once

#include "VtmBALClass.h"

// Weightech WT1000 indicators: a 25-character record after LF, "1" first when the weight is
// unstable, the weight in its characters 19 to 25; the request is repeated while it is unstable.
class TVtmBALWeightechWT1000 : public TVtmBALClass {
public:
    explicit TVtmBALWeightechWT1000(TVtmBAL* AOwner);
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;

protected:
    // Weightech models with a record of another size: the weight is 7 characters from Posicao.
    TVtmBALWeightechWT1000(TVtmBAL* AOwner, TVtmBALModelo Modelo, int Tamanho, int Posicao);

private:
    int fpTamanho;
    int fpPosicao;
};
