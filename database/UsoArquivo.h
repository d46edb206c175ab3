#pragma once

#include <QString>

#include <memory>

#include "uAux.h"

class QLockFile;

// Another process uses the file (or restores a copy onto it), as the locks beside it say.
class EArquivoEmUso : public EVtmError {
public:
    using EVtmError::EVtmError;
};

// Who uses a station's file. SQLite holds no lock while a connection is idle, so the program and the
// tools mark their use beside the file: one lock each in the folder <file>.uso, so that any number
// of them work at once, and the lock <file>.uso.lock, taken for a moment by each of them and for its
// whole work by a restore, which needs the file to itself. A lock left by a process that died counts
// for nothing (QLockFile).
class TUsoArquivo {
public:
    TUsoArquivo(); // marks nothing
    TUsoArquivo(TUsoArquivo&&) noexcept;
    TUsoArquivo& operator=(TUsoArquivo&&) noexcept;
    ~TUsoArquivo();

    // Marks that this process uses ArquivoBase, until the object goes. Raises EVtmError while a copy
    // is being restored onto it. A folder where the mark cannot be written is logged and left
    // unmarked: the engine will tell what it can do there.
    static TUsoArquivo Compartilhado(const QString& ArquivoBase);
    // ArquivoBase to this process alone, for a restore or the start's check. Raises EArquivoEmUso
    // naming the program that uses it (this process's own marks count too: let go of them first),
    // EVtmError when the lock cannot be written.
    static TUsoArquivo Exclusivo(const QString& ArquivoBase);

    bool Marcado() const { return FTrava != nullptr; }

private:
    explicit TUsoArquivo(std::unique_ptr<QLockFile> Trava);
    std::unique_ptr<QLockFile> FTrava;
};
