/*
 * Totals both sides with one query built around a FROM clause: the file's whole PESAGEM table, or
 * the server's weighings mapped to the station. Counts must match exactly, while weight sums may
 * differ within a tolerance. On a mismatch it throws with both descriptions; otherwise it returns
 * the file's totals.
 */
#include "ConfereMigracao.h"

#include "DbConnection.h"
#include "FieldValue.h"
#include "uAux.h"

#include <QtMath>

#include <array>

namespace {
struct TTotais {
    qint64 Pesagens = 0, Leituras = 0;
    std::array<double, 3> Pesos{}; // entry, exit, net
};

// Of Pesagens: the weighings of the file, or those of a station on the server, as a FROM clause
// whose weighings are called p.
TTotais Totais(DbConnection& Conexao, const QString& Pesagens, const QString& Estacao = {}) {
    // %1 appears twice, in the outer FROM and in the readings subquery, so only readings of the
    // weighings being totalled are counted; on the server both copies use ?1, which one Bind
    // fills.
    StatementPtr Le = Conexao.Prepare(
        QStringLiteral("SELECT count(*), COALESCE(sum(p.ENTRADA_PESO), 0), COALESCE(sum(p.SAIDA_PESO), 0),"
                       " COALESCE(sum(p.PESO_LIQUIDO), 0),"
                       " (SELECT count(*) FROM PESAGEM_LEITURA l WHERE l.IDC_PESAGEM IN (SELECT p.IDC_PESAGEM"
                       " FROM %1)) FROM %1")
            .arg(Pesagens));
    // The file's clause has no parameter, so nothing is bound when Estacao is empty.
    if (!Estacao.isEmpty()) Le->Bind(1, Estacao);
    Le->Step();
    // Column 4 is the readings count; COALESCE makes the sums 0 on an empty table.
    return {Le->Int64(0), Le->Int64(4), {Le->Double(1), Le->Double(2), Le->Double(3)}};
}

QString Descreve(const TTotais& Totais) {
    return QStringLiteral("%1 pesagens, %2 leituras, entrada %3 kg, saída %4 kg, líquido %5 kg")
        .arg(Totais.Pesagens)
        .arg(Totais.Leituras)
        .arg(FormatDecimal(Totais.Pesos[0]), FormatDecimal(Totais.Pesos[1]), FormatDecimal(Totais.Pesos[2]));
}
} // namespace

QString ConfereMigracao(DbConnection& Arquivo, DbConnection& Servidor, const QString& Estacao) {
    const TTotais NoArquivo = Totais(Arquivo, QStringLiteral("PESAGEM p"));
    const TTotais NoServidor =
        Totais(Servidor,
               QStringLiteral("PESAGEM p JOIN MIGRACAO_CHAVE m ON m.CHAVE_SERVIDOR = p.IDC_PESAGEM"
                              " AND m.TABELA = 'PESAGEM' AND m.ESTACAO = ?1"),
               Estacao);
    // The server keeps four decimal places: each weight may differ by half of the last.
    const double Tolerancia = 0.00005 * double(qMax<qint64>(NoArquivo.Pesagens, 1)) + 1e-6;
    bool Iguais = NoArquivo.Pesagens == NoServidor.Pesagens && NoArquivo.Leituras == NoServidor.Leituras;
    for (std::size_t Peso = 0; Peso < NoArquivo.Pesos.size(); ++Peso)
        Iguais = Iguais && qAbs(NoArquivo.Pesos[Peso] - NoServidor.Pesos[Peso]) <= Tolerancia;
    if (!Iguais)
        throw EVtmError(
            QStringLiteral("A conferência não fecha: o arquivo tem %1; o servidor, da estação %2, "
                           "tem %3. Confira se pesagens copiadas foram alteradas ou excluídas no "
                           "servidor, ou se a estação gravou pesagens durante a cópia.")
                .arg(Descreve(NoArquivo), Estacao, Descreve(NoServidor)));
    // Reached only when both sides agree, so the file's totals stand for the server's too.
    return Descreve(NoArquivo);
}
