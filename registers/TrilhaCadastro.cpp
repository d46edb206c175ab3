/*
 * Records in the audit trail a register's rows added, changed and deleted, limited to the columns
 * chosen at construction. The constructor keeps those fields in the definition's order and
 * prepares one SELECT, which Le reuses, reading each column with its field's type. Le is called
 * before a change, and its result is passed back as Antes. Incluido, Alterado and Excluido turn
 * values into JSON and write them through RegistraAuditoria, each with the Motivo given at
 * construction.
 */
#include "TrilhaCadastro.h"

#include "Auditoria.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {
// Inteiro and Decimal keep their kind; Texto falls through to String.
FieldKind Tipo(const TCampoCadastro& Campo) {
    switch (Campo.Tipo) {
    case TTipoCampo::Inteiro:
        return FieldKind::Integer;
    case TTipoCampo::Decimal:
        return FieldKind::Decimal;
    case TTipoCampo::Texto:
        break;
    }
    return FieldKind::String;
}

// The stored and the validated value compare as the trail writes them: 5 and 5.0 are the same.
QJsonValue Json(const QVariant& Valor) {
    // A null value becomes JSON null, which Incluido and Excluido leave out. In Alterado, two
    // nulls compare equal.
    return Valor.isNull() ? QJsonValue() : QJsonValue::fromVariant(Valor);
}
} // namespace

// Columns not in the definition are ignored, and the order follows the definition rather than
// Colunas. With none left, the key alone is selected so the statement stays valid, and Le returns
// an empty map for an existing row.
TTrilhaCadastro::TTrilhaCadastro(DbConnection& Conexao, const TCadastro& Cadastro, const QStringList& Colunas,
                                 QString Motivo)
    : FConexao(Conexao), FCadastro(Cadastro), FMotivo(std::move(Motivo)) {
    QStringList Nomes;
    for (const TCampoCadastro& Campo : Cadastro.Campos)
        if (Colunas.contains(Campo.Coluna)) {
            FCampos << &Campo;
            Nomes << Campo.Coluna;
        }
    FLe = Conexao.Prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1")
                              .arg(Nomes.isEmpty() ? Cadastro.NomeChave() : Nomes.join(QStringLiteral(", ")),
                                   Cadastro.NomeTabela(), Cadastro.NomeChave()));
}

// Values are read by position, in FCampos order, matching the SELECT's column list. Reset lets the
// prepared statement run again for the next key.
std::optional<TValoresCadastro> TTrilhaCadastro::Le(qint64 Chave) {
    FLe->Bind(1, Chave);
    if (!FLe->Step()) return std::nullopt;
    TValoresCadastro Valores;
    for (int Indice = 0; Indice < FCampos.size(); ++Indice)
        Valores.insert(FCampos[Indice]->Coluna, FLe->Value(Indice, Tipo(*FCampos[Indice])));
    FLe->Reset();
    return Valores;
}

// Only non-null values are written, under an empty "before".
void TTrilhaCadastro::Incluido(qint64 Chave, const TValoresCadastro& Valores) {
    QJsonObject Depois;
    for (const TCampoCadastro* Campo : FCampos)
        if (const QJsonValue Valor = Json(Valores.value(Campo->Coluna)); !Valor.isNull())
            Depois.insert(Campo->Coluna, Valor);
    RegistraAuditoria(FConexao, {TAcaoAuditoria::CadastroIncluido,
                                 FCadastro.NomeTabela(),
                                 QString::number(Chave),
                                 std::nullopt,
                                 {},
                                 Depois,
                                 FMotivo});
}

// Only columns present in Depois are compared, so a column the save did not touch is never
// reported. For example, Antes {NOME:"A", CEP:74000000} and Depois {NOME:"B"} give Eram {NOME:"A"}
// and Ficaram {NOME:"B"}.
void TTrilhaCadastro::Alterado(qint64 Chave, const TValoresCadastro& Antes, const TValoresCadastro& Depois) {
    QJsonObject Eram, Ficaram;
    for (const TCampoCadastro* Campo : FCampos) {
        if (!Depois.contains(Campo->Coluna)) continue;
        const QJsonValue Era = Json(Antes.value(Campo->Coluna)), Ficou = Json(Depois.value(Campo->Coluna));
        if (Era == Ficou) continue;
        Eram.insert(Campo->Coluna, Era);
        Ficaram.insert(Campo->Coluna, Ficou);
    }
    if (Ficaram.isEmpty()) return;
    RegistraAuditoria(FConexao, {TAcaoAuditoria::CadastroAlterado, FCadastro.NomeTabela(),
                                 QString::number(Chave), std::nullopt, Eram, Ficaram, FMotivo});
}

// The non-null stored values go into "before", with an empty "after".
void TTrilhaCadastro::Excluido(qint64 Chave, const TValoresCadastro& Antes) {
    QJsonObject Eram;
    for (const TCampoCadastro* Campo : FCampos)
        if (const QJsonValue Valor = Json(Antes.value(Campo->Coluna)); !Valor.isNull())
            Eram.insert(Campo->Coluna, Valor);
    RegistraAuditoria(FConexao, {TAcaoAuditoria::CadastroExcluido,
                                 FCadastro.NomeTabela(),
                                 QString::number(Chave),
                                 std::nullopt,
                                 Eram,
                                 {},
                                 FMotivo});
}
