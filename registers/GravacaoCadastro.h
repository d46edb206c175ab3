#pragma once

#include "TrilhaCadastro.h"
#include "ValidacaoCadastro.h"

#include "DbConnection.h"

// Writes a register's rows: the given columns of a new row (and a driver's role row), or of an
// existing one, leaving its other columns as they are, each with its row in the trail
// (TTrilhaCadastro, Motivo on each). Prepared once, for every line of an import. Runs inside the
// caller's transaction.
class TGravacaoCadastro {
public:
    TGravacaoCadastro(DbConnection& Conexao, const TCadastro& Cadastro, const QStringList& Colunas,
                      const QString& Motivo = {});
    // Adds a row with Valores (the given columns; a column left out takes the table's default)
    // and returns its key.
    qint64 Insere(const TValoresCadastro& Valores);
    // Raises when the row is no longer there.
    void Atualiza(qint64 Chave, const TValoresCadastro& Valores);

private:
    void Vincula(DbStatement& Comando, const TValoresCadastro& Valores);

    DbConnection& FConexao;
    const TCadastro& FCadastro;
    QList<const TCampoCadastro*> FCampos;
    StatementPtr FInsere, FPapel, FAtualiza;
    TTrilhaCadastro FTrilha;
};

// The sentence for a row looked for by its key and no longer there.
QString CadastroNaoEncontrado(const TCadastro& Cadastro, qint64 Chave);
