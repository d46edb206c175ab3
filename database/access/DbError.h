#pragma once

#include "uAux.h"

#include <functional>

// What a failed statement means for whoever may try again.
enum class DbFailure {
    Other,
    Conflict, // another transaction won (serialization failure, deadlock): the whole transaction may run
              // again
    ConnectionLost, // the server went away or is shutting down: nothing of the open transaction was kept
    Damaged,        // the station's file is damaged or not a database: trying again cannot help
};

// An engine's failure: the operator's text, and what it means for the work that raised it.
class EDbError : public EVtmError {
public:
    EDbError(QString Message, DbFailure Failure) : EVtmError(std::move(Message)), FFailure(Failure) {}
    DbFailure Failure() const noexcept { return FFailure; }

private:
    DbFailure FFailure;
};

// Told, with the file's path, of every damage the file's engine finds (DbFailure::Damaged), on the
// thread that found it and before the error is raised, wherever the error goes afterwards: the
// program marks its file for a full check at its next start. Returns the one it replaces.
std::function<void(const QString& File)> SetAvisoDano(std::function<void(const QString& File)> Aviso);
