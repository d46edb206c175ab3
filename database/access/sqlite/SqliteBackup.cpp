#include "SqliteBackup.h"

#include "SqliteEngine.h"

#include <sqlite3.h>

SqliteBackup::SqliteBackup(sqlite3* Source, const QString& File) : FFile(File) {
    const int Opened = sqlite3_open_v2(File.toUtf8().constData(), &FCopy,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (Opened != SQLITE_OK) Raise(FCopy ? sqlite3_extended_errcode(FCopy) : Opened);
    sqlite3_extended_result_codes(FCopy, 1);
    // The copy is worth nothing until it is whole and checked: its steps neither journal nor wait
    // for the disk, which is made to hold it once, at the end, off the window's thread.
    const int Set =
        sqlite3_exec(FCopy, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    if (Set != SQLITE_OK) Raise(sqlite3_extended_errcode(FCopy));
    FBackup = sqlite3_backup_init(FCopy, "main", Source, "main");
    if (!FBackup) Raise(sqlite3_extended_errcode(FCopy));
}

SqliteBackup::~SqliteBackup() {
    sqlite3_backup_finish(FBackup);
    sqlite3_close_v2(FCopy);
}

bool SqliteBackup::Step(int Pages) {
    if (FDone) return true;
    const int Result = sqlite3_backup_step(FBackup, Pages);
    FRemaining = sqlite3_backup_remaining(FBackup);
    FPageCount = sqlite3_backup_pagecount(FBackup);
    switch (Result & 0xFF) {
    case SQLITE_DONE: {
        // Finishing writes nothing more, but says whether the last step's writing failed.
        const int Finished = sqlite3_backup_finish(FBackup);
        FBackup = nullptr;
        if (Finished != SQLITE_OK) Raise(Finished);
        FDone = true;
        return true;
    }
    case SQLITE_OK:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return false;
    default:
        Raise(Result);
    }
}

void SqliteBackup::Raise(int Code) const {
    RaiseSqliteError(Code, QString::fromUtf8(FCopy ? sqlite3_errmsg(FCopy) : sqlite3_errstr(Code)), FFile);
}
