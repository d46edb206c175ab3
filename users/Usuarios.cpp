#include "Usuarios.h"

#include "DbConnection.h"
#include "UnitDataLocal.h"
#include "uAux.h"

#include <QRegularExpression>

namespace {
// What changes to users are serialized under (DbConnection::SerializeTransaction), so that two
// administrators demoting each other at once cannot leave none.
constexpr qint64 ChaveUsuarios = 4100;

QString LoginValido(const QString& Login) {
    static const QRegularExpression Permitido(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    const QString Limpo = Login.trimmed();
    if (!Permitido.match(Limpo).hasMatch())
        throw EVtmError(
            QStringLiteral("Informe um log-in de 1 a 64 caracteres: letras sem acento, algarismos, "
                           "ponto, hífen ou sublinhado."));
    return Limpo;
}

void RecusaLoginRepetido(DbConnection& Conexao, qint64 IdcPessoa, const QString& Login) {
    StatementPtr Outro = Conexao.Prepare(QStringLiteral(
        "SELECT IDC_PESSOA FROM USUARIO_ACESSO WHERE upper(LOGIN_NOME) = upper(?) AND IDC_PESSOA <> ?"));
    Outro->Bind(1, Login, FieldKind::String);
    Outro->Bind(2, IdcPessoa, FieldKind::Integer);
    if (Outro->Step())
        throw EVtmError(QStringLiteral("Já há um usuário com o log-in \"%1\": escolha outro.").arg(Login));
}

// Checked after the change, in its transaction: a refusal rolls it back.
void RecusaSemAdministrador(DbConnection& Conexao) {
    StatementPtr Ativos = Conexao.Prepare(
        QStringLiteral("SELECT count(*) FROM USUARIO_ACESSO WHERE PERFIL = 'A' AND INATIVO = 0"));
    Ativos->Step();
    if (Ativos->Int64(0) == 0)
        throw EVtmError(QStringLiteral("Este é o último administrador ativo: dê o perfil de administrador a "
                                       "outro usuário ativo antes de mudar ou remover este."));
}

bool TemAcesso(DbConnection& Conexao, qint64 IdcPessoa) {
    StatementPtr Consulta =
        Conexao.Prepare(QStringLiteral("SELECT 1 FROM USUARIO_ACESSO WHERE IDC_PESSOA = ?"));
    Consulta->Bind(1, IdcPessoa, FieldKind::Integer);
    return Consulta->Step();
}
} // namespace

QString CodigoPerfil(TPerfil Perfil) {
    return Perfil == TPerfil::Administrador ? QStringLiteral("A") : QStringLiteral("O");
}

TPerfil PerfilDoCodigo(const QString& Codigo) {
    return Codigo.trimmed() == QLatin1String("A") ? TPerfil::Administrador : TPerfil::Operador;
}

QList<TUsuarioListado> ListaUsuarios(DbConnection& Conexao, const QDateTime& Agora) {
    StatementPtr Consulta = Conexao.Prepare(QStringLiteral(
        "SELECT ace.IDC_PESSOA, ace.LOGIN_NOME, pes.NOME, ace.PERFIL, ace.INATIVO, ace.BLOQUEADO_ATE"
        " FROM USUARIO_ACESSO ace LEFT JOIN PESSOA pes ON pes.IDC_PESSOA = ace.IDC_PESSOA"
        " ORDER BY upper(ace.LOGIN_NOME)"));
    QList<TUsuarioListado> Lista;
    while (Consulta->Step()) {
        TUsuarioListado Usuario;
        Usuario.IdcPessoa = Consulta->Int64(0);
        Usuario.Login = Consulta->Text(1);
        Usuario.Nome = Consulta->Text(2);
        Usuario.Perfil = PerfilDoCodigo(Consulta->Text(3));
        const QDateTime BloqueadoAte = Consulta->Value(5, FieldKind::DateTime).toDateTime();
        Usuario.Situacao = Consulta->Int64(4)                               ? TSituacaoUsuario::Inativo
                           : BloqueadoAte.isValid() && BloqueadoAte > Agora ? TSituacaoUsuario::Bloqueado
                                                                            : TSituacaoUsuario::Ativo;
        Lista << Usuario;
    }
    return Lista;
}

void GravaUsuario(DbConnection& Conexao, const TAlteracaoUsuario& Alteracao, const TLimitesSenha& Limites) {
    const QString Login = LoginValido(Alteracao.Login);
    if (Alteracao.Senha && Alteracao.Senha->isEmpty())
        throw EVtmError(QStringLiteral("Informe uma senha: uma senha vazia não protege o acesso."));
    // Hashed before the transaction: it takes a while, and nothing waits on it.
    const std::optional<QString> Hash =
        Alteracao.Senha ? std::optional(HashDaSenha(*Alteracao.Senha, Limites)) : std::nullopt;
    TransactionGuard Transacao(Conexao);
    Conexao.SerializeTransaction(ChaveUsuarios);
    RecusaLoginRepetido(Conexao, Alteracao.IdcPessoa, Login);
    const QString Sql =
        TemAcesso(Conexao, Alteracao.IdcPessoa)
            ? QStringLiteral("UPDATE USUARIO_ACESSO SET LOGIN_NOME = ?, PERFIL = ?, INATIVO = ?,"
                             " SENHA_HASH = COALESCE(?, SENHA_HASH) WHERE IDC_PESSOA = ?")
            : QStringLiteral(
                  "INSERT INTO USUARIO_ACESSO (LOGIN_NOME, PERFIL, INATIVO, SENHA_HASH, IDC_PESSOA)"
                  " VALUES (?, ?, ?, ?, ?)");
    StatementPtr Grava = Conexao.Prepare(Sql);
    Grava->Bind(1, Login, FieldKind::String);
    Grava->Bind(2, CodigoPerfil(Alteracao.Perfil), FieldKind::String);
    Grava->Bind(3, Alteracao.Inativo ? 1 : 0, FieldKind::Integer);
    Grava->Bind(4, Hash ? QVariant(*Hash) : QVariant(), FieldKind::String);
    Grava->Bind(5, Alteracao.IdcPessoa, FieldKind::Integer);
    Grava->StepToEnd();
    RecusaSemAdministrador(Conexao);
    Transacao.Commit();
}

void RemoveUsuario(DbConnection& Conexao, qint64 IdcPessoa) {
    TransactionGuard Transacao(Conexao);
    Conexao.SerializeTransaction(ChaveUsuarios);
    StatementPtr Remove = Conexao.Prepare(QStringLiteral("DELETE FROM USUARIO_ACESSO WHERE IDC_PESSOA = ?"));
    Remove->Bind(1, IdcPessoa, FieldKind::Integer);
    Remove->StepToEnd();
    RecusaSemAdministrador(Conexao);
    Transacao.Commit();
}

bool AlgumUsuarioComSenha(DbConnection& Conexao) {
    StatementPtr Consulta = Conexao.Prepare(
        QStringLiteral("SELECT 1 FROM USUARIO_ACESSO WHERE COALESCE(SENHA_HASH, '') <> '' LIMIT 1"));
    return Consulta->Step();
}
