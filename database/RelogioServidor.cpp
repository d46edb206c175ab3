/*
 * Compares the server's clock with this computer's and returns a refusal message when they differ
 * by more than the tolerance. A connection reporting no server clock gets no refusal.
 */
#include "RelogioServidor.h"

#include "DbConnection.h"

std::optional<QString> RecusaDoRelogio(DbConnection& Conexao, const QDateTime& Agora) {
    const std::optional<QDateTime> Servidor = Conexao.Engine().ServerClock();
    if (!Servidor) return std::nullopt;
    // A positive value means this clock is ahead. 5.4 s rounds to 5 and passes, while 5.5 s rounds
    // to 6 and is refused.
    const qint64 Segundos = qRound64(Servidor->msecsTo(Agora) / 1000.0);
    if (qAbs(Segundos) <= ToleranciaRelogioSegundos) return std::nullopt;
    return QStringLiteral(
               "O relógio deste computador está %1 s %2 em relação ao do servidor. Acerte a data e "
               "a hora do computador (ou sincronize-as pela internet) e abra o programa de novo.")
        .arg(qAbs(Segundos))
        .arg(Segundos > 0 ? QStringLiteral("adiantado") : QStringLiteral("atrasado"));
}
