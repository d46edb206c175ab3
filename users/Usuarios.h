#pragma once

#include "SenhaUsuario.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class DbConnection;

enum class TPerfil { Administrador, Operador };
enum class TSituacaoUsuario { Ativo, Inativo, Bloqueado };

// A user as the list of users shows it.
struct TUsuarioListado {
    qint64 IdcPessoa = 0;
    QString Login, Nome;
    TPerfil Perfil = TPerfil::Operador;
    TSituacaoUsuario Situacao = TSituacaoUsuario::Ativo;
};

// What an administrator sets on a user (a PESSOA_USUARIO): no Senha keeps the one it has. IdcPessoa 0
// with a Nome makes a new person with the user's role; a Nome for an existing user renames the
// person, never the company's (person 1), whose name is the company window's.
struct TAlteracaoUsuario {
    qint64 IdcPessoa = 0;
    QString Login;
    std::optional<QString> Senha;
    TPerfil Perfil = TPerfil::Operador;
    bool Inativo = false;
    std::optional<QString> Nome = std::nullopt;
};

// A change whose password is already hashed: ProtegeSenha does the slow part on any thread (a
// window's worker), GravaUsuario the writing on the connection's.
struct TAlteracaoProtegida {
    TAlteracaoUsuario Alteracao; // without its Senha
    std::optional<QString> Hash;
};

// The users with access data, by log-in; locked is a lock still running at Agora.
QList<TUsuarioListado> ListaUsuarios(DbConnection& Conexao, const QDateTime& Agora);

// Persons with the user's role who have no access data yet, by name: who may be given a log-in.
struct TPessoaSemAcesso {
    qint64 IdcPessoa = 0;
    QString Nome;
};
QList<TPessoaSemAcesso> ListaPessoasSemAcesso(DbConnection& Conexao);

// Checks what needs no database and hashes the password with Limites. Raises EVtmError, saying
// what to do, for a log-in empty or with other characters than letters without accents, digits,
// '.', '-' or '_', for an empty password, and for an empty name.
TAlteracaoProtegida ProtegeSenha(const TAlteracaoUsuario& Alteracao, const TLimitesSenha& Limites);

// Sets the user's log-in, profile and state, the password when given, and records it in the trail
// (never the password or its hash) in the same transaction; the user's person key. Raises
// EVtmError, saying what to do, for another user's log-in (whatever its case), for a name given to
// the company's person, and when no active administrator would be left.
qint64 GravaUsuario(DbConnection& Conexao, const TAlteracaoProtegida& Alteracao);
// Both steps at once, where waiting on the hash does no harm (tools, tests).
qint64 GravaUsuario(DbConnection& Conexao, const TAlteracaoUsuario& Alteracao, const TLimitesSenha& Limites);

// Takes the user's access away (the person stays); refused like GravaUsuario for the last active
// administrator.
void RemoveUsuario(DbConnection& Conexao, qint64 IdcPessoa);

// A forgotten password: gives the user of Login (any case) a new one-time password, to be changed at
// the next sign-in, lifts a lock, and records it in the trail; the password, to be told once.
// Raises EVtmError for a log-in nobody has.
QString RedefineSenha(DbConnection& Conexao, const QString& Login, const TLimitesSenha& Limites);

// Whether the program asks who signs in: some user has a password.
bool AlgumUsuarioComSenha(DbConnection& Conexao);

// The text of a profile in the table's PERFIL, and back.
QString CodigoPerfil(TPerfil Perfil);
TPerfil PerfilDoCodigo(const QString& Codigo);
