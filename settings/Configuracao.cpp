#include "Configuracao.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "LocalSchema.h"

bool TConfiguracao::TemTabela() const {
    DbQuery Qry(&FConexao);
    Qry.SQL = QStringList{
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'CONFIGURACAO';")};
    Qry.Open();
    return !Qry.Eof();
}

std::optional<QString> TConfiguracao::Le(const QString& Chave) const {
    // A file made before the settings existed, opened by a tool that does not create the table.
    if (!TemTabela()) return std::nullopt;
    DbQuery Qry(&FConexao);
    Qry.SQL = QStringList{QStringLiteral("SELECT VALOR FROM CONFIGURACAO WHERE CHAVE = ?;")};
    Qry.Params = {Chave};
    Qry.Open();
    if (Qry.Eof()) return std::nullopt;
    return Qry.FieldByName(QStringLiteral("VALOR")).AsString();
}

void TConfiguracao::Grava(const Valores& Novos) {
    // Stored with whatever the caller stores in the same transaction, when it opened one.
    std::optional<TransactionGuard> Transacao;
    if (!FConexao.InTransaction()) Transacao.emplace(FConexao);
    FConexao.ExecSQL(LocalSettingsStatement());
    for (const auto& [Chave, Valor] : Novos) {
        DbQuery Qry(&FConexao);
        if (Valor) {
            Qry.SQL = QStringList{
                QStringLiteral("INSERT OR REPLACE INTO CONFIGURACAO (CHAVE, VALOR) VALUES (?, ?);")};
            Qry.Params = {Chave, *Valor};
        } else {
            Qry.SQL = QStringList{QStringLiteral("DELETE FROM CONFIGURACAO WHERE CHAVE = ?;")};
            Qry.Params = {Chave};
        }
        Qry.Open();
    }
    if (Transacao) Transacao->Commit();
}
