/*
 * Declares the DbBackup for SQLite, which copies an open connection's database into File step by
 * step through the engine's online backup. Remaining and PageCount return the counts it keeps, and
 * it cannot be copied because it holds raw engine handles.
 */
#pragma once

#include "DbBackup.h"

#include <QString>

struct sqlite3;
struct sqlite3_backup;

// SQLite's online backup from an open connection into File (DbBackup.h).
class SqliteBackup : public DbBackup {
public:
    SqliteBackup(sqlite3* Source, const QString& File);
    ~SqliteBackup() override;
    SqliteBackup(const SqliteBackup&) = delete;
    SqliteBackup& operator=(const SqliteBackup&) = delete;

    bool Step(int Pages) override;
    int Remaining() const override { return FRemaining; }
    int PageCount() const override { return FPageCount; }

private:
    [[noreturn]] void Raise(int Code) const;

    QString FFile;
    sqlite3* FCopy = nullptr;
    sqlite3_backup* FBackup = nullptr;
    int FRemaining = 0, FPageCount = 0;
    bool FDone = false;
};
