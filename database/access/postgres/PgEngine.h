#pragma once

#include "DbEngine.h"

#include <QHash>

struct pg_conn;
struct pg_result;

// What a connection string given to the program holds, before anything connects with it.
enum class PgConnectionString { Usable, HoldsPassword, Unreadable };
PgConnectionString PgConnectionStringCheck(const QString& ConnectionString);

// A PostgreSQL server through libpq. Statements run with their parameters sent apart from the SQL
// (never pasted into it); an INSERT into a table whose key the server generates returns that key.
class PgEngine : public DbEngine {
public:
    // ConnectionString is libpq's ("host=... dbname=..." or "service=NAME"): passwords come from
    // libpq's own places (pgpass, PGPASSWORD), and the string itself is never logged or shown.
    explicit PgEngine(const QString& ConnectionString);
    ~PgEngine() override;

    StatementPtr Prepare(const QString& Sql) override;
    void ExecSQL(const QString& Sql) override;
    bool Usable() const override;
    void Ping() override;
    void StartTransaction() override;
    bool InTransaction() const override;
    qint64 LastInsertId() const override { return FLastInsertId; }
    int RowsChanged() const override { return FRowsChanged; }
    bool ReadsOffWindowThread() const override { return true; }
    QString QuoteName(const QString& Name) const override;
    void SerializeTransaction(qint64 Key) override;
    QString RowLockClause() const override { return QStringLiteral(" FOR UPDATE"); }
    bool HasTable(const QString& Name) override;
    void FollowGivenKeys(const QString& Table) override;
    TextIndex TextIndexOf(const QString& Table) override;
    QString GroupConcat(const QString& Expression, const QString& Separator) const override;
    // The server's planner weighs the indexes by its statistics.
    QString WithoutIndex(const QString& Expression) const override { return Expression; }
    void LockAgainstWriters(const QString& Table) override;
    bool ClaimStation(const QString& Name, const QString& Token) override;
    std::optional<QDateTime> ServerClock() override;
    std::unique_ptr<DbBackup> BackupTo(const QString&) override { return nullptr; }
    bool BackedUpByServer() const override { return true; }
    // Looked at before each statement runs.
    void SetInterruptCheck(std::function<bool()> Check) override { FInterruptCheck = std::move(Check); }
    bool Interrupted() const { return FInterruptCheck && FInterruptCheck(); }
    void Listen(const QString& Channel) override;
    std::vector<DbNotification> TakeNotifications() override;
    qintptr NotificationSocket() const override;

    // For the statements of this engine only.
    pg_conn* Handle() const { return FHandle; }
    void SetRowsChanged(int Rows) { FRowsChanged = Rows; }
    void SetLastInsertId(qint64 Key) { FLastInsertId = Key; }
    // Raises the failure Result holds (or the connection's, without one); Result is freed.
    [[noreturn]] void RaiseError(pg_result* Result) const;

private:
    // The column of Table's key that the server generates; empty when it has none.
    QString GeneratedKey(const QString& Table);

    pg_conn* FHandle = nullptr;
    qint64 FLastInsertId = 0;
    int FRowsChanged = 0;
    QHash<QString, QString> FGeneratedKeys;
    std::function<bool()> FInterruptCheck;
};
