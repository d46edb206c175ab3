/*
 * Reads the audit trail for the office: it turns a TFiltroAuditoria into a WHERE clause with `?`
 * marks and values bound in the same order, pages rows newest first by key, counts matching rows,
 * and lists users for the filter. Condicoes builds the filter's conditions. PaginaAuditoria adds
 * one more condition that acts as a page cursor. Both functions then bind the values through
 * TCondicoes::Vincula, so each Junta call must add its text and its value together to keep marks
 * and values aligned.
 */
#include "ConsultaAuditoria.h"

#include "DbConnection.h"

#include <utility>

namespace {
// The filter's conditions and their values, in the order of their marks.
struct TCondicoes {
    // Kept parallel with Valores: the n-th text's mark takes the n-th value.
    QStringList Textos;
    QList<std::pair<QVariant, FieldKind>> Valores;
    void Junta(const QString& Texto, const QVariant& Valor, FieldKind Tipo) {
        Textos << Texto;
        Valores.append({Valor, Tipo});
    }
    QString Where() const {
        return Textos.isEmpty() ? QString()
                                : QStringLiteral(" WHERE ") + Textos.join(QStringLiteral(" AND "));
    }
    void Vincula(DbStatement& Comando) const {
        // Bind positions count from 1, so three conditions bind marks 1, 2 and 3 in the order
        // Junta received them.
        for (int Indice = 0; Indice < Valores.size(); ++Indice)
            Comando.Bind(Indice + 1, Valores[Indice].first, Valores[Indice].second);
    }
};

TCondicoes Condicoes(const TFiltroAuditoria& Filtro) {
    TCondicoes C;
    if (Filtro.De.isValid())
        C.Junta(QStringLiteral("DATAHORA >= ?"), Filtro.De.startOfDay(), FieldKind::DateTime);
    // Ate is a whole day: the bound is the next midnight with a strict `<`, so with Ate on the
    // 10th a row at 23:59:59 that day counts, and anything from the 11th at 00:00 does not.
    if (Filtro.Ate.isValid())
        C.Junta(QStringLiteral("DATAHORA < ?"), Filtro.Ate.addDays(1).startOfDay(), FieldKind::DateTime);
    // A user key of 0 or less places no condition, so every user's rows are taken.
    if (Filtro.Usuario > 0) C.Junta(QStringLiteral("IDC_USUARIO = ?"), Filtro.Usuario, FieldKind::Integer);
    if (Filtro.Acao) C.Junta(QStringLiteral("ACAO = ?"), CodigoAcao(*Filtro.Acao), FieldKind::String);
    if (Filtro.NumeroPesagem)
        C.Junta(QStringLiteral("NUMERO_PESAGEM = ?"), *Filtro.NumeroPesagem, FieldKind::Integer);
    return C;
}
} // namespace

QStringList TitulosAuditoria() {
    return {QStringLiteral("Data/hora"),  QStringLiteral("Estação"), QStringLiteral("Usuário"),
            QStringLiteral("Ação"),       QStringLiteral("Tabela"),  QStringLiteral("Chave"),
            QStringLiteral("Pesagem nº"), QStringLiteral("Antes"),   QStringLiteral("Depois"),
            QStringLiteral("Motivo")};
}

QString NomeAcaoGravada(const QString& Codigo) {
    const std::optional<TAcaoAuditoria> Acao = AcaoDoCodigo(Codigo);
    return Acao ? NomeAcao(*Acao) : Codigo;
}

std::vector<TLinhaAuditoria> PaginaAuditoria(DbConnection& Conexao, const TFiltroAuditoria& Filtro,
                                             qint64 Apos, int Tamanho) {
    TCondicoes C = Condicoes(Filtro);
    // Added after the filter's conditions, so its value binds last. With the descending key order,
    // a page starts at the first key below the previous page's last one. Tamanho is formatted into
    // the text rather than bound.
    if (Apos > 0) C.Junta(QStringLiteral("IDC_AUDITORIA < ?"), Apos, FieldKind::Integer);
    StatementPtr Consulta = Conexao.Prepare(
        QStringLiteral("SELECT IDC_AUDITORIA, DATAHORA, ESTACAO, USUARIO_LOGIN, ACAO, TABELA, CHAVE,"
                       " NUMERO_PESAGEM, ANTES, DEPOIS, MOTIVO FROM AUDITORIA%1"
                       " ORDER BY IDC_AUDITORIA DESC LIMIT %2")
            .arg(C.Where())
            .arg(Tamanho));
    C.Vincula(*Consulta);
    std::vector<TLinhaAuditoria> Linhas;
    while (Consulta->Step()) {
        TLinhaAuditoria L;
        L.Idc = Consulta->Int64(0);
        L.DataHora = Consulta->Value(1, FieldKind::DateTime).toDateTime();
        L.Estacao = Consulta->Text(2);
        L.Usuario = Consulta->Text(3);
        L.Acao = Consulta->Text(4);
        L.Tabela = Consulta->Text(5);
        L.Chave = Consulta->Text(6);
        // A null weighing number leaves the optional empty rather than 0.
        if (!Consulta->IsNull(7)) L.NumeroPesagem = Consulta->Int64(7);
        L.Antes = Consulta->Text(8);
        L.Depois = Consulta->Text(9);
        L.Motivo = Consulta->Text(10);
        Linhas.push_back(std::move(L));
    }
    return Linhas;
}

qint64 ContaAuditoria(DbConnection& Conexao, const TFiltroAuditoria& Filtro) {
    const TCondicoes C = Condicoes(Filtro);
    StatementPtr Consulta = Conexao.Prepare(QStringLiteral("SELECT count(*) FROM AUDITORIA") + C.Where());
    C.Vincula(*Consulta);
    // count(*) always yields exactly one row, so a single Step reaches it.
    Consulta->Step();
    return Consulta->Int64(0);
}

std::vector<TUsuarioAuditoria> UsuariosAuditoria(DbConnection& Conexao) {
    StatementPtr Consulta = Conexao.Prepare(
        QStringLiteral("SELECT IDC_PESSOA, LOGIN_NOME FROM USUARIO_ACESSO ORDER BY upper(LOGIN_NOME)"));
    std::vector<TUsuarioAuditoria> Usuarios;
    while (Consulta->Step())
        Usuarios.push_back({Consulta->Int64(0), Consulta->Text(1)});
    return Usuarios;
}
