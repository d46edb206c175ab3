/*
 * Signs users in and out against USUARIO_ACESSO and lets an administrator lift a lock, recording
 * each attempt in LOGIN and each refusal or lock in the audit trail. Entra reads the stored access
 * with AcessoDoLogin and then takes one of four paths: unknown log-in, running lock, wrong
 * password or inactive user (through ContaFalha), or success (through EsqueceFalhas). Each path
 * writes its rows inside one TransactionGuard and commits them together. Refusals and locks are
 * written while TSemUsuario holds the connection's Usuario at 0, and the TUsuarioConectado
 * returned on success carries the LOGIN key that Sai later closes.
 */
#include "Acesso.h"

#include "Auditoria.h"
#include "DbConnection.h"
#include "SenhaUsuario.h"
#include "uAux.h"

#include <QJsonObject>

#include <algorithm>
#include <utility>

namespace {
// Fields follow the SELECT's column order, which the braced initializer in AcessoDoLogin relies
// on; Entra treats an invalid BloqueadoAte as no lock.
struct TAcessoGuardado {
    qint64 IdcPessoa = 0;
    QString Login, Nome, Hash;
    TPerfil Perfil = TPerfil::Operador;
    bool Inativo = false, TrocarSenha = false;
    QDateTime BloqueadoAte;
};

// Matches the trimmed log-in case-insensitively, so " Ana " finds the row stored as "ANA"; only
// the first matching row is read, and RecusaLoginRepetido keeps log-ins unique in that same sense.
// PESSOA is left-joined so an access row without a person is still found.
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

// Fixed, sortable form for trail texts and JSON; the user-facing MensagemBloqueado uses dd/MM/yyyy
// instead.
QString TextoDataHora(const QDateTime& Quando) {
    return Quando.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Nobody acts in a refused sign-in or in the lock it starts: their trail rows name no user, whoever
// the connection served before.
class TSemUsuario {
public:
    // std::exchange zeroes Conexao.Usuario and keeps the former value, which the destructor puts
    // back on any exit from the scope, including when the audit write throws.
    explicit TSemUsuario(DbConnection& Conexao)
        : FConexao(Conexao), FAnterior(std::exchange(Conexao.Usuario, 0)) {}
    ~TSemUsuario() { FConexao.Usuario = FAnterior; }
    TSemUsuario(const TSemUsuario&) = delete;
    TSemUsuario& operator=(const TSemUsuario&) = delete;

private:
    DbConnection& FConexao;
    qint64 FAnterior;
};

// A refused sign-in in the trail: the user's key when the log-in is known (an unknown log-in's text
// is kept nowhere: it may be a password typed in the wrong field), and why.
void RegistraRecusa(DbConnection& Conexao, std::optional<qint64> IdcPessoa, const QString& Motivo) {
    const TSemUsuario Ninguem(Conexao);
    RegistraAuditoria(Conexao, {TAcaoAuditoria::AcessoRecusado,
                                QStringLiteral("USUARIO_ACESSO"),
                                IdcPessoa ? QString::number(*IdcPessoa) : QString(),
                                std::nullopt,
                                {},
                                {},
                                Motivo});
}

// The attempt's LOGIN row; its key.
qint64 RegistraTentativa(DbConnection& Conexao, std::optional<qint64> IdcPessoa, bool Ok,
                         const QDateTime& Quando) {
    StatementPtr Insere =
        Conexao.Prepare(QStringLiteral("INSERT INTO LOGIN (DATAHORA, IDC_USUARIO, OK) VALUES (?, ?, ?)"));
    Insere->Bind(1, Quando, FieldKind::DateTime);
    // A null QVariant stores no user for an unknown log-in.
    Insere->Bind(2, IdcPessoa ? QVariant(*IdcPessoa) : QVariant(), FieldKind::Integer);
    Insere->Bind(3, Ok ? 1 : 0, FieldKind::Integer);
    Insere->StepToEnd();
    // The new row's key; Entra hands it to TUsuarioConectado so Sai can fill that row's LOGOUT.
    return Conexao.GetLastAutoGenValue();
}

// Counts the failure and, at the fifth in a row or after an earlier lock, locks the log-in; the
// lock's end when it did. The count is raised in the database, so that stations failing at once
// each count.
std::optional<QDateTime> ContaFalha(DbConnection& Conexao, qint64 IdcPessoa, const QDateTime& Agora,
                                    const QString& Motivo) {
    // The counter raise, the lock, the LOGIN row and the trail rows are committed together.
    TransactionGuard Transacao(Conexao);
    StatementPtr Conta = Conexao.Prepare(QStringLiteral(
        "UPDATE USUARIO_ACESSO SET FALHAS_SEGUIDAS = FALHAS_SEGUIDAS + 1 WHERE IDC_PESSOA = ?"));
    Conta->Bind(1, IdcPessoa, FieldKind::Integer);
    Conta->StepToEnd();
    // Read back after the update so the count includes this failure and the earlier locks.
    StatementPtr Le = Conexao.Prepare(
        QStringLiteral("SELECT FALHAS_SEGUIDAS, BLOQUEIOS FROM USUARIO_ACESSO WHERE IDC_PESSOA = ?"));
    Le->Bind(1, IdcPessoa, FieldKind::Integer);
    Le->Step();
    const qint64 Falhas = Le->Int64(0), Bloqueios = Le->Int64(1);
    std::optional<QDateTime> Ate;
    // With no earlier lock, failures 1 to 4 only count and the fifth locks; once BLOQUEIOS is
    // above 0, every failure locks again. BLOQUEIOS is cleared only by EsqueceFalhas or
    // RedefineSenha, so it outlives the end of a lock.
    if (Bloqueios > 0 || Falhas >= FalhasParaBloquear) {
        // The length doubles per earlier lock: 60 << 0 = 60 s, 60 << 1 = 120 s, 60 << 5 = 1920 s,
        // 60 << 6 = 3840 s, capped to 3600. Limiting the shift to 16 keeps the value far inside 64
        // bits (60 << 16 = 3932160) however large BLOQUEIOS grows.
        const qint64 Segundos =
            std::min(PrimeiroBloqueioSegundos << std::min<qint64>(Bloqueios, 16), MaiorBloqueioSegundos);
        Ate = Agora.addSecs(Segundos);
        StatementPtr Bloqueia = Conexao.Prepare(QStringLiteral(
            "UPDATE USUARIO_ACESSO SET BLOQUEIOS = BLOQUEIOS + 1, BLOQUEADO_ATE = ? WHERE IDC_PESSOA = ?"));
        Bloqueia->Bind(1, *Ate, FieldKind::DateTime);
        Bloqueia->Bind(2, IdcPessoa, FieldKind::Integer);
        Bloqueia->StepToEnd();
    }
    // Recorded even when this call locked the log-in, ahead of the lock's own trail row.
    RegistraTentativa(Conexao, IdcPessoa, false, Agora);
    RegistraRecusa(Conexao, IdcPessoa, Motivo);
    if (Ate) {
        // The lock's trail row names no user either, like the refusal.
        const TSemUsuario Ninguem(Conexao);
        RegistraAuditoria(Conexao, {TAcaoAuditoria::UsuarioBloqueado,
                                    QStringLiteral("USUARIO_ACESSO"),
                                    QString::number(IdcPessoa),
                                    std::nullopt,
                                    {},
                                    QJsonObject{{QStringLiteral("bloqueado até"), TextoDataHora(*Ate)},
                                                {QStringLiteral("falhas seguidas"), Falhas}},
                                    QStringLiteral("Tentativas de acesso erradas")});
    }
    Transacao.Commit();
    // Empty when this failure did not lock; Entra then shows the generic message.
    return Ate;
}

// Whether Senha matches Hash. Without a Hash (an unknown log-in, a user without a password) a
// made-up one is checked all the same, so that the answer takes as long as a wrong password's.
bool ConfereSemRevelar(const QString& Hash, const QString& Senha) {
    // Built once, on the first call, with the production limits, so checking against it costs what
    // checking a stored hash costs.
    static const QString Ficticio = HashDaSenha(QStringLiteral("sem senha"), TLimitesSenha::Producao());
    if (!Hash.isEmpty()) return SenhaConfere(Hash, Senha);
    // Result discarded: only the time spent matters.
    SenhaConfere(Ficticio, Senha);
    return false;
}

// Clears the failure count, the lock count and the lock's end, so a later lock starts again at
// PrimeiroBloqueioSegundos.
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
    // Read once, so every row written for one attempt carries the same time.
    const QDateTime Agora = Relogio();
    const std::optional<TAcessoGuardado> Acesso = AcessoDoLogin(Conexao, Login);
    if (!Acesso) {
        // Spends the time a real check would before refusing, so an unknown log-in does not answer
        // sooner than a wrong password.
        ConfereSemRevelar(QString(), Senha);
        TransactionGuard Transacao(Conexao);
        RegistraTentativa(Conexao, std::nullopt, false, Agora);
        RegistraRecusa(Conexao, std::nullopt, QStringLiteral("Log-in desconhecido"));
        Transacao.Commit();
        return TAcessoRecusado{MensagemAcessoIncorreto()};
    }
    // During a running lock the password is not checked and FALHAS_SEGUIDAS is not raised; a lock
    // whose end has passed is ignored here, and its BLOQUEIOS makes the next failure lock again.
    if (Acesso->BloqueadoAte.isValid() && Acesso->BloqueadoAte > Agora) {
        TransactionGuard Transacao(Conexao);
        RegistraTentativa(Conexao, Acesso->IdcPessoa, false, Agora);
        RegistraRecusa(Conexao, Acesso->IdcPessoa,
                       QStringLiteral("Acesso bloqueado até %1").arg(TextoDataHora(Acesso->BloqueadoAte)));
        Transacao.Commit();
        return TAcessoRecusado{MensagemBloqueado(Acesso->BloqueadoAte)};
    }
    // ConfereSemRevelar runs before the Inativo test, so an inactive user's refusal takes as long
    // as a wrong password; a correct password of an inactive user still counts as a failure and
    // may lock.
    if (!ConfereSemRevelar(Acesso->Hash, Senha) || Acesso->Inativo) {
        const std::optional<QDateTime> Bloqueado =
            ContaFalha(Conexao, Acesso->IdcPessoa, Agora,
                       Acesso->Inativo          ? QStringLiteral("Usuário inativo")
                       : Acesso->Hash.isEmpty() ? QStringLiteral("Usuário sem senha")
                                                : QStringLiteral("Senha incorreta"));
        return TAcessoRecusado{Bloqueado ? MensagemBloqueado(*Bloqueado) : MensagemAcessoIncorreto()};
    }
    TransactionGuard Transacao(Conexao);
    // A success forgets the failures and any past locks before the LOGIN row is written.
    EsqueceFalhas(Conexao, Acesso->IdcPessoa);
    const qint64 IdcLogin = RegistraTentativa(Conexao, Acesso->IdcPessoa, true, Agora);
    Transacao.Commit();
    return TUsuarioConectado{Acesso->IdcPessoa, Acesso->Login,       Acesso->Nome,
                             Acesso->Perfil,    Acesso->TrocarSenha, IdcLogin};
}

// A single update of the session's row, outside any transaction; an IdcLogin with no row updates
// nothing.
void Sai(DbConnection& Conexao, const TUsuarioConectado& Usuario, const TRelogio& Relogio) {
    StatementPtr Registra =
        Conexao.Prepare(QStringLiteral("UPDATE LOGIN SET LOGOUT = ? WHERE IDC_LOGIN = ?"));
    Registra->Bind(1, Relogio(), FieldKind::DateTime);
    Registra->Bind(2, Usuario.IdcLogin, FieldKind::Integer);
    Registra->StepToEnd();
}

void Desbloqueia(DbConnection& Conexao, const TUsuarioConectado& Administrador, qint64 IdcPessoa) {
    // Checked before any read, so a non-administrator writes nothing.
    if (Administrador.Perfil != TPerfil::Administrador)
        throw EVtmError(QStringLiteral("Só um administrador desbloqueia usuários: peça a um deles."));
    TransactionGuard Transacao(Conexao);
    StatementPtr Le = Conexao.Prepare(
        QStringLiteral("SELECT FALHAS_SEGUIDAS, BLOQUEADO_ATE FROM USUARIO_ACESSO WHERE IDC_PESSOA = ?"));
    Le->Bind(1, IdcPessoa, FieldKind::Integer);
    // A person without an access row returns before Commit, writing nothing.
    if (!Le->Step()) return;
    // The trail's before values: the failure count, plus the lock's end only when one is stored.
    QJsonObject Antes{{QStringLiteral("falhas seguidas"), Le->Int64(0)}};
    const QDateTime Ate = Le->Value(1, FieldKind::DateTime).toDateTime();
    if (Ate.isValid()) Antes.insert(QStringLiteral("bloqueado até"), TextoDataHora(Ate));
    EsqueceFalhas(Conexao, IdcPessoa);
    RegistraAuditoria(Conexao, {TAcaoAuditoria::UsuarioDesbloqueado, QStringLiteral("USUARIO_ACESSO"),
                                QString::number(IdcPessoa), std::nullopt, Antes,
                                QJsonObject{{QStringLiteral("falhas seguidas"), 0}}, QString()});
    Transacao.Commit();
}
