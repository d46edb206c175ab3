#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class DbConnection;

// The keys of the station's settings. Other programs may read and write them too.
namespace ChaveConfig {
inline const QString BalancaModelo = QStringLiteral("balanca.modelo");
inline const QString BalancaPorta = QStringLiteral("balanca.porta");
inline const QString BalancaBaud = QStringLiteral("balanca.baud");
inline const QString BalancaDados = QStringLiteral("balanca.dados");
inline const QString BalancaParidade = QStringLiteral("balanca.paridade");
inline const QString BalancaParada = QStringLiteral("balanca.parada");
inline const QString BalancaControle = QStringLiteral("balanca.controle");
inline const QString BalancaMonitorar = QStringLiteral("balanca.monitorar");
inline const QString BalancaEstavelLeituras = QStringLiteral("balanca.estavel.leituras");
inline const QString BalancaEstavelTolerancia = QStringLiteral("balanca.estavel.tolerancia");
inline const QString BalancaEstavelMs = QStringLiteral("balanca.estavel.ms");
inline const QString BalancaEstavelTimeoutMs = QStringLiteral("balanca.estavel.timeout.ms");
inline const QString BalancaValidadeS = QStringLiteral("balanca.validade.s");
inline const QString BalancaPesoManual = QStringLiteral("balanca.peso_manual");
inline const QString BalancaSilencioS = QStringLiteral("balanca.silencio.s");
inline const QString BalancaLogMb = QStringLiteral("balanca.log.mb");
inline const QString BalancaLogArquivos = QStringLiteral("balanca.log.arquivos");
inline const QString TicketCabecalho = QStringLiteral("ticket.cabecalho");
inline const QString PesagemObrigatorios = QStringLiteral("pesagem.obrigatorios");
// Minutes without use after which the screen locks; 0 or missing: never.
inline const QString SessaoBloqueioMin = QStringLiteral("sessao.bloqueio.min");
} // namespace ChaveConfig

// The station's settings, kept in the database as key and value. A key that is missing, or a file
// without the table, means the setting's default, which is decided by whoever reads it.
//
// Estacao names the station on a server several stations share: there the scale's settings
// (balanca.*) are each station's own (CONFIGURACAO_ESTACAO, under its name, a station seen for
// the first time starting from the defaults) and the others are shared (CONFIGURACAO). Empty, as
// for the station's own file, every setting is in CONFIGURACAO.
class TConfiguracao {
public:
    // The settings of the station the connection speaks for (DbConnection::Station).
    explicit TConfiguracao(DbConnection& Conexao);
    TConfiguracao(DbConnection& Conexao, const QString& Estacao) : FConexao(Conexao), FEstacao(Estacao) {}

    // The stored value; nothing when the key is not stored.
    std::optional<QString> Le(const QString& Chave) const;
    QString Valor(const QString& Chave, const QString& Padrao) const { return Le(Chave).value_or(Padrao); }

    // Stores all the values or none of them, in the caller's transaction when one is open; an empty
    // optional removes the key, so that the setting goes back to its default.
    using Valores = QList<std::pair<QString, std::optional<QString>>>;
    void Grava(const Valores& Novos);

private:
    // Whether the key is kept under the station's name.
    bool DaEstacao(const QString& Chave) const;
    // Whether the table of the station's (Estacao) or the shared settings is there, asked once.
    bool TemTabela(bool Estacao) const;

    DbConnection& FConexao;
    QString FEstacao;
    mutable std::optional<bool> FTemTabela[2];
};
