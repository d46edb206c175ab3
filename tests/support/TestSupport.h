#pragma once

#include "ContextoTrabalho.h"
#include "VtmApplication.h"
#include "uAux.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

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

// Catches what the program logs and what it would show in message boxes.
class Recorder {
public:
    Recorder();
    ~Recorder();
    QStringList Log;
    QStringList Messages;
};

class TDataLocal;

// A database as the program leaves it after its start-up checks, in a temporary folder, with
// the global DataLocal pointing at it for the test's lifetime.
struct BancoDeTeste {
    TestFolder Folder;
    Recorder Record;
    TContextoSimples Context;
    std::unique_ptr<TDataLocal> Local;
    BancoDeTeste();
    ~BancoDeTeste();
};

// Runs one statement on a file outside the program's connection, for setting up and checking.
void ExecOnFile(const QString& File, const QString& Sql);
// The first column of the first row of a query, as text ("" for null or no row).
QString ValueFromFile(const QString& File, const QString& Sql);
// Every row of a query, its columns as SQL literals (quote()) joined by '|'.
QStringList RowsFromFile(const QString& File, const QString& Sql);

// Types Text into Widget key by key, as QTest::keyClicks does, accented letters too (a key per
// character: Qt's key codes of Latin-1 letters are their capitals).
void TypeText(QWidget* Widget, const QString& Text);

// The message of the EVtmError that Action raises, "" when it raises none.
QString ErrorOf(const std::function<void()>& Action);
// The lines of a log the program wrote (CR LF between lines), none when it is missing.
QStringList LogLines(const QString& File);

// A test main that runs under the program's own application object.
#define VTM_TEST_MAIN(TestClass)                                                                                  \
    int main(int argc, char** argv) {                                                                             \
        VtmApplication Application(argc, argv);                                                                   \
        TestClass Test;                                                                                           \
        return QTest::qExec(&Test, argc, argv);                                                                   \
    }
