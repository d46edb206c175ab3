#pragma once

// A copy of a database into a file of its own, made a few pages at a time on the connection it was
// started from: between two steps that connection goes on working, and what it writes meanwhile
// reaches the copy (another program's writing starts the copy over). The copy is whole once Step
// says so; destroyed before, it leaves its file unfinished for the caller to remove.
class DbBackup {
public:
    virtual ~DbBackup() = default;
    // Copies up to Pages more pages; true once the copy is whole. A database another program holds
    // at that moment is only waited for at the next step. Raises on a failure of either file.
    virtual bool Step(int Pages) = 0;
    // Pages still to copy, of PageCount in all, as of the last step.
    virtual int Remaining() const = 0;
    virtual int PageCount() const = 0;
};
