#pragma once

#include "VerificacaoCopia.h"

#include <QDateTime>
#include <QString>

// Restoring a copy over the station's file, as the operator asks for it in the program or with
// vortim-backup --restaurar.

// What a restore did: where the file it replaced went, and what the restored file holds.
struct TRestauracao {
    QString DeLado; // empty when there was no file to replace
    TCopiaVerificada Restaurada;
};

// A restore the operator confirmed: the copy, and the moment that names the file it replaces.
struct TPedidoRestauracao {
    QString Copia;
    QDateTime Agora;
    qint64 Usuario = 0; // who asked for it, whom the trail names
};

// The name the station's file ArquivoBase goes aside under when a copy replaces it at Agora.
QString NomeDoSubstituido(const QString& ArquivoBase, const QDateTime& Agora);

// Puts the copy Copia in the place of ArquivoBase, which nobody else may be using meanwhile (the
// file is taken to this process alone throughout: let go of its own marks first). The copy is
// checked before anything moves, so that a bad one leaves the file as it was; the file then goes
// aside as NomeDoSubstituido says (never overwritten, never deleted) and the copy is written in its
// place. Raises EVtmError saying what happened and what to do; when the copy could not be written,
// the file moved aside is put back first.
TRestauracao TrocaPelaCopia(const QString& Copia, const QString& ArquivoBase, const QDateTime& Agora);
