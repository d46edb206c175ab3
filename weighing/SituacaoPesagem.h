#pragma once

#include "uAux.h"

#include <QString>

#include <optional>

class DbConnection;

// A stored weighing as the file holds it now: its number, its type and the readings it has taken
// (a reading row, or the weight a reading's trigger copied into the weighing).
struct TSituacaoPesagem {
    bool Gravada = false;
    qint64 Numero = 0;
    bool Unica = false;
    bool TemEntrada = false;
    bool TemSaida = false;
    // Voided: it takes no reading any more, whatever it had.
    bool Cancelada = false;

    // Complete: its exit weighed, or a single weighing saved. Nothing of it changes any more.
    bool Concluida() const { return Gravada && (Unica || TemSaida); }
    // Why nothing may be saved on it with a reading of type Leitura (none: without a reading);
    // nothing when it may.
    std::optional<QString> RecusaGravacao(std::optional<TPsgLeituraTipo> Leitura) const;
};

// The weighing with key Chave; a key without a row reads as not stored.
TSituacaoPesagem SituacaoPesagem(DbConnection& Conexao, qint64 Chave);
