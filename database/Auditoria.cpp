/*
 * Keeps one table pairing each audit action with its stored code and its display name, and answers
 * lookups both ways from it; the filter's list of actions follows the table's order.
 * RegistraAuditoria prepares an INSERT into AUDITORIA and binds eleven values: time, station, user
 * id, the user id again for the log-in subquery, action code, then table, key, weighing number,
 * the before and after JSON, and reason, each bound as NULL when empty.
 */
#include "Auditoria.h"

#include "DbConnection.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSysInfo>

namespace {
struct TDescricaoAcao {
    TAcaoAuditoria Acao;
    const char* Codigo;
    const char* Nome;
};

const TDescricaoAcao Descricoes[] = {
    {TAcaoAuditoria::PesagemEntrada, "PESAGEM_ENTRADA", "Pesagem de entrada"},
    {TAcaoAuditoria::PesagemSaida, "PESAGEM_SAIDA", "Pesagem de saída"},
    {TAcaoAuditoria::PesoDigitado, "PESO_DIGITADO", "Peso digitado"},
    {TAcaoAuditoria::PesagemCancelada, "PESAGEM_CANCELADA", "Pesagem cancelada"},
    {TAcaoAuditoria::TicketImpresso, "TICKET_IMPRESSO", "Ticket impresso"},
    {TAcaoAuditoria::TicketExportado, "TICKET_EXPORTADO", "Ticket exportado"},
    {TAcaoAuditoria::CadastroIncluido, "CADASTRO_INCLUIDO", "Cadastro incluído"},
    {TAcaoAuditoria::CadastroAlterado, "CADASTRO_ALTERADO", "Cadastro alterado"},
    {TAcaoAuditoria::CadastroExcluido, "CADASTRO_EXCLUIDO", "Cadastro excluído"},
    {TAcaoAuditoria::ConfiguracaoAlterada, "CONFIGURACAO_ALTERADA", "Configuração alterada"},
    {TAcaoAuditoria::UsuarioCriado, "USUARIO_CRIADO", "Usuário criado"},
    {TAcaoAuditoria::UsuarioAlterado, "USUARIO_ALTERADO", "Usuário alterado"},
    {TAcaoAuditoria::UsuarioRemovido, "USUARIO_REMOVIDO", "Acesso de usuário removido"},
    {TAcaoAuditoria::UsuarioBloqueado, "USUARIO_BLOQUEADO", "Usuário bloqueado"},
    {TAcaoAuditoria::UsuarioDesbloqueado, "USUARIO_DESBLOQUEADO", "Usuário desbloqueado"},
    {TAcaoAuditoria::SenhaRedefinida, "SENHA_REDEFINIDA", "Senha redefinida"},
    {TAcaoAuditoria::AcessoRecusado, "ACESSO_RECUSADO", "Acesso recusado"},
    {TAcaoAuditoria::CopiaFeita, "COPIA_FEITA", "Cópia de segurança"},
    {TAcaoAuditoria::CopiaRestaurada, "COPIA_RESTAURADA", "Cópia restaurada"},
};

// Searches the table linearly; an action missing from it falls back to the first entry, so its
// code and name would be those of PesagemEntrada.
const TDescricaoAcao& Descricao(TAcaoAuditoria Acao) {
    for (const TDescricaoAcao& Item : Descricoes)
        if (Item.Acao == Acao) return Item;
    return Descricoes[0];
}

// An empty object is stored as NULL rather than "{}"; any other object as compact JSON with no
// spaces.
QVariant Json(const QJsonObject& Valores) {
    if (Valores.isEmpty()) return {};
    return QString::fromUtf8(QJsonDocument(Valores).toJson(QJsonDocument::Compact));
}
} // namespace

const QList<TAcaoAuditoria>& AcoesAuditoria() {
    // Built once from the table on the first call; later calls return the same list.
    static const QList<TAcaoAuditoria> Acoes = [] {
        QList<TAcaoAuditoria> Lista;
        for (const TDescricaoAcao& Item : Descricoes)
            Lista << Item.Acao;
        return Lista;
    }();
    return Acoes;
}

QString CodigoAcao(TAcaoAuditoria Acao) { return QString::fromLatin1(Descricao(Acao).Codigo); }

QString NomeAcao(TAcaoAuditoria Acao) { return QString::fromUtf8(Descricao(Acao).Nome); }

// Compared case-sensitively against each code, so "pesagem_entrada" gives none.
std::optional<TAcaoAuditoria> AcaoDoCodigo(const QString& Codigo) {
    for (const TDescricaoAcao& Item : Descricoes)
        if (Codigo == QLatin1String(Item.Codigo)) return Item.Acao;
    return std::nullopt;
}

void RegistraAuditoria(DbConnection& Conexao, const TRegistroAuditoria& Registro) {
    StatementPtr Insere = Conexao.Prepare(QStringLiteral(
        "INSERT INTO AUDITORIA (DATAHORA, ESTACAO, IDC_USUARIO, USUARIO_LOGIN, ACAO, TABELA, CHAVE,"
        " NUMERO_PESAGEM, ANTES, DEPOIS, MOTIVO) VALUES (?, ?, ?,"
        " (SELECT LOGIN_NOME FROM USUARIO_ACESSO WHERE IDC_PESSOA = ?), ?, ?, ?, ?, ?, ?, ?)"));
    // A connection with no station name falls back to the computer's host name; either one is cut
    // to 64 characters when bound.
    const QString Estacao = Conexao.Station.isEmpty() ? QSysInfo::machineHostName() : Conexao.Station;
    // A user id of zero or below binds NULL to both user parameters, so the log-in subquery finds
    // no row and USUARIO_LOGIN is NULL too.
    const QVariant Usuario = Conexao.Usuario > 0 ? QVariant(Conexao.Usuario) : QVariant();
    auto Texto = [](const QString& Valor) { return Valor.isEmpty() ? QVariant() : QVariant(Valor); };
    Insere->Bind(1, QDateTime::currentDateTime(), FieldKind::DateTime);
    Insere->Bind(2, Estacao.left(64), FieldKind::String);
    Insere->Bind(3, Usuario, FieldKind::Integer);
    // Feeds the subquery, which copies the log-in name of this moment into the row.
    Insere->Bind(4, Usuario, FieldKind::Integer);
    Insere->Bind(5, CodigoAcao(Registro.Acao), FieldKind::String);
    Insere->Bind(6, Texto(Registro.Tabela), FieldKind::String);
    Insere->Bind(7, Texto(Registro.Chave), FieldKind::String);
    Insere->Bind(8, Registro.NumeroPesagem ? QVariant(*Registro.NumeroPesagem) : QVariant(),
                 FieldKind::Integer);
    Insere->Bind(9, Json(Registro.Antes), FieldKind::String);
    Insere->Bind(10, Json(Registro.Depois), FieldKind::String);
    Insere->Bind(11, Texto(Registro.Motivo), FieldKind::String);
    Insere->StepToEnd();
}
