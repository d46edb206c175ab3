#pragma once

#include <QSet>
#include <QString>

class DbConnection;
class TChavesMigradas;

// Copies the registers of a station's file into the server, in one transaction: persons with their
// roles, vehicles, products, places, the installation and its scales. A row the server already has
// under the same natural key is taken as that row: a person's CPF/CNPJ (its digits) when it has one,
// a vehicle's plate (letters and digits), any other row's name (case and spaces aside); the server's
// row is left as it is. A row without any is copied as a row of its own. Every row is recorded in
// Chaves; the number of the file's rows recorded now, roles aside, comes back.
int MigraCadastros(DbConnection& Arquivo, DbConnection& Servidor, TChavesMigradas& Chaves);

// The persons that have the role of Tabela (PESSOA_EMPRESA, PESSOA_MOTORISTA, PESSOA_USUARIO) on the
// server.
QSet<qint64> PessoasNoPapel(DbConnection& Servidor, const QString& Tabela);
