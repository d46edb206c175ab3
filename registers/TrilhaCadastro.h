#pragma once

#include "ValidacaoCadastro.h"

#include "DbConnection.h"

#include <optional>

// The trail's rows (Auditoria.h) of a register's rows added, changed and deleted: the columns given,
// as they were and became, only those that changed. Written in the caller's transaction, so that a
// change and its row are kept or lost together. Prepared once, for every line of an import.
class TTrilhaCadastro {
public:
    // Motivo goes on every row written (an import says so); empty for the window's changes.
    TTrilhaCadastro(DbConnection& Conexao, const TCadastro& Cadastro, const QStringList& Colunas,
                    QString Motivo = {});

    // The row's stored values of the columns; none when the row is not there.
    std::optional<TValoresCadastro> Le(qint64 Chave);
    void Incluido(qint64 Chave, const TValoresCadastro& Valores);
    // Writes nothing when no column changed.
    void Alterado(qint64 Chave, const TValoresCadastro& Antes, const TValoresCadastro& Depois);
    void Excluido(qint64 Chave, const TValoresCadastro& Antes);

private:
    DbConnection& FConexao;
    const TCadastro& FCadastro;
    QList<const TCampoCadastro*> FCampos;
    QString FMotivo;
    StatementPtr FLe;
};
