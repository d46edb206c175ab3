#pragma once

#include "SenhaUsuario.h"

#include <QString>

#include <optional>

class DbConnection;

// A user changes their own password. SenhaAtual is checked against the stored one; without it the
// change is allowed only while the user is asked to change it (TROCAR_SENHA, after a password set
// by someone else), which it then clears. Hashes with Limites: run it off the window's thread.
// Raises EVtmError, saying what to do, for a wrong current password, an empty new one, or one equal
// to the current.
void TrocaPropriaSenha(DbConnection& Conexao, qint64 IdcPessoa, const std::optional<QString>& SenhaAtual,
                       const QString& NovaSenha, const TLimitesSenha& Limites);
