#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class DbConnection;

// What a row of the trail says was done. The stored code (CodigoAcao) never changes once written;
// the name (NomeAcao) is what the office reads.
enum class TAcaoAuditoria {
    PesagemEntrada,
    PesagemSaida,
    PesoDigitado,
    PesagemCancelada,
    TicketImpresso,
    TicketExportado,
    CadastroIncluido,
    CadastroAlterado,
    CadastroExcluido,
    ConfiguracaoAlterada,
    UsuarioCriado,
    UsuarioAlterado,
    UsuarioRemovido,
    UsuarioBloqueado,
    UsuarioDesbloqueado,
    SenhaRedefinida,
    AcessoRecusado,
    CopiaFeita,
    CopiaRestaurada,
};

// Every action, in the order the trail's filter offers them.
const QList<TAcaoAuditoria>& AcoesAuditoria();
QString CodigoAcao(TAcaoAuditoria Acao);
QString NomeAcao(TAcaoAuditoria Acao);
// The action of a stored code; none for a code this program does not know.
std::optional<TAcaoAuditoria> AcaoDoCodigo(const QString& Codigo);

// One action to record. Antes and Depois hold the values it changed as they were and became (empty
// when there were none); never a password or its hash.
struct TRegistroAuditoria {
    TAcaoAuditoria Acao = TAcaoAuditoria::PesagemEntrada;
    QString Tabela;
    QString Chave;
    std::optional<qint64> NumeroPesagem;
    QJsonObject Antes, Depois;
    QString Motivo;
};

// Adds the row, dated now, naming the connection's station (the computer's name on the file) and
// the user acting through it (DbConnection::Usuario, with their log-in of the moment). Runs in the
// caller's transaction when one is open, so that the action and its row are kept or lost together.
// Raises on a database error.
void RegistraAuditoria(DbConnection& Conexao, const TRegistroAuditoria& Registro);
