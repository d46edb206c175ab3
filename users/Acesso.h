#pragma once

#include "Usuarios.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <variant>

class DbConnection;

// The time signing in goes by; tests move it instead of waiting.
using TRelogio = std::function<QDateTime()>;

// Who signed in, and the LOGIN row of the session, for Sai.
struct TUsuarioConectado {
    qint64 IdcPessoa = 0;
    QString Login, Nome;
    TPerfil Perfil = TPerfil::Operador;
    bool TrocarSenha = false;
    qint64 IdcLogin = 0;
};

// A sign-in refused, with what the user reads.
struct TAcessoRecusado {
    QString Mensagem;
};

// Failed attempts in a row that lock a log-in, the first lock, and the longest.
constexpr int FalhasParaBloquear = 5;
constexpr qint64 PrimeiroBloqueioSegundos = 60;
constexpr qint64 MaiorBloqueioSegundos = 3600;

// Signs Login (any case) in with Senha. Every attempt is recorded in LOGIN (its user when the log-in
// is known), and each refusal, with the lock it starts, in the trail. Five failures in a row lock the log-in
// for a minute; each failure after a lock ended, before a sign-in succeeds, locks it again for twice as long,
// an hour at most. During a lock the password is not checked. The refusal never tells whether the log-in or
// the password was wrong.
std::variant<TUsuarioConectado, TAcessoRecusado> Entra(DbConnection& Conexao, const QString& Login,
                                                       const QString& Senha, const TRelogio& Relogio);

// Records the session's end in its LOGIN row.
void Sai(DbConnection& Conexao, const TUsuarioConectado& Usuario, const TRelogio& Relogio);

// An administrator lifts the user's lock and forgets its failures, as the trail records; raises
// EVtmError for anyone else.
void Desbloqueia(DbConnection& Conexao, const TUsuarioConectado& Administrador, qint64 IdcPessoa);

// The refusals' texts.
QString MensagemAcessoIncorreto();
QString MensagemBloqueado(const QDateTime& Ate);
