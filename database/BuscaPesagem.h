#pragma once

#include "DbConnection.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

// What the operator asks of the weighing list.
struct TFiltroPesagem {
    // Contained in the plate, the ticket number, the driver's, the supplier/customer's or the
    // product's name; case and accents ignored.
    QString Texto;
    // Period on the weighing's date (PESAGEM.DATAHORA), both days included; a null date leaves
    // that side open.
    QDate De, Ate;
    // Only entry/exit weighings (TIPO = 1) with an entry weight and no exit weight yet.
    bool EmAberto = false;
    // Nothing asked: every weighing.
    bool Vazio() const;
};

// Brings the search index up to date with every weighing written since, by this program or by
// any other software; Progresso (may be empty) is told how far a long catch-up has come.
void AtualizaIndiceBusca(DbConnection& Conexao,
                         const std::function<void(qint64 Feitos, qint64 Total)>& Progresso = {});

// The keys (IDC_PESAGEM) of the weighings the filter lets through, ascending. Brings the index up
// to date first. With an empty filter, every weighing.
std::vector<qint64> ChavesPesagem(DbConnection& Conexao, const TFiltroPesagem& Filtro);
