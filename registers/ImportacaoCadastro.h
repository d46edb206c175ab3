#pragma once

#include "DefinicaoCadastro.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

class DbConnection;

struct TLinhaRejeitada {
    int Linha; // the file's line the record starts on, the header being line 1
    QString Motivo;
};

struct TResultadoImportacao {
    int Adicionados = 0;
    int Atualizados = 0;
    QList<TLinhaRejeitada> Rejeitadas;
    // What the operator should know about the file as a whole: columns ignored, an empty file.
    QStringList Avisos;
};

// Told how far the reading of the file has come, of how far it goes.
using TProgressoImportacao = std::function<void(qint64 Feitos, qint64 Total)>;

// Imports a CSV file (TLeitorCsv) into a register. The header names the columns by the table's
// column names in any letter case (or a synonym, such as CPF for CPFCNPJ); a column the register
// does not have is reported once and ignored. A line whose natural key is already in the register
// updates that row's columns the file has; any other line adds a row. A line with a refused value
// is left out and reported with its number and the reason; the others go in, all in one
// transaction. Raises EVtmError when the file has no column for the natural key, or when the
// database fails, and the register is then left as it was.
TResultadoImportacao ImportaCadastro(DbConnection& Conexao, TTipoCadastro Tipo, const QByteArray& Conteudo,
                                     const TProgressoImportacao& Progresso = {});
