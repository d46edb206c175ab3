/*
 * Reads, saves, deletes and inactivates one row of a register, found by its key, building each
 * statement from the register's definition: its table, key column, fields, natural key and, for
 * drivers, the role table (Papel). Grava validates the texts before it opens a transaction, then
 * checks the natural key against the other rows through TProcuraCadastro and writes through
 * TGravacaoCadastro. Exclui reads the row's stored values through TTrilhaCadastro before deleting,
 * so that the trail can record what was removed. Each writing method holds a TransactionGuard and
 * commits only as its last step, after every check has passed.
 */
#include "OperacoesCadastro.h"

#include "GravacaoCadastro.h"
#include "ProcuraCadastro.h"
#include "TrilhaCadastro.h"

#include "Auditoria.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "uAux.h"

TOperacoesCadastro::TOperacoesCadastro(DbConnection& Conexao, TTipoCadastro Tipo)
    : FConexao(Conexao), FCadastro(Cadastro(Tipo)) {}

// Selects every field's column by key and turns each value into text with TextoDoValor, the same
// conversion the list uses, so the window shows a value as the list does.
TTextosCadastro TOperacoesCadastro::Le(qint64 Chave) {
    QStringList Colunas;
    for (const TCampoCadastro& Campo : FCadastro.Campos)
        Colunas << Campo.Coluna;
    DbQuery Consulta(&FConexao);
    Consulta.SQL = QStringList{
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(Colunas.join(QStringLiteral(", ")), FCadastro.NomeTabela(), FCadastro.NomeChave())};
    Consulta.Params = {Chave};
    Consulta.Open();
    // An unknown key is refused with CadastroNaoEncontrado's sentence, never answered with empty
    // texts.
    if (Consulta.Eof()) throw EVtmError(CadastroNaoEncontrado(FCadastro, Chave));
    TTextosCadastro Textos;
    for (const TCampoCadastro& Campo : FCadastro.Campos)
        Textos.insert(Campo.Coluna, TextoDoValor(Campo, Consulta.FieldByName(Campo.Coluna).AsVariant()));
    return Textos;
}

// ValidaCadastro looks only at the columns present in Textos, so an update keeps every column it
// is not sent.
qint64 TOperacoesCadastro::Grava(qint64 Chave, const TTextosCadastro& Textos) {
    const TValidacao Validacao = ValidaCadastro(FCadastro, Textos);
    QStringList Erros = Validacao.Erros;
    // A new row has no stored values to fall back on, so mandatory fields missing from Textos are
    // refused too, each with its own "obrigatório" sentence.
    if (Chave == 0) Erros << FaltamObrigatorios(FCadastro, Textos);
    // All the sentences are raised together, one per line, before any transaction is opened.
    if (!Erros.isEmpty()) throw EVtmError(Erros.join(QLatin1Char('\n')));

    TransactionGuard Transacao(FConexao);
    const QString Natural = QLatin1String(FCadastro.ColunaNatural);
    // The natural key is checked only when it was sent; an update that leaves it out keeps the
    // stored value unchecked.
    if (Validacao.Valores.contains(Natural)) {
        const QVariant Valor = Validacao.Valores.value(Natural);
        const std::optional<TLinhaCadastro> Existente = TProcuraCadastro(FConexao, FCadastro).Procura(Valor);
        // Finding the row itself is no duplicate. A new row has Chave 0, so any row found with a
        // nonzero key refuses it.
        if (Existente && Existente->Chave != Chave)
            throw EVtmError(QString::fromUtf8(FCadastro.Duplicado)
                                .arg(Valor.toString(), QString::number(Existente->Chave), Existente->Nome));
    }
    TGravacaoCadastro Gravacao(FConexao, FCadastro, Validacao.Valores.keys());
    // Insere's key replaces the 0, so the caller gets the new row's key.
    if (Chave == 0)
        Chave = Gravacao.Insere(Validacao.Valores);
    else
        Gravacao.Atualiza(Chave, Validacao.Valores);
    Transacao.Commit();
    return Chave;
}

// Builds one SELECT per table and column that can name the row and joins them with UNION. UNION
// drops repeated IDC_PESAGEM values before counting, and every part binds the same ?1. For
// example, parts returning {7}, {7, 9} and {} count 2.
int TOperacoesCadastro::Pesagens(qint64 Chave) {
    QStringList Partes;
    for (const TUsoCadastro& Uso : FCadastro.Usos)
        Partes << QStringLiteral("SELECT IDC_PESAGEM FROM %1 WHERE %2 = ?1")
                      .arg(QLatin1String(Uso.Tabela), QLatin1String(Uso.Coluna));
    DbQuery Consulta(&FConexao);
    // A weighing naming the row in two snapshots counts once.
    Consulta.SQL = QStringList{
        QStringLiteral("SELECT count(*) FROM (%1) u").arg(Partes.join(QStringLiteral(" UNION ")))};
    Consulta.Params = {Chave};
    Consulta.Open();
    return Consulta.Fields(0).AsInteger();
}

// Returns an empty string when no weighing names the row. Otherwise the name comes from Le, which
// throws for an unknown key. Usos 1 reads "1 pesagem" and Usos 3 reads "3 pesagens". Drivers get a
// further sentence suggesting inactivation.
QString TOperacoesCadastro::RecusaExclusao(qint64 Chave) {
    const int Usos = Pesagens(Chave);
    if (!Usos) return {};
    return QStringLiteral("%1 %2 é usado em %3 e não pode ser excluído.%4")
        .arg(QString::fromUtf8(FCadastro.Singular), Le(Chave).value(QLatin1String(FCadastro.ColunaNome)),
             Usos == 1 ? QStringLiteral("1 pesagem") : QStringLiteral("%1 pesagens").arg(Usos),
             FCadastro.Papel ? QStringLiteral(" Para que não seja mais oferecido na pesagem, inative-o.")
                             : QString());
}

void TOperacoesCadastro::Exclui(qint64 Chave) {
    TransactionGuard Transacao(FConexao);
    QStringList Colunas;
    for (const TCampoCadastro& Campo : FCadastro.Campos)
        Colunas << Campo.Coluna;
    TTrilhaCadastro Trilha(FConexao, FCadastro, Colunas);
    // The values must be read before the DELETE, since afterwards nothing would be left for
    // Excluido to record.
    const std::optional<TValoresCadastro> Antes = Trilha.Le(Chave);
    if (!Antes) throw EVtmError(CadastroNaoEncontrado(FCadastro, Chave));
    // Counted inside the transaction, just before the delete.
    if (const QString Recusa = RecusaExclusao(Chave); !Recusa.isEmpty()) throw EVtmError(Recusa);
    const QString Tabela = FCadastro.NomeTabela(), ColunaChave = FCadastro.NomeChave();
    DbQuery Comando(&FConexao);
    Comando.Params = {Chave};
    // The role's row is deleted by its own statement. Close is needed before Comando is reused for
    // the second statement.
    if (FCadastro.Papel) {
        Comando.SQL = QStringList{
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(QLatin1String(FCadastro.Papel), ColunaChave)};
        Comando.Open();
        Comando.Close();
    }
    // A driver who is also the company or a user of the program stays a person.
    Comando.SQL = QStringList{
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(Tabela, ColunaChave) +
        (FCadastro.Papel
             ? QStringLiteral(" AND %1 <> 1"
                              " AND NOT EXISTS (SELECT 1 FROM PESSOA_EMPRESA WHERE IDC_PESSOA = ?1)"
                              " AND NOT EXISTS (SELECT 1 FROM PESSOA_USUARIO WHERE IDC_PESSOA = ?1)")
                   .arg(ColunaChave)
             : QString())};
    // For drivers, the person row is left in place when its key is 1 or it appears in
    // PESSOA_EMPRESA or PESSOA_USUARIO; then only the role row goes.
    Comando.Open();
    // Written in the same transaction, so the deletion and its trail row commit together.
    Trilha.Excluido(Chave, *Antes);
    Transacao.Commit();
}

// Reads the previous INATIVO first, because the trail records a change only when the flag actually
// flips. With Era true and Inativo true, the UPDATE still runs but no trail row is written.
void TOperacoesCadastro::Inativa(qint64 Chave, bool Inativo) {
    if (!FCadastro.Papel) throw EVtmError(QStringLiteral("Só motoristas podem ser inativados."));
    TransactionGuard Transacao(FConexao);
    DbQuery Comando(&FConexao);
    Comando.SQL = QStringList{QStringLiteral("SELECT INATIVO FROM %1 WHERE %2 = ?1")
                                  .arg(QLatin1String(FCadastro.Papel), FCadastro.NomeChave())};
    Comando.Params = {Chave};
    Comando.Open();
    if (Comando.Eof()) throw EVtmError(CadastroNaoEncontrado(FCadastro, Chave));
    // Any nonzero INATIVO counts as inactive.
    const bool Era = Comando.Fields(0).AsInteger() != 0;
    Comando.Close();
    Comando.SQL = QStringList{QStringLiteral("UPDATE %1 SET INATIVO = ?1 WHERE %2 = ?2")
                                  .arg(QLatin1String(FCadastro.Papel), FCadastro.NomeChave())};
    Comando.Params = {int(Inativo), Chave};
    Comando.Open();
    // A row gone between the SELECT and the UPDATE is refused like an unknown key.
    if (FConexao.RowsChanged() == 0) throw EVtmError(CadastroNaoEncontrado(FCadastro, Chave));
    if (Era != Inativo)
        RegistraAuditoria(FConexao, {TAcaoAuditoria::CadastroAlterado, QLatin1String(FCadastro.Papel),
                                     QString::number(Chave), std::nullopt, QJsonObject{{"INATIVO", int(Era)}},
                                     QJsonObject{{"INATIVO", int(Inativo)}}, QString()});
    Transacao.Commit();
}
