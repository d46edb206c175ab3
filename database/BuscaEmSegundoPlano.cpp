/*
 * Runs ChavesPesagem through TConexaoEmSegundoPlano and turns its result or its error into this
 * object's signals.
 */
#include "BuscaEmSegundoPlano.h"

TBuscaEmSegundoPlano::TBuscaEmSegundoPlano(DbConnection& Conexao, QObject* Parent)
    : QObject(Parent), FSegundoPlano(Conexao) {}

void TBuscaEmSegundoPlano::Busca(const TFiltroPesagem& Filtro) {
    FSegundoPlano.Cancela();
    FSegundoPlano.Pede(
        [this, Filtro](DbConnection& Conexao) -> std::function<void()> {
            // The search runs when this lambda is called with the worker's connection; the
            // function it returns only emits the keys it captured.
            return [this, Chaves = ChavesPesagem(Conexao, Filtro)] { emit Respondida(Chaves); };
        },
        [this](const QString& Erro) { emit Falhou(Erro); });
}

void TBuscaEmSegundoPlano::Cancela() { FSegundoPlano.Cancela(); }
