/*
 * Keeps the users' access rows: listing them, creating, changing and removing access, and giving a
 * provisional password. A change first goes through ProtegeSenha, which validates log-in and name
 * and turns the plain password into a hash; GravaUsuario then writes it under the ChaveUsuarios
 * serialization, checks that an active administrator remains and records the before and after
 * values in the trail. RemoveUsuario follows the same order. Profiles are stored as the one-letter
 * codes that CodigoPerfil and PerfilDoCodigo translate.
 */
#include "Usuarios.h"

#include "Auditoria.h"
#include "DbConnection.h"
#include "UnitDataLocal.h"
#include "uAux.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {
// What changes to users are serialized under (DbConnection::SerializeTransaction), so that two
// administrators demoting each other at once cannot leave none.
constexpr qint64 ChaveUsuarios = 4100;

// Trims first, then requires 1 to 64 of the allowed characters: " ana.silva " passes as
// "ana.silva", while "joão" is refused for its accented letter.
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
    // Case-insensitive like sign-in, so "Ana" is refused while another person has "ANA"; the
    // person's own row is excluded, so keeping one's log-in passes.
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

// What the trail keeps of a user's access; a password only as the fact that it changed.
struct TAcessoAtual {
    QString Login;
    TPerfil Perfil = TPerfil::Operador;
    bool Inativo = false;
    QString Nome;
};

// Empty when the person has no access row, which GravaUsuario takes as a new access.
std::optional<TAcessoAtual> AcessoAtual(DbConnection& Conexao, qint64 IdcPessoa) {
    StatementPtr Consulta = Conexao.Prepare(
        QStringLiteral("SELECT ace.LOGIN_NOME, ace.PERFIL, ace.INATIVO, pes.NOME FROM USUARIO_ACESSO ace"
                       " LEFT JOIN PESSOA pes ON pes.IDC_PESSOA = ace.IDC_PESSOA WHERE ace.IDC_PESSOA = ?"));
    Consulta->Bind(1, IdcPessoa, FieldKind::Integer);
    if (!Consulta->Step()) return std::nullopt;
    return TAcessoAtual{Consulta->Text(0), PerfilDoCodigo(Consulta->Text(1)), Consulta->Int64(2) != 0,
                        Consulta->Text(3)};
}

QJsonObject ValoresNoRegistro(const TAcessoAtual& Acesso) {
    // The same keys before and after, so GravaUsuario can compare the two objects to see whether
    // anything changed.
    return QJsonObject{{QStringLiteral("login"), Acesso.Login},
                       {QStringLiteral("perfil"), Acesso.Perfil == TPerfil::Administrador
                                                      ? QStringLiteral("Administrador")
                                                      : QStringLiteral("Operador")},
                       {QStringLiteral("inativo"), Acesso.Inativo},
                       {QStringLiteral("nome"), Acesso.Nome}};
}

void RegistraMudanca(DbConnection& Conexao, TAcaoAuditoria Acao, qint64 IdcPessoa, const QJsonObject& Antes,
                     const QJsonObject& Depois, const QString& Motivo = QString()) {
    RegistraAuditoria(Conexao, {Acao, QStringLiteral("USUARIO_ACESSO"), QString::number(IdcPessoa),
                                std::nullopt, Antes, Depois, Motivo});
}

QString NomeValido(const QString& Nome) {
    const QString Limpo = Nome.trimmed();
    // The length is QString::size, in UTF-16 units, after trimming.
    if (Limpo.isEmpty() || Limpo.size() > 64)
        throw EVtmError(QStringLiteral("Informe o nome do usuário, de 1 a 64 caracteres."));
    return Limpo;
}

// A new person with the user's role; its key.
qint64 NovaPessoaUsuario(DbConnection& Conexao, const QString& Nome) {
    StatementPtr Pessoa = Conexao.Prepare(QStringLiteral("INSERT INTO PESSOA (NOME) VALUES (?)"));
    Pessoa->Bind(1, Nome, FieldKind::String);
    Pessoa->StepToEnd();
    const qint64 Idc = Conexao.GetLastAutoGenValue();
    StatementPtr Papel =
        Conexao.Prepare(QStringLiteral("INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (?)"));
    Papel->Bind(1, Idc, FieldKind::Integer);
    Papel->StepToEnd();
    return Idc;
}

void Renomeia(DbConnection& Conexao, qint64 IdcPessoa, const QString& Nome) {
    // Person 1's name is refused here, as its message says.
    if (IdcPessoa == 1)
        throw EVtmError(
            QStringLiteral("O nome deste usuário é o da empresa: altere-o em \"Dados da empresa\"."));
    StatementPtr Pessoa = Conexao.Prepare(QStringLiteral("UPDATE PESSOA SET NOME = ? WHERE IDC_PESSOA = ?"));
    Pessoa->Bind(1, Nome, FieldKind::String);
    Pessoa->Bind(2, IdcPessoa, FieldKind::Integer);
    Pessoa->StepToEnd();
}
} // namespace

QString CodigoPerfil(TPerfil Perfil) {
    return Perfil == TPerfil::Administrador ? QStringLiteral("A") : QStringLiteral("O");
}

TPerfil PerfilDoCodigo(const QString& Codigo) {
    // Anything other than "A" after trimming, empty included, reads as operator.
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
        // Inactive wins over a lock, and a lock counts only while its end is after Agora: an
        // inactive user locked until tomorrow lists as inativo, an active one whose lock ended an
        // hour ago as ativo.
        Usuario.Situacao = Consulta->Int64(4)                               ? TSituacaoUsuario::Inativo
                           : BloqueadoAte.isValid() && BloqueadoAte > Agora ? TSituacaoUsuario::Bloqueado
                                                                            : TSituacaoUsuario::Ativo;
        Lista << Usuario;
    }
    return Lista;
}

QList<TPessoaSemAcesso> ListaPessoasSemAcesso(DbConnection& Conexao) {
    // Persons with the user role and no access row, ordered by name and then key so equal names
    // keep a stable order.
    StatementPtr Consulta = Conexao.Prepare(QStringLiteral(
        "SELECT usu.IDC_PESSOA, pes.NOME FROM PESSOA_USUARIO usu JOIN PESSOA pes ON pes.IDC_PESSOA ="
        " usu.IDC_PESSOA WHERE NOT EXISTS (SELECT 1 FROM USUARIO_ACESSO ace WHERE ace.IDC_PESSOA ="
        " usu.IDC_PESSOA) ORDER BY pes.NOME, usu.IDC_PESSOA"));
    QList<TPessoaSemAcesso> Lista;
    while (Consulta->Step())
        Lista << TPessoaSemAcesso{Consulta->Int64(0), Consulta->Text(1)};
    return Lista;
}

TAlteracaoProtegida ProtegeSenha(const TAlteracaoUsuario& Alteracao, const TLimitesSenha& Limites) {
    TAlteracaoProtegida Protegida{Alteracao, std::nullopt};
    // The copy drops the plain password at once; only the hash goes on to GravaUsuario.
    Protegida.Alteracao.Senha.reset();
    Protegida.Alteracao.Login = LoginValido(Alteracao.Login);
    if (Alteracao.Nome) Protegida.Alteracao.Nome = NomeValido(*Alteracao.Nome);
    // A new user (IdcPessoa 0 or less) needs a name to create its person; an existing one may omit
    // Nome to keep it.
    if (Alteracao.IdcPessoa <= 0 && !Alteracao.Nome)
        throw EVtmError(QStringLiteral("Informe o nome do usuário, de 1 a 64 caracteres."));
    // No Senha keeps the stored hash; an empty one is refused.
    if (Alteracao.Senha) {
        if (Alteracao.Senha->isEmpty())
            throw EVtmError(QStringLiteral("Informe uma senha: uma senha vazia não protege o acesso."));
        Protegida.Hash = HashDaSenha(*Alteracao.Senha, Limites);
    }
    return Protegida;
}

qint64 GravaUsuario(DbConnection& Conexao, const TAlteracaoProtegida& Protegida) {
    const TAlteracaoUsuario& Alteracao = Protegida.Alteracao;
    TransactionGuard Transacao(Conexao);
    // Serialized so that two concurrent changes cannot each still see another administrator and
    // both succeed.
    Conexao.SerializeTransaction(ChaveUsuarios);
    const qint64 IdcPessoa =
        Alteracao.IdcPessoa > 0 ? Alteracao.IdcPessoa : NovaPessoaUsuario(Conexao, *Alteracao.Nome);
    RecusaLoginRepetido(Conexao, IdcPessoa, Alteracao.Login);
    const std::optional<TAcessoAtual> Antes = AcessoAtual(Conexao, IdcPessoa);
    if (Alteracao.Nome && Alteracao.IdcPessoa > 0) Renomeia(Conexao, IdcPessoa, *Alteracao.Nome);
    // In the update a null hash keeps the stored one through COALESCE; in the insert it stores no
    // password.
    const QString Sql =
        Antes ? QStringLiteral("UPDATE USUARIO_ACESSO SET LOGIN_NOME = ?, PERFIL = ?, INATIVO = ?,"
                               " SENHA_HASH = COALESCE(?, SENHA_HASH) WHERE IDC_PESSOA = ?")
              : QStringLiteral(
                    "INSERT INTO USUARIO_ACESSO (LOGIN_NOME, PERFIL, INATIVO, SENHA_HASH, IDC_PESSOA)"
                    " VALUES (?, ?, ?, ?, ?)");
    StatementPtr Grava = Conexao.Prepare(Sql);
    Grava->Bind(1, Alteracao.Login, FieldKind::String);
    Grava->Bind(2, CodigoPerfil(Alteracao.Perfil), FieldKind::String);
    Grava->Bind(3, Alteracao.Inativo ? 1 : 0, FieldKind::Integer);
    Grava->Bind(4, Protegida.Hash ? QVariant(*Protegida.Hash) : QVariant(), FieldKind::String);
    Grava->Bind(5, IdcPessoa, FieldKind::Integer);
    Grava->StepToEnd();
    // Runs after the write so it sees the result: demoting the only active administrator throws
    // here and Commit is never reached.
    RecusaSemAdministrador(Conexao);

    QJsonObject Depois = ValoresNoRegistro(*AcessoAtual(Conexao, IdcPessoa));
    const QJsonObject ValoresAntes = Antes ? ValoresNoRegistro(*Antes) : QJsonObject();
    // Added after the read because ValoresNoRegistro holds no password, so a change of password
    // alone still differs from the before values and is recorded.
    if (Protegida.Hash) Depois.insert(QStringLiteral("senha alterada"), true);
    // An unchanged access writes no trail row.
    if (Depois != ValoresAntes)
        RegistraMudanca(Conexao, Antes ? TAcaoAuditoria::UsuarioAlterado : TAcaoAuditoria::UsuarioCriado,
                        IdcPessoa, ValoresAntes, Depois);
    Transacao.Commit();
    return IdcPessoa;
}

qint64 GravaUsuario(DbConnection& Conexao, const TAlteracaoUsuario& Alteracao, const TLimitesSenha& Limites) {
    return GravaUsuario(Conexao, ProtegeSenha(Alteracao, Limites));
}

// Only the access row is deleted; the person and its PESSOA_USUARIO row stay, so it shows again in
// ListaPessoasSemAcesso.
void RemoveUsuario(DbConnection& Conexao, qint64 IdcPessoa) {
    TransactionGuard Transacao(Conexao);
    Conexao.SerializeTransaction(ChaveUsuarios);
    const std::optional<TAcessoAtual> Antes = AcessoAtual(Conexao, IdcPessoa);
    // A person without access returns without writing.
    if (!Antes) return;
    StatementPtr Remove = Conexao.Prepare(QStringLiteral("DELETE FROM USUARIO_ACESSO WHERE IDC_PESSOA = ?"));
    Remove->Bind(1, IdcPessoa, FieldKind::Integer);
    Remove->StepToEnd();
    RecusaSemAdministrador(Conexao);
    RegistraMudanca(Conexao, TAcaoAuditoria::UsuarioRemovido, IdcPessoa, ValoresNoRegistro(*Antes), {});
    Transacao.Commit();
}

QString RedefineSenha(DbConnection& Conexao, const QString& Login, const TLimitesSenha& Limites) {
    // Password and hash are made before the transaction, keeping the hashing out of it.
    const QString Senha = SenhaProvisoria();
    const QString Hash = HashDaSenha(Senha, Limites);
    TransactionGuard Transacao(Conexao);
    StatementPtr Usuario = Conexao.Prepare(
        QStringLiteral("SELECT IDC_PESSOA FROM USUARIO_ACESSO WHERE upper(LOGIN_NOME) = upper(?)"));
    Usuario->Bind(1, Login.trimmed(), FieldKind::String);
    // An unknown log-in throws before Commit, so nothing is written.
    if (!Usuario->Step())
        throw EVtmError(QStringLiteral("Nenhum usuário tem o log-in \"%1\": confira os log-ins com --listar.")
                            .arg(Login.trimmed()));
    const qint64 IdcPessoa = Usuario->Int64(0);
    StatementPtr Grava = Conexao.Prepare(
        QStringLiteral("UPDATE USUARIO_ACESSO SET SENHA_HASH = ?, TROCAR_SENHA = 1, FALHAS_SEGUIDAS = 0,"
                       " BLOQUEIOS = 0, BLOQUEADO_ATE = NULL WHERE IDC_PESSOA = ?"));
    Grava->Bind(1, Hash, FieldKind::String);
    Grava->Bind(2, IdcPessoa, FieldKind::Integer);
    Grava->StepToEnd();
    RegistraMudanca(
        Conexao, TAcaoAuditoria::SenhaRedefinida, IdcPessoa, {},
        QJsonObject{{QStringLiteral("senha alterada"), true}, {QStringLiteral("trocar senha"), true}},
        QStringLiteral("Senha provisória dada pelo vortim-usuarios"));
    Transacao.Commit();
    return Senha;
}

bool AlgumUsuarioComSenha(DbConnection& Conexao) {
    StatementPtr Consulta = Conexao.Prepare(
        QStringLiteral("SELECT 1 FROM USUARIO_ACESSO WHERE COALESCE(SENHA_HASH, '') <> '' LIMIT 1"));
    return Consulta->Step();
}
