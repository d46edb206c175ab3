#include "Configuracao.h"

#include "Auditoria.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "LocalSchema.h"

TConfiguracao::TConfiguracao(DbConnection& Conexao) : TConfiguracao(Conexao, Conexao.Station) {}

namespace {
const QString TabelaComum = QStringLiteral("CONFIGURACAO");
const QString TabelaEstacao = QStringLiteral("CONFIGURACAO_ESTACAO");

// A secret a setting may one day hold never reaches the trail, only that it changed.
QJsonValue NaTrilha(const QString& Chave, const QString& Valor) {
    const bool Segredo = Chave.contains(QLatin1String("senha")) || Chave.contains(QLatin1String("segredo"));
    return Segredo ? QStringLiteral("(oculto)") : Valor;
}
} // namespace

bool TConfiguracao::DaEstacao(const QString& Chave) const {
    return !FEstacao.isEmpty() && Chave.startsWith(QLatin1String("balanca."));
}

bool TConfiguracao::TemTabela(bool Estacao) const {
    std::optional<bool>& Tem = FTemTabela[Estacao];
    if (!Tem) Tem = FConexao.HasTable(Estacao ? TabelaEstacao : TabelaComum);
    return *Tem;
}

std::optional<QString> TConfiguracao::Le(const QString& Chave) const {
    const bool Estacao = DaEstacao(Chave);
    // A file made before the settings existed, opened by a tool that does not create the table.
    if (!TemTabela(Estacao)) return std::nullopt;
    DbQuery Qry(&FConexao);
    if (Estacao) {
        Qry.SQL = QStringList{
            QStringLiteral("SELECT VALOR FROM CONFIGURACAO_ESTACAO WHERE ESTACAO = ?1 AND CHAVE = ?2")};
        Qry.Params = {FEstacao, Chave};
    } else {
        Qry.SQL = QStringList{QStringLiteral("SELECT VALOR FROM CONFIGURACAO WHERE CHAVE = ?1")};
        Qry.Params = {Chave};
    }
    Qry.Open();
    if (Qry.Eof()) return std::nullopt;
    return Qry.FieldByName(QStringLiteral("VALOR")).AsString();
}

void TConfiguracao::Grava(const Valores& Novos) {
    // Stored with whatever the caller stores in the same transaction, when it opened one.
    std::optional<TransactionGuard> Transacao;
    if (!FConexao.InTransaction()) Transacao.emplace(FConexao);
    // Only a file can lack it: the server's schema has it, and its stations may not create tables.
    if (!TemTabela(false)) {
        FConexao.ExecSQL(LocalSettingsStatement());
        FTemTabela[false].reset(); // asked again: the transaction that made it may yet roll back
    }
    for (const auto& [Chave, Valor] : Novos) {
        const std::optional<QString> Antigo = Le(Chave);
        if (Antigo == Valor) continue;
        DbQuery Qry(&FConexao);
        const bool Estacao = DaEstacao(Chave);
        if (Valor && Estacao) {
            Qry.SQL = QStringList{
                QStringLiteral("INSERT INTO CONFIGURACAO_ESTACAO (ESTACAO, CHAVE, VALOR) VALUES (?1, ?2, ?3)"
                               " ON CONFLICT (ESTACAO, CHAVE) DO UPDATE SET VALOR = excluded.VALOR")};
            Qry.Params = {FEstacao, Chave, *Valor};
        } else if (Valor) {
            Qry.SQL =
                QStringList{QStringLiteral("INSERT INTO CONFIGURACAO (CHAVE, VALOR) VALUES (?1, ?2)"
                                           " ON CONFLICT (CHAVE) DO UPDATE SET VALOR = excluded.VALOR")};
            Qry.Params = {Chave, *Valor};
        } else if (Estacao) {
            Qry.SQL = QStringList{
                QStringLiteral("DELETE FROM CONFIGURACAO_ESTACAO WHERE ESTACAO = ?1 AND CHAVE = ?2")};
            Qry.Params = {FEstacao, Chave};
        } else {
            Qry.SQL = QStringList{QStringLiteral("DELETE FROM CONFIGURACAO WHERE CHAVE = ?1")};
            Qry.Params = {Chave};
        }
        Qry.Open();
        // A key removed goes back to its default: its row says so by having no value after.
        TRegistroAuditoria Registro{TAcaoAuditoria::ConfiguracaoAlterada,
                                    Estacao ? TabelaEstacao : TabelaComum, Chave};
        if (Antigo) Registro.Antes.insert(Chave, NaTrilha(Chave, *Antigo));
        if (Valor) Registro.Depois.insert(Chave, NaTrilha(Chave, *Valor));
        RegistraAuditoria(FConexao, Registro);
    }
    if (Transacao) Transacao->Commit();
}
