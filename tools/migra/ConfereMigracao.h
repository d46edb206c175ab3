#pragma once

#include <QString>

class DbConnection;

// Compares a station's file with what of it is on the server: the number of weighings and of their
// readings, and the sums of the entry, exit and net weights. Raises EVtmError saying what differs;
// otherwise the totals compared, as the operator reads them.
QString ConfereMigracao(DbConnection& Arquivo, DbConnection& Servidor, const QString& Estacao);
