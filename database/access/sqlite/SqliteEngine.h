#pragma once

#include "DbEngine.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>

struct sqlite3;

// Raises the engine's failure Code on File as the operator's text (the engine's words go to the log).
[[noreturn]] void RaiseSqliteError(int Code, const QString& EngineText, const QString& File);

// The station's file through the SQLite C API. A file locked by another program is waited for up
// to BusyTimeoutMs; Waiting is told when such a wait starts and when it ends. ReadOnly opens an
// existing file without ever writing to it (nor creating it, nor setting it up for writing).
class SqliteEngine : public DbEngine {
public:
    SqliteEngine(const QString& File, int BusyTimeoutMs, std::function<void(bool)> Waiting,
                 bool ReadOnly = false);
    ~SqliteEngine() override;

    StatementPtr Prepare(const QString& Sql) override;
    void ExecSQL(const QString& Sql) override;
    bool Usable() const override { return true; }
    void Ping() override {}
    void StartTransaction() override;
    bool InTransaction() const override;
    qint64 LastInsertId() const override;
    int RowsChanged() const override;
    bool ReadsOffWindowThread() const override { return false; }
    QString QuoteName(const QString& Name) const override;
    void SerializeTransaction(qint64) override {}
    QString RowLockClause() const override { return {}; }
    bool HasTable(const QString& Name) override;
    void FollowGivenKeys(const QString&) override {}
    void SetInterruptCheck(std::function<bool()> Check) override;
    void Listen(const QString&) override {}
    std::vector<DbNotification> TakeNotifications() override { return {}; }
    qintptr NotificationSocket() const override { return -1; }
    TextIndex TextIndexOf(const QString& Table) override;
    QString GroupConcat(const QString& Expression, const QString& Separator) const override;
    QString WithoutIndex(const QString& Expression) const override;
    void LockAgainstWriters(const QString&) override {}
    bool ClaimStation(const QString&, const QString&) override { return true; }
    std::optional<QDateTime> ServerClock() override { return std::nullopt; }
    std::unique_ptr<DbBackup> BackupTo(const QString& File) override;
    bool BackedUpByServer() const override { return false; }

    // The engine's handle, for the statements of this engine only.
    sqlite3* Handle() const { return FHandle; }
    [[noreturn]] void RaiseError() const;
    // A wait for a lock ends when the statement that waited moves on.
    void SetWaiting(bool Value);

private:
    // Prepares the first statement of Sql; Tail gets the rest.
    StatementPtr PrepareFirst(const QString& Sql, QString* Tail);
    [[noreturn]] void RaiseError(int Code, const QString& EngineText) const;
    static int BusyHandler(void* Self, int Count);
    static int TraceHandler(unsigned Event, void* Self, void*, void*);
    static int ProgressHandler(void* Self);

    QString FFile;
    int FBusyTimeoutMs;
    std::function<void(bool)> FWaiting;
    sqlite3* FHandle = nullptr;
    bool FIsWaiting = false;
    std::function<bool()> FInterruptCheck;
    QElapsedTimer FWaitTimer;
};
