#pragma once

#include <QString>

class DbConnection;

// The station a file was already copied to the server as, other than Estacao; empty when none. A
// file is known by its first weighing (its key in the file and its date-time), which stays as it is
// while the station works: the same file copied again under another name (the default one is the
// computer's) would put every weighing on the server twice.
QString EstacaoDoArquivo(DbConnection& Arquivo, DbConnection& Servidor, const QString& Estacao);
