#pragma once

// What every test may use: a working folder, the program's log and messages caught, SQL on a
// file, errors read as text. Tests without windows run under QTEST_GUILESS_MAIN.

#include "uAux.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

struct sqlite3;

// A temporary working folder with Base/ and Log/, made current for the test's lifetime.
class TestFolder {
public:
    explicit TestFolder(bool WithBase = true);
    ~TestFolder();
    QString Path() const { return FDir.path(); }
    QString DatabasePath() const;

private:
    QTemporaryDir FDir;
    QString FPrevious;
};

// Catches what the program logs, what it would show in message boxes and the questions it would
// ask, answered with Answer, for its lifetime.
class Recorder {
public:
    Recorder();
    ~Recorder();
    QStringList Log;
    QStringList Messages;
    QStringList Questions;
    QList<TPadraoPergunta> Defaults; // the answer Enter would give, one for each question
    bool Answer = false;

private:
    std::function<void(const QString&)> FLogBefore, FMensagemBefore;
    TPerguntaSink FPerguntaBefore;
};

// Runs one statement on a file outside the program's connection, for setting up and checking.
void ExecOnFile(const QString& File, const QString& Sql);
// The same as another program would, on a connection of its own: the engine's error, "" when none.
QString ErrorOnFile(const QString& File, const QString& Sql);

// Another program's connection to a file, kept open for the object's lifetime: it waits up to
// EsperaMs for a lock, as such programs do (sqlite3_busy_timeout), and runs SQL as they would.
class OutroPrograma {
public:
    explicit OutroPrograma(const QString& File, int EsperaMs = 0);
    ~OutroPrograma();
    OutroPrograma(const OutroPrograma&) = delete;
    OutroPrograma& operator=(const OutroPrograma&) = delete;
    // The engine's result code (0 is SQLITE_OK, 5 SQLITE_BUSY).
    int Exec(const QString& Sql);
    // The engine's message for the last statement that failed.
    QString Erro() const;

private:
    sqlite3* FDb = nullptr;
};

// The first column of the first row of a query, as text ("" for null or no row).
QString ValueFromFile(const QString& File, const QString& Sql);
// Every row of a query, its columns as SQL literals (quote()) joined by '|'.
QStringList RowsFromFile(const QString& File, const QString& Sql);

// The message of the EVtmError that Action raises, "" when it raises none.
QString ErrorOf(const std::function<void()>& Action);
// The lines of a log the program wrote (CR LF between lines), none when it is missing.
QStringList LogLines(const QString& File);
