/*
 * Supplies a temporary working folder and swaps in sinks that catch the program's log, messages
 * and questions. It also gives SQLite access to a database file on connections separate from the
 * program's. Recorder restores the sinks it replaced when destroyed, and each file helper opens,
 * runs and closes a connection of its own per call.
 */
#include "TestSupport.h"

#include "uAux.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

// FPrevious is taken before the folder is made current, so the destructor can return there.
TestFolder::TestFolder(bool WithBase) : FPrevious(QDir::currentPath()) {
    QDir Dir(FDir.path());
    if (WithBase) Dir.mkdir(QStringLiteral("Base"));
    Dir.mkdir(QStringLiteral("Log"));
    // From here on, relative paths such as Base/ and Log/ resolve inside the temporary folder.
    QDir::setCurrent(FDir.path());
}

TestFolder::~TestFolder() { QDir::setCurrent(FPrevious); }

QString TestFolder::DatabasePath() const {
    return QDir(FDir.path()).filePath(QStringLiteral("Base/LOCAL.DB"));
}

// Each setter returns the sink it replaced, kept so the destructor puts it back. Nested Recorders
// therefore restore in reverse order.
Recorder::Recorder()
    : FLogBefore(SetLogSink([this](const QString& Line) { Log << Line; })),
      FMensagemBefore(SetMensagemSink([this](const QString& Text) { Messages << Text; })),
      FPerguntaBefore(SetPerguntaSink([this](const QString& Text, TPadraoPergunta Padrao) {
          Questions << Text;
          Defaults << Padrao;
          // Every question gets Answer as it is at the moment of asking, so a test can change it
          // between questions.
          return Answer;
      })) {}

Recorder::~Recorder() {
    SetLogSink(std::move(FLogBefore));
    SetMensagemSink(std::move(FMensagemBefore));
    SetPerguntaSink(std::move(FPerguntaBefore));
}

void ExecOnFile(const QString& File, const QString& Sql) {
    const QString Message = ErrorOnFile(File, Sql);
    if (!Message.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("SQL failed: ") + Message), __FILE__, __LINE__);
}

OutroPrograma::OutroPrograma(const QString& File, int EsperaMs) {
    sqlite3_open(File.toUtf8().constData(), &FDb);
    // With the default wait of 0, a locked file fails at once with SQLITE_BUSY.
    sqlite3_busy_timeout(FDb, EsperaMs);
}

OutroPrograma::~OutroPrograma() { sqlite3_close(FDb); }

QString OutroPrograma::Erro() const { return QString::fromUtf8(sqlite3_errmsg(FDb)); }

int OutroPrograma::Exec(const QString& Sql) {
    return sqlite3_exec(FDb, Sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

QString ErrorOnFile(const QString& File, const QString& Sql) {
    // As another program would, it waits a while for the file held by the program (a backup being
    // checked, a search reading).
    OutroPrograma Programa(File, 10000);
    return Programa.Exec(Sql) == SQLITE_OK ? QString() : Programa.Erro();
}

// The file opened only to read, waiting as ErrorOnFile does while the program writes (a copy's row in
// the trail is written on a thread of its own while a test reads).
static sqlite3* AbreParaLer(const QString& File) {
    sqlite3* Db = nullptr;
    // Opening read-only without the create flag means a missing file is not made, and the query
    // then yields nothing.
    sqlite3_open_v2(File.toUtf8().constData(), &Db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(Db, 10000);
    return Db;
}

QString ValueFromFile(const QString& File, const QString& Sql) {
    sqlite3* Db = AbreParaLer(File);
    sqlite3_stmt* Statement = nullptr;
    QString Value;
    // Only the first row is stepped. A null in its first column, or no row at all, leaves Value
    // empty, the same as an empty text.
    if (sqlite3_prepare_v2(Db, Sql.toUtf8().constData(), -1, &Statement, nullptr) == SQLITE_OK &&
        sqlite3_step(Statement) == SQLITE_ROW && sqlite3_column_type(Statement, 0) != SQLITE_NULL)
        Value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(Statement, 0)));
    // Finalizing does nothing when prepare failed and Statement stayed null.
    sqlite3_finalize(Statement);
    sqlite3_close(Db);
    return Value;
}

QStringList RowsFromFile(const QString& File, const QString& Sql) {
    sqlite3* Db = AbreParaLer(File);
    sqlite3_stmt* Statement = nullptr;
    QStringList Rows;
    if (sqlite3_prepare_v2(Db, Sql.toUtf8().constData(), -1, &Statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(Statement) == SQLITE_ROW) {
            QStringList Columns;
            for (int Column = 0; Column < sqlite3_column_count(Statement); ++Column) {
                // The type first: reading the text converts the value.
                const int Type = sqlite3_column_type(Statement, Column);
                QString Text =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(Statement, Column)));
                // Numbers keep SQLite's text form. A text such as O'Brien becomes 'O''Brien', as
                // SQL's quote() gives it.
                if (Type == SQLITE_NULL)
                    Text = QStringLiteral("NULL");
                else if (Type == SQLITE_TEXT)
                    Text = QStringLiteral("'%1'").arg(Text.replace(QLatin1Char('\''), QStringLiteral("''")));
                Columns << Text;
            }
            // For example, a row of 1, null and abc becomes 1|NULL|'abc'.
            Rows << Columns.join(QLatin1Char('|'));
        }
    }
    sqlite3_finalize(Statement);
    sqlite3_close(Db);
    return Rows;
}

// Only EVtmError is caught, and any other exception passes to the caller.
QString ErrorOf(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const EVtmError& E) {
        return E.Message();
    }
    return {};
}

QStringList LogLines(const QString& File) {
    QFile Log(File);
    if (!Log.open(QIODevice::ReadOnly)) return {};
    // Lines are split on CR LF only, so a lone LF stays inside a line.
    return QString::fromUtf8(Log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}
