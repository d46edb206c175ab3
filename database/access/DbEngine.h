#pragma once

#include "DbBackup.h"
#include "DbStatement.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A notification another connection sent (the server's NOTIFY), delivered when its transaction
// committed.
struct DbNotification {
    QString Channel;
    QString Payload;
};

// What the connection needs of an engine: the SQLite file (sqlite/) or a PostgreSQL server
// (postgres/). Everything that differs between the two lives behind this interface; failures
// raise EVtmError with the operator's text, the engine's own words going to the log.
class DbEngine {
public:
    virtual ~DbEngine() = default;

    // A prepared statement; null when Sql holds no statement.
    virtual StatementPtr Prepare(const QString& Sql) = 0;
    // Runs Sql, which may hold several statements, without parameters.
    virtual void ExecSQL(const QString& Sql) = 0;
    // False once the engine lost its connection (the server went away): a new one must be opened.
    virtual bool Usable() const = 0;
    // Asks the database whether the connection still reaches it, as a dropped one only shows when
    // used: the file's always does; the server is sent an empty statement. Afterwards Usable says.
    virtual void Ping() = 0;
    // Opens a transaction that writes: the file takes its write lock at once.
    virtual void StartTransaction() = 0;
    virtual bool InTransaction() const = 0;
    // The key the last INSERT generated, and how many rows the last statement changed.
    virtual qint64 LastInsertId() const = 0;
    virtual int RowsChanged() const = 0;

    // Asked now and then while a statement runs: true stops it, and it raises.
    virtual void SetInterruptCheck(std::function<bool()> Check) = 0;

    // Notifications from other connections: the server's LISTEN/NOTIFY. The file has none: Listen
    // does nothing there and no notification ever comes.
    virtual void Listen(const QString& Channel) = 0;
    // Those received since the last call, without waiting.
    virtual std::vector<DbNotification> TakeNotifications() = 0;
    // The socket that becomes readable when one arrives; -1 when the engine has none.
    virtual qintptr NotificationSocket() const = 0;

    // Whether the window reads off its own thread, on a connection of its own: a server answers over
    // the network, late or not at all; the file answers at once, and is read in place.
    virtual bool ReadsOffWindowThread() const = 0;

    // A table's or column's name in a statement the program builds.
    virtual QString QuoteName(const QString& Name) const = 0;

    // Holds off, until the open transaction ends, every other connection's transaction that asks
    // with the same Key. The file's writing transaction holds every other writer off already; the
    // server takes an advisory lock.
    virtual void SerializeTransaction(qint64 Key) = 0;
    // What a SELECT in a writing transaction ends with to keep the rows it reads from other
    // writers until the transaction ends: nothing on the file, whose writing transaction holds
    // them all off; FOR UPDATE on the server.
    virtual QString RowLockClause() const = 0;
    // Whether the database has the table Name (any letter case): a file made by an older program
    // or another tool may lack one.
    virtual bool HasTable(const QString& Name) = 0;
    // After rows went into Table with their keys given, the keys the database generates go on after
    // the largest there (the file's do so by themselves), never going back.
    virtual void FollowGivenKeys(const QString& Table) = 0;
    // What the weighing search needs said each engine's way.
    // What finds any part of the texts in Table's columns through an index: trigrams in a full-text
    // table (the file's FTS5), trigram indexes on its columns (the server's pg_trgm), or nothing.
    enum class TextIndex { None, FullText, Trigrams };
    virtual TextIndex TextIndexOf(const QString& Table) = 0;
    // The aggregate joining the texts of Expression in a group, Separator (an SQL expression) between
    // each two.
    virtual QString GroupConcat(const QString& Expression, const QString& Separator) const = 0;
    // Expression written so that the engine takes no index for a condition on it: the file's planner,
    // which keeps no statistics, would take one that reads more rows.
    virtual QString WithoutIndex(const QString& Expression) const = 0;
    // Keeps every other transaction from writing Table until this one ends; reading it goes on. The
    // file's transaction holds its write lock already.
    virtual void LockAgainstWriters(const QString& Table) = 0;

    // Makes this connection the one live connection speaking for the station Name until it closes;
    // false when another live connection does (a cloned PC with the same name). A connection left
    // behind by the same holder of Token (a network that dropped while the server still counts it)
    // is ended and the claim taken. On the file there is one station: always true.
    virtual bool ClaimStation(const QString& Name, const QString& Token) = 0;
    // The server's clock now; none on the file, whose clock is this computer's.
    virtual std::optional<QDateTime> ServerClock() = 0;
    // A copy of the database into the file File, made step by step on this connection (DbBackup.h);
    // none on the server, whose copies are the server's own (pg_dump).
    virtual std::unique_ptr<DbBackup> BackupTo(const QString& File) = 0;
    // Whether the database's copies are the server's own business rather than the program's.
    virtual bool BackedUpByServer() const = 0;
};
