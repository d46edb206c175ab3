#pragma once

#include "DbEngine.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The program's connection to its database: the station's SQLite file, or a PostgreSQL server
// when Server names one. Opening runs BeforeConnect, opens the engine, then runs AfterConnect.
// Every failure raises EVtmError with a Portuguese text made from the engine's error, saying what
// to do; the engine's own text goes to the log.
//
// A file locked by another program is waited for up to BusyTimeoutMs; AguardaBancoDados (uAux.h)
// is told when such a wait starts and when it ends, so that the window can say so.
// Where a connection goes: the file, or the server when Server is set, for the station Station
// (on a server, the name the station's own settings are kept under; empty on the file).
struct DbTarget {
    QString Database;
    QString Server;
    QString Station;
};

class DbConnection {
public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    std::function<void()> BeforeConnect;
    std::function<void()> AfterConnect;
    QString Database; // path of the file, set by BeforeConnect
    QString Server;   // libpq connection string of the server; empty for the file
    QString Station;  // the station the connection speaks for on a server
    // The user signed in who acts through the connection, whom the trail names; 0 before anyone is.
    qint64 Usuario = 0;
    DbTarget Target() const { return {Database, Server, Station}; }
    void SetTarget(const DbTarget& Target) {
        Database = Target.Database;
        Server = Target.Server;
        Station = Target.Station;
    }
    int BusyTimeoutMs = 10000;
    // The file is only read: opened as it is, never created, written or set up for writing (for
    // looking at a file that may be damaged). Not for a server.
    bool ReadOnlyFile = false;

    void Open();
    void Close();
    void SetConnected(bool Value);
    // Open, and still usable: a connection the server dropped reads as closed, and Open makes a new
    // one (what the dropped one had not committed is lost, as the server dropped it too).
    bool Connected() const { return FEngine && FEngine->Usable(); }
    // Opens anew a connection the server dropped while it sat unused (the server restarted, the
    // network came back), which would otherwise fail at its next statement; one that was never
    // opened, or failed to reopen, is opened too. Inside a transaction it does nothing: reopening
    // would lose it. On the file nothing is dropped. Raises when the database cannot be reached.
    void ReopenIfDropped();

    void ExecSQL(const QString& Sql);
    void StartTransaction();
    // Commits, then runs the work queued for after the commit.
    void Commit();
    // Rolls back what is still open (the engine may already have done it) and runs every undo
    // step queued during the transaction, latest first.
    void Rollback();
    bool InTransaction() const;

    // Work tied to the open transaction. AfterCommit runs once the outermost transaction has
    // committed; outside a transaction it runs at once. UndoOnRollback puts memory back as it was
    // when the part of the transaction it belongs to is rolled back; outside a transaction, or
    // once committed, it is dropped. Neither may raise.
    void AfterCommit(std::function<void()> Work);
    void UndoOnRollback(std::function<void()> Undo);
    qint64 GetLastAutoGenValue() const;
    int RowsChanged() const;

    // Asked now and then while a statement runs, on the connection's thread: true stops the
    // statement, which raises. Set on an open connection; dropped when it closes.
    void SetInterruptCheck(std::function<bool()> Check);

    // Notifications other connections send on Channel (DbEngine.h): none on the file.
    void Listen(const QString& Channel);
    std::vector<DbNotification> TakeNotifications();
    qintptr NotificationSocket() const;

    // See DbEngine::ReadsOffWindowThread; false when closed, where a read fails at once.
    bool ReadsOffWindowThread() const { return FEngine && FEngine->ReadsOffWindowThread(); }
    // A prepared statement on this connection; raises when the connection is closed or the SQL fails.
    StatementPtr Prepare(const QString& Sql);
    // The open engine, for what the SQL the program builds must say its own way; raises when closed.
    const DbEngine& Engine() const;
    // See DbEngine::SerializeTransaction; raises when closed.
    void SerializeTransaction(qint64 Key);
    // Whether the database has the table Name; raises when the connection is closed.
    bool HasTable(const QString& Name);
    // The generated keys go on after those given to Table's rows (DbEngine::FollowGivenKeys);
    // raises when the connection is closed.
    void FollowGivenKeys(const QString& Table);
    // The open engine, for what the program's SQL asks of it (DbEngine.h); raises when closed.
    DbEngine& Engine();

private:
    DbEngine& OpenEngine() const;
    // The queued work, and marks into it where each open savepoint began.
    struct QueueMarks {
        std::size_t Undo = 0, AfterCommit = 0;
    };
    QueueMarks Marks() const { return {FUndo.size(), FAfterCommit.size()}; }
    void Committed();
    void RolledBackTo(QueueMarks Mark);
    friend class SavepointGuard;

    std::vector<std::function<void()>> FUndo, FAfterCommit;
    std::unique_ptr<DbEngine> FEngine;
};

// Runs Work in a transaction of its own and commits it. When another transaction won (a deadlock or
// a serialization failure on the server: EDbError with DbFailure::Conflict), everything is rolled
// back and Work runs again after a short wait of random length (so two stations that collided do not
// collide again in step), at most Attempts times in all; any other failure raises at once.
void RunInTransaction(DbConnection& Connection, const std::function<void()>& Work, int Attempts = 5);

// Rolls the transaction back on leaving scope unless Commit was reached.
class TransactionGuard {
public:
    explicit TransactionGuard(DbConnection& Connection) : FConnection(Connection) {
        Connection.StartTransaction();
    }
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    void Commit();

private:
    DbConnection& FConnection;
    bool FDone = false;
};

// A savepoint, rolled back to and released on leaving scope unless Release was reached. Opened
// outside a transaction it opens one (StartTransaction), which Release commits.
class SavepointGuard {
public:
    SavepointGuard(DbConnection& Connection, const QString& Name);
    ~SavepointGuard();
    SavepointGuard(const SavepointGuard&) = delete;
    SavepointGuard& operator=(const SavepointGuard&) = delete;
    void Release();

private:
    DbConnection& FConnection;
    QString FName;
    DbConnection::QueueMarks FMark;
    bool FOwnsTransaction;
    bool FDone = false;
};
