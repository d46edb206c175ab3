#pragma once

#include "DbQuery.h"

#include <QImage>

// The top of the ticket, its letterhead and the rows under it, as it prints with a letterhead being
// typed, for the letterhead's editor to show. Drawn over the newest weighing, read once, or over an
// empty one while there is none.
class TTopoTicket {
public:
    explicit TTopoTicket(DbConnection& Conexao);

    // The top with the letterhead, at PxPorMm pixels a millimetre, on white.
    QImage Desenha(const QString& Cabecalho, double PxPorMm);

private:
    DbQuery FPesagem;
};
