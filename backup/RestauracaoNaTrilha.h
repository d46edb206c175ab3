#pragma once

#include <QDateTime>
#include <QString>

class DbConnection;

// A restore goes in the trail of the file it put in place, at that file's next start: the restored
// file starts anew (and may be older than the trail's table, which the start makes). Meanwhile a mark
// beside it says what was restored, by whom and how.

struct TRestauracaoFeita {
    QString Copia;       // the copy put in place
    QString DeLado;      // where the file it replaced went; empty when none was moved aside
    qint64 Pesagens = 0; // the weighings the restored file holds
    qint64 Usuario = 0;  // who asked for it; 0 when nobody was signed in
    QString Motivo;      // how it was asked for
    QDateTime Quando;
};

// ArquivoBase's mark of a restore not yet in its trail: ArquivoBase + ".restaurada".
QString MarcaRestauracao(const QString& ArquivoBase);

// Leaves the mark beside ArquivoBase; logs when it cannot, the restore standing either way.
void MarcaRestauracaoFeita(const QString& ArquivoBase, const TRestauracaoFeita& Feita);

// Writes the trail's row of the mark left beside the connection's file, in the name of the user who
// asked for the restore, then takes the mark away; nothing when there is none. Raises on a database
// error, the mark then kept for the next start.
void RegistraRestauracaoMarcada(DbConnection& Conexao);
