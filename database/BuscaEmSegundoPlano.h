#pragma once

#include "BuscaPesagem.h"
#include "ConexaoEmSegundoPlano.h"

#include <QObject>
#include <QString>

#include <vector>

class DbConnection;

// The weighing search (ChavesPesagem) on a thread of its own over a connection of its own to the
// same database, for the searches that read every weighing (BuscaVarreTudo): the window goes on
// meanwhile. Only the latest search is answered: a newer one, or Cancela, drops the one running,
// which stops where it is (a step of the index's catch-up is let finish first).
class TBuscaEmSegundoPlano : public QObject {
    Q_OBJECT
public:
    // Conexao: the program's connection, whose database is searched.
    explicit TBuscaEmSegundoPlano(DbConnection& Conexao, QObject* Parent = nullptr);

    // Starts the search of Filtro; the one asked before is dropped.
    void Busca(const TFiltroPesagem& Filtro);
    // Drops the search asked last: its answer never comes.
    void Cancela();

signals:
    // The keys of the search asked last, as ChavesPesagem gives them.
    void Respondida(const std::vector<qint64>& Chaves);
    // The search asked last failed: the error's text, for the operator.
    void Falhou(const QString& Erro);

private:
    TConexaoEmSegundoPlano FSegundoPlano;
};
