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

    // What the weighing search needs said each engine's way.
    // Whether the table Name exists.
    virtual bool HasTable(const QString& Name) = 0;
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
};
