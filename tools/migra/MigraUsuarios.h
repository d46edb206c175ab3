#pragma once

#include <QStringList>

class DbConnection;
class TChavesMigradas;

// What became of the file's users' access data.
struct TResultadoUsuarios {
    int Copiados = 0;
    // Why each one left out was (a log-in the server already has, a person who already signs in there).
    QStringList Deixados;
};

// Copies who may sign in at the station (log-in, password hash, profile, state) to the persons the
// registers' copy made of them, in one transaction, after MigraCadastros. A user without a password
// signs nobody in and is not copied; one whose person or log-in already signs in on the server is
// left as the server has it.
TResultadoUsuarios MigraUsuarios(DbConnection& Arquivo, DbConnection& Servidor,
                                 const TChavesMigradas& Chaves);

// Copies the station's trail after its weighings, in transactions of a few hundred rows: each row
// names the station, and the user, weighing or register row it names on the server. A row is
// recorded in Chaves, so a copy run again adds none twice. The number of rows copied now.
int MigraAuditoria(DbConnection& Arquivo, DbConnection& Servidor, TChavesMigradas& Chaves);
