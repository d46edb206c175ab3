#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// What a database file holds, as far as a copy of the station's file must: readable by the engine
// throughout, and its weighings.
struct TCopiaVerificada {
    bool Ok = false;
    qint64 Pesagens = 0;
    QDateTime Ultima; // the newest weighing's date-time; invalid when there is none
    QString Erro;     // why the file is not good, for the operator
};

// Checks the database file Arquivo (the engine's quick check of every page, then its weighings)
// without writing to it. Interrompe is asked now and then: true stops the check, which then
// reads as failed.
TCopiaVerificada VerificaCopia(const QString& Arquivo, const std::function<bool()>& Interrompe = {});

// The weighings a database file holds, read without checking it; -1 when it cannot be read.
qint64 PesagensNoArquivo(const QString& Arquivo);
