#pragma once

#include <QString>

#include <functional>

// The checks of the station's file at the program's start, made before anything opens it for
// writing: nothing here writes to the file, but for the engine's own rollback of a transaction a
// stop cut short (its journal beside the file), which any opening would make.

// What a check found: Erro says, for the operator, why the file cannot be used; empty when it can.
struct TExameArquivo {
    QString Erro;
    bool Ok() const { return Erro.isEmpty(); }
};

// The cheap check of every start: the file begins as a database does, is as long as its header
// says, and its schema can be read.
TExameArquivo ExameRapido(const QString& Arquivo);

// The cheap check, then the engine's check of every page (PRAGMA quick_check), which takes a while
// on a large file. Interrompe as VerificaCopia takes it.
TExameArquivo ExameCompleto(const QString& Arquivo, const std::function<bool()>& Interrompe = {});
