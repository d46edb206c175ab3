#pragma once

#include "DecimalCsv.h"
#include "DefinicaoCadastro.h"

#include <QList>
#include <QStringList>

#include <functional>

class DbConnection;
class QIODevice;

struct TLinhaRejeitada {
    qint64 Linha; // the file's line the record starts on, the header being line 1
    QString Motivo;
};

struct TResultadoImportacao {
    int Adicionados = 0;
    int Atualizados = 0;
    QList<TLinhaRejeitada> Rejeitadas;
    // What the operator should know about the file as a whole: columns ignored, an empty file, the
    // lines read as Windows-1252.
    QStringList Avisos;
};

// Told how far the reading of the file has come, of how far it goes.
using TProgressoImportacao = std::function<void(qint64 Feitos, qint64 Total)>;

// Imports a CSV file (TLeitorCsv, open for reading) into a register, its decimals read by the
// convention Decimal whatever the PC's language. The header names the columns by the table's
// column names in any letter case (or a synonym, such as CPF for CPFCNPJ); a column the register
// does not have is reported once and ignored. A line whose natural key is already in the register
// updates that row's columns the file has; any other line adds a row. A line with a refused value
// or longer than the reader takes is left out and reported with its number and the reason; the
// others go in, all in one transaction. Raises EVtmError when the file has no column for the
// natural key, is in UTF-16, leaves a quote open or cannot be read, or when the database fails, and
// the register is then left as it was.
TResultadoImportacao ImportaCadastro(DbConnection& Conexao, TTipoCadastro Tipo, QIODevice& Arquivo,
                                     TDecimalCsv Decimal, const TProgressoImportacao& Progresso = {});
