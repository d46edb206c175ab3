/*
 * Checks a void's reason and voids a weighing. CancelaPesagem checks the profile's permission and
 * the reason before it opens a transaction. It then reads the weighing under a row lock, refuses
 * one already voided, and gathers its number, weights and first plate into the trail's
 * before-image. The void row and the trail row are inserted and committed together.
 * RecusaMotivoCancelamento is the same reason check, open to a caller that wants to refuse a
 * reason before asking for the void.
 */
#include "CancelamentoPesagem.h"

#include "Auditoria.h"
#include "DbConnection.h"
#include "Permissoes.h"
#include "PesagemCancelada.h"
#include "uAux.h"

#include <QDateTime>
#include <QJsonObject>

namespace {
// A null column becomes a JSON null rather than 0, so the trail can tell a weight never taken from
// a weight of zero.
QJsonValue Numero(const DbStatement& Consulta, int Coluna) {
    return Consulta.IsNull(Coluna) ? QJsonValue() : QJsonValue(Consulta.Double(Coluna));
}
} // namespace

std::optional<QString> RecusaMotivoCancelamento(const QString& Motivo) {
    // Spaces at the ends are not counted. A reason of 12 characters with 3 leading spaces measures
    // 9 and is refused, being under 10.
    const int Tamanho = int(Motivo.trimmed().size());
    if (Tamanho < MotivoCancelamentoMinimo)
        return QStringLiteral("Escreva o motivo do cancelamento com pelo menos %1 caracteres: ele fica "
                              "registrado com a pesagem e sai no ticket.")
            .arg(MotivoCancelamentoMinimo);
    // The maximum is checked on the trimmed size as well, which is the text bound at MOTIVO. A
    // reason of 1025 trimmed characters is refused.
    if (Tamanho > MotivoCancelamentoMaximo)
        return QStringLiteral("O motivo do cancelamento passa de %1 caracteres: resuma-o.")
            .arg(MotivoCancelamentoMaximo);
    return std::nullopt;
}

void CancelaPesagem(DbConnection& Conexao, TPerfil Perfil, qint64 IdcPesagem, const QString& Motivo) {
    // Permission and reason are checked before the transaction guard exists, so a refusal leaves
    // no transaction opened.
    ExigePermissao(Perfil, TAcaoRestrita::CancelamentoPesagem);
    if (const std::optional<QString> Recusa = RecusaMotivoCancelamento(Motivo)) throw EVtmError(*Recusa);
    TransactionGuard Transacao(Conexao);
    // The weighing is kept from every other writer until its void is in: an exit another station is
    // saving is waited for, and the trail keeps the weights as they were when it was voided.
    StatementPtr Pesagem = Conexao.Prepare(
        QStringLiteral(
            "SELECT NUMERO, ENTRADA_PESO, SAIDA_PESO, PESO_LIQUIDO FROM PESAGEM WHERE IDC_PESAGEM = ?") +
        Conexao.Engine().RowLockClause());
    Pesagem->Bind(1, IdcPesagem, FieldKind::Integer);
    // No row for the key: the operator is told to refresh the list instead of getting a database
    // error.
    if (!Pesagem->Step())
        throw EVtmError(QStringLiteral("A pesagem escolhida não existe mais nesta base de dados. Atualize a "
                                       "lista e escolha a pesagem de novo."));
    const qint64 NumeroPesagem = Pesagem->Int64(0);
    // Read after the lock is taken, so a void that another station committed while this one waited
    // is seen here and refused.
    if (const std::optional<TCancelamento> Feito = CancelamentoDe(Conexao, IdcPesagem))
        throw EVtmError(QStringLiteral("A pesagem %1 já foi cancelada em %2, e um cancelamento não se repete "
                                       "nem se desfaz.")
                            .arg(::NumeroPesagem(NumeroPesagem),
                                 Feito->DataHora.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
    // Only the weighing's first vehicle row by key is read. With no row, or a null plate, PLACA
    // goes into the trail as null.
    StatementPtr Placa = Conexao.Prepare(QStringLiteral(
        "SELECT PLACA FROM PESAGEM_VEICULO WHERE IDC_PESAGEM = ? ORDER BY IDC_PESAGVEICULO LIMIT 1"));
    Placa->Bind(1, IdcPesagem, FieldKind::Integer);
    const QJsonValue PlacaLida =
        Placa->Step() && !Placa->IsNull(0) ? QJsonValue(Placa->Text(0)) : QJsonValue();
    const QJsonObject Antes{{QStringLiteral("NUMERO"), NumeroPesagem},
                            {QStringLiteral("ENTRADA_PESO"), Numero(*Pesagem, 1)},
                            {QStringLiteral("SAIDA_PESO"), Numero(*Pesagem, 2)},
                            {QStringLiteral("PESO_LIQUIDO"), Numero(*Pesagem, 3)},
                            {QStringLiteral("PLACA"), PlacaLida}};
    // The trimmed reason is what is stored and audited, the same text the length check measured.
    const QString Razao = Motivo.trimmed();

    StatementPtr Cancela = Conexao.Prepare(QStringLiteral(
        "INSERT INTO PESAGEM_CANCELAMENTO (IDC_PESAGEM, DATAHORA, IDC_USUARIO, MOTIVO) VALUES (?, ?, ?, ?)"));
    Cancela->Bind(1, IdcPesagem, FieldKind::Integer);
    Cancela->Bind(2, QDateTime::currentDateTime(), FieldKind::DateTime);
    // A connection whose Usuario is 0 or less stores a null IDC_USUARIO rather than that number.
    Cancela->Bind(3, Conexao.Usuario > 0 ? QVariant(Conexao.Usuario) : QVariant(), FieldKind::Integer);
    Cancela->Bind(4, Razao, FieldKind::String);
    Cancela->StepToEnd();
    // The trail row carries the before-image and an empty after-image, since nothing of the
    // weighing row itself changes.
    RegistraAuditoria(Conexao, {TAcaoAuditoria::PesagemCancelada,
                                QStringLiteral("PESAGEM"),
                                QString::number(IdcPesagem),
                                NumeroPesagem,
                                Antes,
                                {},
                                Razao});
    // Reached only when every step above succeeded, so the void and its trail row are committed
    // together.
    Transacao.Commit();
}
