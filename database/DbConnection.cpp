/*
 * Wraps one SQLite handle. Open applies the station's settings before it keeps the handle, and
 * every engine failure becomes EVtmError carrying the engine's text. ExecSQL runs a script one
 * statement at a time by following Prepare's tail. TransactionGuard checks InTransaction so that
 * its destructor rolls back only a transaction still open.
 */
#include "DbConnection.h"

#include "uAux.h"

#include <sqlite3.h>

void SqliteCloser::operator()(sqlite3* Handle) const { sqlite3_close_v2(Handle); }
void StatementFinalizer::operator()(sqlite3_stmt* Statement) const { sqlite3_finalize(Statement); }

namespace {
// Settings of every opening. Writes are fully synchronous: the file is the station's only record
// of its weighings and a scale house loses power now and then.
const char* const ConnectionSettings = "PRAGMA encoding = 'UTF-8'; "
                                       "PRAGMA foreign_keys = ON; "
                                       "PRAGMA locking_mode = NORMAL; "
                                       "PRAGMA synchronous = FULL; "
                                       "PRAGMA journal_mode = DELETE; "
                                       "PRAGMA cache_size = 10000; ";
constexpr int BusyTimeoutMs = 10000;
} // namespace

DbConnection::~DbConnection() = default;

void DbConnection::Open() {
    if (Connected()) return;
    if (BeforeConnect) BeforeConnect();
    sqlite3* Raw = nullptr;
    const int Result = sqlite3_open_v2(Database.toUtf8().constData(), &Raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owning the handle at once closes it on every failure below, including when sqlite3_open_v2
    // fails but still hands back a handle.
    std::unique_ptr<sqlite3, SqliteCloser> Opened(Raw);
    if (Result != SQLITE_OK) {
        // Without a handle there is no connection message, so only the generic text of the result
        // code is left.
        const QString Reason = Raw ? QString::fromUtf8(sqlite3_errmsg(Raw)) : QString::fromUtf8(sqlite3_errstr(Result));
        throw EVtmError(Reason);
    }
    sqlite3_extended_result_codes(Raw, 1);
    // Another connection's lock is waited for up to ten seconds before a statement fails as busy.
    sqlite3_busy_timeout(Raw, BusyTimeoutMs);
    char* Error = nullptr;
    if (sqlite3_exec(Raw, ConnectionSettings, nullptr, nullptr, &Error) != SQLITE_OK) {
        const QString Reason = QString::fromUtf8(Error ? Error : sqlite3_errmsg(Raw));
        sqlite3_free(Error);
        throw EVtmError(Reason);
    }
    // FHandle is set only after every setting succeeded, so a failed opening leaves Connected
    // false; AfterConnect already sees an open connection.
    FHandle = std::move(Opened);
    if (AfterConnect) AfterConnect();
}

void DbConnection::Close() { FHandle.reset(); }

void DbConnection::SetConnected(bool Value) {
    if (Value)
        Open();
    else
        Close();
}

void DbConnection::RaiseEngineError() const {
    throw EVtmError(FHandle ? QString::fromUtf8(sqlite3_errmsg(FHandle.get())) : QStringLiteral("Conexão fechada"));
}

StatementPtr DbConnection::Prepare(const QString& Sql, QString* Tail) {
    if (!FHandle) throw EVtmError(QStringLiteral("Conexão com o banco de dados fechada"));
    const QByteArray Text = Sql.toUtf8();
    sqlite3_stmt* Raw = nullptr;
    const char* Rest = nullptr;
    // On failure this raises before Tail is touched; text holding only comments or blanks prepares
    // to a null statement and returns an empty StatementPtr.
    if (sqlite3_prepare_v2(FHandle.get(), Text.constData(), int(Text.size()), &Raw, &Rest) != SQLITE_OK)
        RaiseEngineError();
    // The tail is measured in bytes of the UTF-8 copy: "BEGIN; COMMIT" prepares BEGIN and leaves "
    // COMMIT".
    if (Tail) *Tail = QString::fromUtf8(Rest, int(Text.constData() + Text.size() - Rest));
    return StatementPtr(Raw);
}

void DbConnection::StepToEnd(sqlite3_stmt* Statement) {
    int Result;
    while ((Result = sqlite3_step(Statement)) == SQLITE_ROW) {
    }
    if (Result != SQLITE_DONE) RaiseEngineError();
}

void DbConnection::ExecSQL(const QString& Sql) {
    QString Rest = Sql;
    // A null statement, from a part holding only comments, is skipped, and its tail still moves
    // the loop on.
    while (!Rest.trimmed().isEmpty()) {
        QString Tail;
        StatementPtr Statement = Prepare(Rest, &Tail);
        if (Statement) StepToEnd(Statement.get());
        Rest = Tail;
    }
}

void DbConnection::StartTransaction() { ExecSQL(QStringLiteral("BEGIN")); }
void DbConnection::Commit() { ExecSQL(QStringLiteral("COMMIT")); }
void DbConnection::Rollback() { ExecSQL(QStringLiteral("ROLLBACK")); }

// Autocommit off means a transaction is open; a closed connection counts as none.
bool DbConnection::InTransaction() const { return FHandle && sqlite3_get_autocommit(FHandle.get()) == 0; }

qint64 DbConnection::GetLastAutoGenValue() const { return FHandle ? sqlite3_last_insert_rowid(FHandle.get()) : 0; }

int DbConnection::RowsChanged() const { return FHandle ? sqlite3_changes(FHandle.get()) : 0; }

TransactionGuard::~TransactionGuard() {
    // A transaction the engine already ended, or the caller committed, leaves nothing to undo.
    if (FDone || !FConnection.InTransaction()) return;
    try {
        FConnection.Rollback();
    } catch (const EVtmError&) {
        // The engine already undid the transaction; nothing is left to roll back.
    }
}

void TransactionGuard::Commit() {
    FConnection.Commit();
    // Set only after COMMIT succeeded, so a failed COMMIT still leaves the destructor to roll
    // back.
    FDone = true;
}
