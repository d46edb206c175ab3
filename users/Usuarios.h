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

// What an administrator sets on a user (a PESSOA_USUARIO): no Senha keeps the one it has.
struct TAlteracaoUsuario {
    qint64 IdcPessoa = 0;
    QString Login;
    std::optional<QString> Senha;
    TPerfil Perfil = TPerfil::Operador;
    bool Inativo = false;
};

// The users with access data, by log-in; locked is a lock still running at Agora.
QList<TUsuarioListado> ListaUsuarios(DbConnection& Conexao, const QDateTime& Agora);

// Sets the user's log-in, profile and state, and the password when given (hashed with Limites).
// Raises EVtmError, saying what to do, for a log-in empty, with other characters than letters
// without accents, digits, '.', '-' or '_', or another user's (whatever its case), for an empty
// password, and when no
// active administrator would be left.
void GravaUsuario(DbConnection& Conexao, const TAlteracaoUsuario& Alteracao, const TLimitesSenha& Limites);

// Takes the user's access away (the person stays); refused like GravaUsuario for the last active
// administrator.
void RemoveUsuario(DbConnection& Conexao, qint64 IdcPessoa);

// Whether the program asks who signs in: some user has a password.
bool AlgumUsuarioComSenha(DbConnection& Conexao);

// The text of a profile in the table's PERFIL, and back.
QString CodigoPerfil(TPerfil Perfil);
TPerfil PerfilDoCodigo(const QString& Codigo);
