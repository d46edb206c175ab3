#pragma once

#include <QtGlobal>

#include <functional>

class DbConnection;
class TChavesMigradas;

struct TResultadoPesagens {
    // Weighings copied now; of them, those that took a number other than their own.
    qint64 Copiadas = 0, Renumeradas = 0;
    // Whether every weighing of the file is on the server now.
    bool Completa = true;
};

// Copies the weighings of a station's file not copied yet into the server, each with its snapshots,
// its readings and their links, keys turned into the server's (the registers' through Chaves, which
// MigraCadastros filled). A few weighings go in each transaction, recorded in Chaves with them: a
// copy stopped anywhere leaves none half-copied. Readings and weights go in as the station recorded
// them (CopiaHistoricoNaTransacao).
//
// A weighing keeps its ticket number while no weighing on the server has it; one whose number is
// taken (by another station's, or by a repeat in the same file) gets the next free number, once
// every weighing that keeps its own is in, and its former number is kept in PESAGEM_NUMERO_ANTERIOR
// under the station's name. Limite (0: none) stops the copy after that many weighings. Progresso is
// told after each transaction how many of those to copy are in.
TResultadoPesagens MigraPesagens(DbConnection& Arquivo, DbConnection& Servidor, TChavesMigradas& Chaves,
                                 qint64 Limite,
                                 const std::function<void(qint64 Feitas, qint64 Total)>& Progresso);
