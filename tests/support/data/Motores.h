#pragma once

#include "DbConnection.h"
#include "TestSupport.h"

#include <QList>

#include <memory>

// The engines a database test runs on: the station's file and a PostgreSQL server. The server is
// the one the test command starts (tests/postgres/servidor-teste); a test run by hand without it
// skips its server rows.
enum class TMotor { Arquivo, Servidor };
Q_DECLARE_METATYPE(TMotor)

QList<TMotor> Motores();
const char* NomeMotor(TMotor Motor);
// The column "Motor" with a row per engine, for a test whose only cases are the engines.
void LinhasPorMotor();

// The test server's connection string for Database; empty when the tests run without it.
QString ServidorDeTeste(const QString& Database = QStringLiteral("postgres"));

// A database of its own on the test server, made empty for the test and dropped after it.
class BaseNoServidor {
public:
    BaseNoServidor();
    ~BaseNoServidor();
    BaseNoServidor(const BaseNoServidor&) = delete;
    BaseNoServidor& operator=(const BaseNoServidor&) = delete;
    const QString& Conexao() const { return FConexao; }

private:
    QString FNome, FConexao;
};

// An empty database on Motor, with the test's working folder, opened on the program's connection
// class. On the server the test is skipped (QSKIP, so construct it in the test function itself)
// when the tests run without one.
struct BaseVazia {
    TestFolder Folder;
    std::unique_ptr<BaseNoServidor> Servidor;
    DbConnection Db;
    explicit BaseVazia(TMotor Motor);
    TMotor Motor() const { return Servidor ? TMotor::Servidor : TMotor::Arquivo; }
};

// Skips the test function when Motor is the server and the tests run without one.
#define PULA_SEM_SERVIDOR(Motor)                                                                             \
    if ((Motor) == TMotor::Servidor && ServidorDeTeste().isEmpty())                                          \
    QSKIP("Sem servidor de teste: rode os testes pelo ctest, que o inicia.")

// The rows of Sql on Base's database, read on a connection of its own as another program would:
// each row's values joined by '|', a null as NULL, a text in single quotes.
QStringList LinhasDe(const BaseVazia& Base, const QString& Sql);
