/*
 * Reads a stored weighing's state in one query and decides whether a save may go on. A side counts
 * as taken when its weight column is set or a reading row of its type exists. RecusaGravacao turns
 * that state into the operator's message.
 */
#include "SituacaoPesagem.h"

#include "DbQuery.h"
#include "LocalSchema.h"
#include "PesagemCancelada.h"

std::optional<QString> TSituacaoPesagem::RecusaGravacao(std::optional<TPsgLeituraTipo> Leitura) const {
    // The order of the checks decides which message wins: a voided weighing gets the void message
    // even when it is also complete.
    if (Cancelada) return VoidedWeighingMessage();
    if (Concluida())
        return QStringLiteral("A pesagem %1 já está concluída e não pode ser alterada nem pesada de novo. "
                              "Para pesar o veículo outra vez, use \"Nova pesagem\".")
            .arg(NumeroPesagem(Numero));
    // An entry reading (tpsleiInicial) is refused when TemEntrada is set, any other type when
    // TemSaida is set. Without a reading this check is skipped.
    if (Leitura && (*Leitura == tpsleiInicial ? TemEntrada : TemSaida))
        return QStringLiteral("A pesagem %1 já tem a leitura de %2, que não é substituída.")
            .arg(NumeroPesagem(Numero),
                 *Leitura == tpsleiInicial ? QStringLiteral("entrada") : QStringLiteral("saída"));
    return std::nullopt;
}

TSituacaoPesagem SituacaoPesagem(DbConnection& Conexao, qint64 Chave) {
    DbQuery Qry(&Conexao);
    // The query reads TIPO 0 as a single weighing, a reading row of TIPO 0 as the entry and one of
    // TIPO 1 as the exit.
    Qry.SQL = QStringList{
        QStringLiteral("SELECT psg.NUMERO, CASE WHEN psg.TIPO = 0 THEN 1 ELSE 0 END AS UNICA,"
                       " psg.ENTRADA_PESO IS NOT NULL OR EXISTS (SELECT 1 FROM PESAGEM_LEITURA lei"
                       "  WHERE lei.IDC_PESAGEM = psg.IDC_PESAGEM AND lei.TIPO = 0) AS ENTRADA,"
                       " psg.SAIDA_PESO IS NOT NULL OR EXISTS (SELECT 1 FROM PESAGEM_LEITURA lei"
                       "  WHERE lei.IDC_PESAGEM = psg.IDC_PESAGEM AND lei.TIPO = 1) AS SAIDA, ") +
        QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END AS CANCELADA")
            .arg(CondicaoCancelada(QStringLiteral("psg.IDC_PESAGEM"))) +
        QStringLiteral(" FROM PESAGEM psg WHERE psg.IDC_PESAGEM = ?;")};
    Qry.Params = {Chave};
    Qry.Open();
    TSituacaoPesagem Situacao;
    // No row: every field keeps its default, so Gravada is false and RecusaGravacao refuses
    // nothing.
    if (Qry.Eof()) return Situacao;
    Situacao.Gravada = true;
    Situacao.Numero = Qry.FieldByName(QStringLiteral("NUMERO")).AsLargeInt();
    Situacao.Unica = Qry.FieldByName(QStringLiteral("UNICA")).AsInteger() != 0;
    Situacao.TemEntrada = Qry.FieldByName(QStringLiteral("ENTRADA")).AsInteger() != 0;
    Situacao.TemSaida = Qry.FieldByName(QStringLiteral("SAIDA")).AsInteger() != 0;
    Situacao.Cancelada = Qry.FieldByName(QStringLiteral("CANCELADA")).AsInteger() != 0;
    return Situacao;
}
