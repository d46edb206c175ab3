#pragma once

#include "Usuarios.h"

#include <QString>

#include <optional>

class DbConnection;

// A void says why in at least this many characters (spaces at its ends not counted), and at most
// in as many as its column holds.
constexpr int MotivoCancelamentoMinimo = 10;
constexpr int MotivoCancelamentoMaximo = 1024;

// Why Motivo cannot be a void's reason, for the operator; none when it can.
std::optional<QString> RecusaMotivoCancelamento(const QString& Motivo);

// Voids the weighing with key IdcPesagem for the user of the connection (Conexao.Usuario), whose
// profile is Perfil: its void and the trail's row go in together, in the caller's transaction when
// one is open. Nothing of the weighing is changed or deleted; from then on it takes no reading.
// Raises EVtmError, saying what to do, for a user who may not void, a reason too short or too
// long, a weighing that does not exist or was voided already, and on a database error.
void CancelaPesagem(DbConnection& Conexao, TPerfil Perfil, qint64 IdcPesagem, const QString& Motivo);
