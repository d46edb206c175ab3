/*
 * Wraps one database engine, SQLite when Server is empty and otherwise PostgreSQL, and keeps two
 * queues alongside the transaction: work to run after a commit and undo steps to run on a
 * rollback. Commit runs the work and drops the undo steps. Rollback, Close and a savepoint guard
 * run the undo steps queued since a mark, newest first. RunInTransaction retries conflicts.
 * TransactionGuard and SavepointGuard roll back whatever they did not commit or release.
 */
#include "DbConnection.h"

#include "uAux.h"

#include "DbError.h"
#include "postgres/PgEngine.h"
#include "sqlite/SqliteEngine.h"

#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace {
QString ClosedText() { return QStringLiteral("A conexão com o banco de dados está fechada; tente de novo."); }
} // namespace

DbConnection::~DbConnection() { Close(); }

void DbConnection::Open() {
    if (Connected()) return;
    // Close discards a leftover engine and runs its pending undo steps, so a reopen starts with no
    // transaction state.
    Close();
    if (BeforeConnect) BeforeConnect();
    if (Server.isEmpty())
        FEngine = std::make_unique<SqliteEngine>(
            Database, BusyTimeoutMs, [](bool Waiting) { AguardaBancoDados(Waiting); }, ReadOnlyFile);
    else
        FEngine = std::make_unique<PgEngine>(Server);
    // A connection whose set-up was refused is not left open for the program to go on with.
    try {
        if (AfterConnect) AfterConnect();
    } catch (...) {
        Close();
        throw;
    }
}

void DbConnection::ReopenIfDropped() {
    // Never reopens inside a transaction, which would lose it. Open does nothing when the
    // connection still counts as connected.
    if (InTransaction()) return;
    if (FEngine) FEngine->Ping();
    Open();
}

void DbConnection::Close() {
    FEngine.reset();
    // A transaction still open ends with the connection: what it changed in memory is undone.
    RolledBackTo({});
}

void DbConnection::SetConnected(bool Value) {
    if (Value)
        Open();
    else
        Close();
}

DbEngine& DbConnection::OpenEngine() const {
    // Nothing reaches the database: whatever was asked is not done, as when the server went away.
    if (!FEngine) throw EDbError(ClosedText(), DbFailure::ConnectionLost);
    return *FEngine;
}

const DbEngine& DbConnection::Engine() const { return OpenEngine(); }

void DbConnection::SerializeTransaction(qint64 Key) { OpenEngine().SerializeTransaction(Key); }

DbEngine& DbConnection::Engine() { return OpenEngine(); }

void DbConnection::SetInterruptCheck(std::function<bool()> Check) {
    OpenEngine().SetInterruptCheck(std::move(Check));
}

void DbConnection::Listen(const QString& Channel) { OpenEngine().Listen(Channel); }

std::vector<DbNotification> DbConnection::TakeNotifications() { return OpenEngine().TakeNotifications(); }

qintptr DbConnection::NotificationSocket() const { return FEngine ? FEngine->NotificationSocket() : -1; }

StatementPtr DbConnection::Prepare(const QString& Sql) { return OpenEngine().Prepare(Sql); }

bool DbConnection::HasTable(const QString& Name) { return OpenEngine().HasTable(Name); }

void DbConnection::FollowGivenKeys(const QString& Table) { OpenEngine().FollowGivenKeys(Table); }

void DbConnection::ExecSQL(const QString& Sql) { OpenEngine().ExecSQL(Sql); }

void DbConnection::StartTransaction() { OpenEngine().StartTransaction(); }

void DbConnection::Commit() {
    // The queues are settled only after COMMIT succeeds. A COMMIT that raises leaves them for the
    // rollback that follows.
    ExecSQL(QStringLiteral("COMMIT"));
    Committed();
}

// Undo steps run whether or not ROLLBACK succeeds, so memory matches a transaction that is gone.
void DbConnection::Rollback() {
    try {
        if (InTransaction()) ExecSQL(QStringLiteral("ROLLBACK"));
    } catch (...) {
        RolledBackTo({});
        throw;
    }
    RolledBackTo({});
}

bool DbConnection::InTransaction() const { return FEngine && FEngine->InTransaction(); }

void DbConnection::AfterCommit(std::function<void()> Work) {
    // Outside a transaction the work runs at once.
    if (InTransaction())
        FAfterCommit.push_back(std::move(Work));
    else
        Work();
}

void DbConnection::UndoOnRollback(std::function<void()> Undo) {
    if (InTransaction()) FUndo.push_back(std::move(Undo));
}

void DbConnection::Committed() {
    FUndo.clear();
    std::vector<std::function<void()>> Work;
    // Swapping the list out empties the queue before any step runs, so a step cannot run twice.
    Work.swap(FAfterCommit);
    for (const auto& Step : Work)
        Step();
}

// Mark holds the queue sizes at a savepoint. Entries past it are dropped and their undo steps run
// newest first: with 5 steps and Mark.Undo 3, steps 4 then 3 run.
void DbConnection::RolledBackTo(QueueMarks Mark) {
    // Undo steps may queue nothing new: the transaction part they belong to is already gone.
    std::vector<std::function<void()>> Undo(FUndo.begin() + std::ptrdiff_t(std::min(Mark.Undo, FUndo.size())),
                                            FUndo.end());
    FUndo.resize(std::min(Mark.Undo, FUndo.size()));
    FAfterCommit.resize(std::min(Mark.AfterCommit, FAfterCommit.size()));
    for (auto Step = Undo.rbegin(); Step != Undo.rend(); ++Step)
        (*Step)();
}

qint64 DbConnection::GetLastAutoGenValue() const { return FEngine ? FEngine->LastInsertId() : 0; }

int DbConnection::RowsChanged() const { return FEngine ? FEngine->RowsChanged() : 0; }

void RunInTransaction(DbConnection& Connection, const std::function<void()>& Work, int Attempts) {
    for (int Attempt = 1;; ++Attempt) {
        try {
            TransactionGuard Transaction(Connection);
            Work();
            Transaction.Commit();
            return;
        } catch (const EDbError& E) {
            // Only conflicts are retried, up to Attempts tries in all.
            if (E.Failure() != DbFailure::Conflict || Attempt >= Attempts) throw;
            AdicionaLog(QStringLiteral("Transação repetida (%1ª vez): %2").arg(Attempt + 1).arg(E.Message()));
            // The wait grows with each attempt: 10 to 39 ms times the attempt number.
            QThread::msleep(QRandomGenerator::global()->bounded(10u, 40u) * unsigned(Attempt));
        }
    }
}

TransactionGuard::~TransactionGuard() {
    if (FDone) return;
    try {
        FConnection.Rollback();
    } catch (const EVtmError&) {
        // The engine already undid the transaction; its undo steps ran all the same.
    }
}

void TransactionGuard::Commit() {
    FConnection.Commit();
    FDone = true;
}

// FMark records the queue sizes at entry, so rolling back to the savepoint undoes only what was
// queued after it.
SavepointGuard::SavepointGuard(DbConnection& Connection, const QString& Name)
    : FConnection(Connection), FName(Name), FMark(Connection.Marks()),
      FOwnsTransaction(!Connection.InTransaction()) {
    // A savepoint lives inside a transaction: the server allows none outside one.
    if (FOwnsTransaction) Connection.StartTransaction();
    try {
        Connection.ExecSQL(QStringLiteral("SAVEPOINT ") + Name);
    } catch (...) {
        if (FOwnsTransaction) Connection.Rollback();
        throw;
    }
}

SavepointGuard::~SavepointGuard() {
    if (FDone) return;
    try {
        if (FOwnsTransaction) {
            FConnection.Rollback(); // its undo steps run there
            return;
        }
        if (FConnection.InTransaction())
            FConnection.ExecSQL(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(FName));
    } catch (const EVtmError&) {
        // The engine already undid the whole transaction; the outer guard rolls back the rest.
    }
    // Inside a still-open transaction only the steps after the mark run. If the transaction is
    // gone, every step runs.
    FConnection.RolledBackTo(FConnection.InTransaction() ? FMark : DbConnection::QueueMarks{});
}

void SavepointGuard::Release() {
    FConnection.ExecSQL(QStringLiteral("RELEASE ") + FName);
    // If RELEASE or the commit raises, FDone stays false and the destructor rolls back.
    if (FOwnsTransaction) FConnection.Commit();
    FDone = true;
}
