/*
 * Reads weighings' voids from PESAGEM_CANCELAMENTO in three ways: one weighing's void by key, the
 * set of all voided keys for checks in memory, or an SQL condition that tests a key inside a
 * larger query.
 */
#include "PesagemCancelada.h"

#include "DbConnection.h"

std::optional<TCancelamento> CancelamentoDe(DbConnection& Conexao, qint64 IdcPesagem) {
    StatementPtr Consulta = Conexao.Prepare(QStringLiteral(
        "SELECT DATAHORA, IDC_USUARIO, MOTIVO FROM PESAGEM_CANCELAMENTO WHERE IDC_PESAGEM = ?"));
    Consulta->Bind(1, IdcPesagem, FieldKind::Integer);
    // No row means the weighing stands, so nothing is returned.
    if (!Consulta->Step()) return std::nullopt;
    TCancelamento Cancelamento;
    Cancelamento.DataHora = Consulta->Value(0, FieldKind::DateTime).toDateTime();
    // A null user reads as 0, the struct's default.
    Cancelamento.IdcUsuario = Consulta->IsNull(1) ? 0 : Consulta->Int64(1);
    Cancelamento.Motivo = Consulta->Text(2);
    return Cancelamento;
}

std::unordered_set<qint64> ChavesCanceladas(DbConnection& Conexao) {
    StatementPtr Consulta = Conexao.Prepare(QStringLiteral("SELECT IDC_PESAGEM FROM PESAGEM_CANCELAMENTO"));
    std::unordered_set<qint64> Chaves;
    while (Consulta->Step())
        Chaves.insert(Consulta->Int64(0));
    return Chaves;
}

// Chave goes into the text verbatim: "p.IDC_PESAGEM" gives "... WHERE can.IDC_PESAGEM =
// p.IDC_PESAGEM)".
QString CondicaoCancelada(const QString& Chave) {
    return QStringLiteral("EXISTS (SELECT 1 FROM PESAGEM_CANCELAMENTO can WHERE can.IDC_PESAGEM = %1)")
        .arg(Chave);
}
