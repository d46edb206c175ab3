#pragma once

#include <QStringList>

class DbConnection;

// The database on a PostgreSQL server: the file's tables and view, the effects of its triggers in
// PL/pgSQL, ticket numbers unique and without gaps across stations, the indexes, the settings and
// the reading guard. Its version is kept in VERSAO_ESQUEMA, and a later program upgrades it in place.
constexpr int ServerSchemaVersion = 2;
// What the schema's creation is serialized under (DbConnection::SerializeTransaction).
constexpr qint64 ChaveEsquema = 4097;

// The tables and the grid view, as the file has them.
const QStringList& ServerTableStatements();
// What version 1 adds after them.
const QStringList& ServerSchemaStatements();
// What each later version adds, in order (the first is version 2's): a schema of an older version
// gets those it lacks.
const QList<QStringList>& ServerSchemaUpgrades();

// Creates the schema on an empty database, in one transaction, or checks the one there and upgrades
// it when older: raises
// EVtmError with what to do when the database is another program's, or of a newer version.
void PreparaEsquemaServidor(DbConnection& Conexao);

// Until the open transaction ends, readings go in as they are given: the reading triggers neither
// refuse a reading nor copy its weight into its weighing. For copying a station's history, whose
// weighings come with the weights the station recorded (a completed weighing's readings too, which
// the guard would refuse); the setting is the transaction's own, and other connections keep the
// triggers as they are.
void CopiaHistoricoNaTransacao(DbConnection& Conexao);

// Gives the weighings saved in the open transaction their ticket numbers now rather than as it
// commits, for what it still writes naming them (the trail); the numbers' counter stays locked from
// then to the commit, so call it last. Nothing to do on the file, which numbers a weighing as it goes in.
void NumeraPesagensNaTransacao(DbConnection& Conexao);
