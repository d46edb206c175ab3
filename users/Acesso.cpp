#include "Acesso.h"

#include "DbConnection.h"
#include "SenhaUsuario.h"
#include "uAux.h"

#include <algorithm>

namespace {
struct TAcessoGuardado {
    qint64 IdcPessoa = 0;
    QString Login, Nome, Hash;
    TPerfil Perfil = TPerfil::Operador;
    bool Inativo = false, TrocarSenha = false;
    QDateTime BloqueadoAte;
};

std::optional<TAcessoGuardado> AcessoDoLogin(DbConnection& Conexao, const QString& Login) {
    StatementPtr Consulta = Conexao.Prepare(QStringLiteral(
        "SELECT ace.IDC_PESSOA, ace.LOGIN_NOME, pes.NOME, ace.SENHA_HASH, ace.PERFIL, ace.INATIVO,"
        " ace.TROCAR_SENHA, ace.BLOQUEADO_ATE FROM USUARIO_ACESSO ace"
        " LEFT JOIN PESSOA pes ON pes.IDC_PESSOA = ace.IDC_PESSOA WHERE upper(ace.LOGIN_NOME) = upper(?)"));
    Consulta->Bind(1, Login.trimmed(), FieldKind::String);
    if (!Consulta->Step()) return std::nullopt;
    return TAcessoGuardado{Consulta->Int64(0),
                           Consulta->Text(1),
                           Consulta->Text(2),
                           Consulta->Text(3),
                           PerfilDoCodigo(Consulta->Text(4)),
                           Consulta->Int64(5) != 0,
                           Consulta->Int64(6) != 0,
                           Consulta->Value(7, FieldKind::DateTime).toDateTime()};
}

// The attempt's LOGIN row; its key.
qint64 RegistraTentativa(DbConnection& Conexao, std::optional<qint64> IdcPessoa, bool Ok,
                         const QDateTime& Quando) {
    StatementPtr Insere =
        Conexao.Prepare(QStringLiteral("INSERT INTO LOGIN (DATAHORA, IDC_USUARIO, OK) VALUES (?, ?, ?)"));
    Insere->Bind(1, Quando, FieldKind::DateTime);
    Insere->Bind(2, IdcPessoa ? QVariant(*IdcPessoa) : QVariant(), FieldKind::Integer);
    Insere->Bind(3, Ok ? 1 : 0, FieldKind::Integer);
    Insere->StepToEnd();
    return Conexao.GetLastAutoGenValue();
}

// Counts the failure and, at the fifth in a row or after an earlier lock, locks the log-in; the
// lock's end when it did. The count is raised in the database, so that stations failing at once
// each count.
std::optional<QDateTime> ContaFalha(DbConnection& Conexao, qint64 IdcPessoa, const QDateTime& Agora) {
    TransactionGuard Transacao(Conexao);
    StatementPtr Conta = Conexao.Prepare(QStringLiteral(
        "UPDATE USUARIO_ACESSO SET FALHAS_SEGUIDAS = FALHAS_SEGUIDAS + 1 WHERE IDC_PESSOA = ?"));
    Conta->Bind(1, IdcPessoa, FieldKind::Integer);
    Conta->StepToEnd();
    StatementPtr Le = Conexao.Prepare(
        QStringLiteral("SELECT FALHAS_SEGUIDAS, BLOQUEIOS FROM USUARIO_ACESSO WHERE IDC_PESSOA = ?"));
    Le->Bind(1, IdcPessoa, FieldKind::Integer);
    Le->Step();
    const qint64 Falhas = Le->Int64(0), Bloqueios = Le->Int64(1);
    std::optional<QDateTime> Ate;
    if (Bloqueios > 0 || Falhas >= FalhasParaBloquear) {
        const qint64 Segundos =
            std::min(PrimeiroBloqueioSegundos << std::min<qint64>(Bloqueios, 16), MaiorBloqueioSegundos);
        Ate = Agora.addSecs(Segundos);
        StatementPtr Bloqueia = Conexao.Prepare(QStringLiteral(
            "UPDATE USUARIO_ACESSO SET BLOQUEIOS = BLOQUEIOS + 1, BLOQUEADO_ATE = ? WHERE IDC_PESSOA = ?"));
        Bloqueia->Bind(1, *Ate, FieldKind::DateTime);
        Bloqueia->Bind(2, IdcPessoa, FieldKind::Integer);
        Bloqueia->StepToEnd();
    }
    RegistraTentativa(Conexao, IdcPessoa, false, Agora);
    Transacao.Commit();
    return Ate;
}

// Whether Senha matches Hash. Without a Hash (an unknown log-in, a user without a password) a
// made-up one is checked all the same, so that the answer takes as long as a wrong password's.
bool ConfereSemRevelar(const QString& Hash, const QString& Senha) {
    static const QString Ficticio = HashDaSenha(QStringLiteral("sem senha"), TLimitesSenha::Producao());
    if (!Hash.isEmpty()) return SenhaConfere(Hash, Senha);
    SenhaConfere(Ficticio, Senha);
    return false;
}

void EsqueceFalhas(DbConnection& Conexao, qint64 IdcPessoa) {
    StatementPtr Limpa = Conexao.Prepare(
        QStringLiteral("UPDATE USUARIO_ACESSO SET FALHAS_SEGUIDAS = 0, BLOQUEIOS = 0, BLOQUEADO_ATE = NULL"
                       " WHERE IDC_PESSOA = ?"));
    Limpa->Bind(1, IdcPessoa, FieldKind::Integer);
    Limpa->StepToEnd();
}
} // namespace

QString MensagemAcessoIncorreto() { return QStringLiteral("Usuário ou senha incorretos."); }

QString MensagemBloqueado(const QDateTime& Ate) {
    return QStringLiteral(
               "Acesso bloqueado por tentativas erradas até %1: tente de novo depois disso ou peça "
               "a um administrador que o desbloqueie.")
        .arg(Ate.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

std::variant<TUsuarioConectado, TAcessoRecusado> Entra(DbConnection& Conexao, const QString& Login,
                                                       const QString& Senha, const TRelogio& Relogio) {
    const QDateTime Agora = Relogio();
    const std::optional<TAcessoGuardado> Acesso = AcessoDoLogin(Conexao, Login);
    if (!Acesso) {
        ConfereSemRevelar(QString(), Senha);
        RegistraTentativa(Conexao, std::nullopt, false, Agora);
        return TAcessoRecusado{MensagemAcessoIncorreto()};
    }
    if (Acesso->BloqueadoAte.isValid() && Acesso->BloqueadoAte > Agora) {
        RegistraTentativa(Conexao, Acesso->IdcPessoa, false, Agora);
        return TAcessoRecusado{MensagemBloqueado(Acesso->BloqueadoAte)};
    }
    if (!ConfereSemRevelar(Acesso->Hash, Senha) || Acesso->Inativo) {
        const std::optional<QDateTime> Bloqueado = ContaFalha(Conexao, Acesso->IdcPessoa, Agora);
        return TAcessoRecusado{Bloqueado ? MensagemBloqueado(*Bloqueado) : MensagemAcessoIncorreto()};
    }
    TransactionGuard Transacao(Conexao);
    EsqueceFalhas(Conexao, Acesso->IdcPessoa);
    const qint64 IdcLogin = RegistraTentativa(Conexao, Acesso->IdcPessoa, true, Agora);
    Transacao.Commit();
    return TUsuarioConectado{Acesso->IdcPessoa, Acesso->Login,       Acesso->Nome,
                             Acesso->Perfil,    Acesso->TrocarSenha, IdcLogin};
}

void Sai(DbConnection& Conexao, const TUsuarioConectado& Usuario, const TRelogio& Relogio) {
    StatementPtr Registra =
        Conexao.Prepare(QStringLiteral("UPDATE LOGIN SET LOGOUT = ? WHERE IDC_LOGIN = ?"));
    Registra->Bind(1, Relogio(), FieldKind::DateTime);
    Registra->Bind(2, Usuario.IdcLogin, FieldKind::Integer);
    Registra->StepToEnd();
}

void Desbloqueia(DbConnection& Conexao, const TUsuarioConectado& Administrador, qint64 IdcPessoa) {
    if (Administrador.Perfil != TPerfil::Administrador)
        throw EVtmError(QStringLiteral("Só um administrador desbloqueia usuários: peça a um deles."));
    EsqueceFalhas(Conexao, IdcPessoa);
}
