#pragma once

#include "RotacaoCopias.h"
#include "VerificacaoCopia.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// Putting a copy in the place of the station's file. Nothing here ever deletes a database file:
// the file a copy replaces is moved aside, in its own folder, under a name that says why.

// Moves the database file ArquivoBase (with its journal, if one is left) aside as
// LOCAL-<Motivo>-<yyyyMMdd-HHmmss>.DB in the same folder, and returns that name. Raises EVtmError,
// saying what to do, when it cannot be moved: the file then stays where it was.
QString PoeArquivoDeLado(const QString& ArquivoBase, const QString& Motivo, const QDateTime& Agora);

// The name PoeArquivoDeLado would give ArquivoBase now: the first free one.
QString NomeDeLado(const QString& ArquivoBase, const QString& Motivo, const QDateTime& Agora);

// Puts the file DeLado, moved aside by PoeArquivoDeLado, back as ArquivoBase (which must be missing),
// with its journal. Raises EVtmError, saying what to do, when it cannot.
void VoltaArquivoDeLado(const QString& DeLado, const QString& ArquivoBase);

// Copies Copia, as its check Verificacao (VerificaCopia) found it, into ArquivoBase, which must not
// exist (moved aside before): written under a temporary name, flushed to the disk and only then given
// the file's name. The check is the caller's, made before anything moved: a copy is read whole once.
// Raises EVtmError when the copy failed its check or cannot be written; ArquivoBase is then still
// missing.
void RestauraCopia(const QString& Copia, const TCopiaVerificada& Verificacao, const QString& ArquivoBase);

// One of the program's copies and what its check found.
struct TCopiaBoa {
    TCopiaNaPasta Copia;
    TCopiaVerificada Verificacao;
};

// The newest of the program's copies in Pasta that passes its check; none when no copy does.
// Interrompe as VerificaCopia takes it.
std::optional<TCopiaBoa> CopiaBoaMaisNova(const QString& Pasta, const std::function<bool()>& Interrompe = {});
