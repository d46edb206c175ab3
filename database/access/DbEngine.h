#pragma once

#include "DbStatement.h"

#include <QString>

#include <functional>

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
    // Opens a transaction that writes: the file takes its write lock at once.
    virtual void StartTransaction() = 0;
    virtual bool InTransaction() const = 0;
    // The key the last INSERT generated, and how many rows the last statement changed.
    virtual qint64 LastInsertId() const = 0;
    virtual int RowsChanged() const = 0;

    // Asked now and then while a statement runs: true stops it, and it raises.
    virtual void SetInterruptCheck(std::function<bool()> Check) = 0;

    // A table's or column's name in a statement the program builds.
    virtual QString QuoteName(const QString& Name) const = 0;

    // Whether the database has the table Name (any letter case): a file made by an older program
    // or another tool may lack one.
    virtual bool HasTable(const QString& Name) = 0;
    // After rows went into Table with their keys given, the keys the database generates go on after
    // the largest there (the file's do so by themselves), never going back.
    virtual void FollowGivenKeys(const QString& Table) = 0;
};
