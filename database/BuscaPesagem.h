#pragma once

#include "DbConnection.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

// What the operator asks of the weighing list.
struct TFiltroPesagem {
    // Contained in the plate, the ticket number (or one the weighing had at its station before it
    // was copied to the server), the driver's, the supplier/customer's or the product's name; case
    // and accents ignored.
    QString Texto;
    // Period on the weighing's date (PESAGEM.DATAHORA), both days included; a null date leaves
    // that side open.
    QDate De, Ate;
    // Only entry/exit weighings (TIPO = 1) with an entry weight and no exit weight yet, not voided.
    bool EmAberto = false;
    // Voided weighings left out; listed with the others otherwise.
    bool OcultaCanceladas = false;
    // Nothing asked: every weighing.
    bool Vazio() const;
};

// Brings the search index up to date with every weighing written since, by this program or by
// any other software. It works in steps of its own transaction, each holding the file's write lock
// (on a server, the index against other stations' catch-ups) for a fraction of a second, so that
// other programs read and write the database in between; what is left to do is the pending table
// itself, so a catch-up stopped anywhere goes on from there the next time. After each step Progresso
// (may be empty) is told how far it has come, in writes taken in of those there were, and stops the
// catch-up there by returning false. Inside a transaction of the caller, all goes into that one.
void AtualizaIndiceBusca(DbConnection& Conexao,
                         const std::function<bool(qint64 Feitos, qint64 Total)>& Progresso = {});

// Whether more than Limite writes are waiting to be taken into the search index; false for a file
// without the index.
bool IndiceBuscaAtrasado(DbConnection& Conexao, int Limite);

// Whether the filter's text is looked for in every weighing rather than found through the index: a
// text of one or two characters, or any text in a file without the FTS5 index or on a server
// without trigram indexes. Such a search takes about a second at a million weighings.
bool BuscaVarreTudo(DbConnection& Conexao, const TFiltroPesagem& Filtro);

// The keys (IDC_PESAGEM) of the weighings the filter lets through, ascending. A text is looked for
// in the index, brought up to date first; the period and "Em aberto" read the weighings themselves.
// With an empty filter, every weighing.
std::vector<qint64> ChavesPesagem(DbConnection& Conexao, const TFiltroPesagem& Filtro);
