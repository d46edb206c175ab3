#pragma once

#include <QString>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

struct SqliteCloser {
    void operator()(sqlite3* Handle) const;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* Statement) const;
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The single connection to the SQLite file. Opening runs BeforeConnect, opens the file with the
// station's settings, then runs AfterConnect; every failure raises EVtmError with the engine's text.
class DbConnection {
public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    std::function<void()> BeforeConnect;
    std::function<void()> AfterConnect;
    QString Database; // path of the file, set by BeforeConnect

    void Open();
    void Close();
    void SetConnected(bool Value);
    bool Connected() const { return bool(FHandle); }

    void ExecSQL(const QString& Sql);
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    qint64 GetLastAutoGenValue() const;
    int RowsChanged() const;

    // A prepared statement on this connection; raises when the connection is closed or the SQL fails.
    StatementPtr Prepare(const QString& Sql, QString* Tail = nullptr);
    // Steps a statement that returns no rows (or whose rows are not wanted) to its end.
    void StepToEnd(sqlite3_stmt* Statement);
    [[noreturn]] void RaiseEngineError() const;
    sqlite3* Handle() const { return FHandle.get(); }

private:
    std::unique_ptr<sqlite3, SqliteCloser> FHandle;
};

// Rolls the transaction back on leaving scope unless Commit was reached.
class TransactionGuard {
public:
    explicit TransactionGuard(DbConnection& Connection) : FConnection(Connection) { Connection.StartTransaction(); }
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    void Commit();

private:
    DbConnection& FConnection;
    bool FDone = false;
};
