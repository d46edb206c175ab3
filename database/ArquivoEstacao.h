#pragma once

#include "UsoArquivo.h"

#include <QString>

class DbConnection;

// Opens a station's file (Base/LOCAL.DB) for a tool that works on it: raises EVtmError, saying
// what to do, for a missing file (opening it would create one) or a database of another program.
// The indexes the program makes at its start are made too, for the tool's lookups, and the trail's
// table for what it changes. The file is marked
// as used by the tool while it holds what is returned: a restore waits for it, and a file being
// restored is refused.
[[nodiscard]] TUsoArquivo AbreArquivoEstacao(DbConnection& Conexao, const QString& Caminho);

// Opens the company's server for a tool, from the libpq connection string given on its command line
// (refused when it holds a password): raises EVtmError, saying what to do, when the database there is
// not the one the stations use.
void AbreServidorDaEmpresa(DbConnection& Conexao, const QString& Servidor);
