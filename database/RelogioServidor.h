#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class DbConnection;

// How far this computer's clock may be from the server's: the entry and the exit of a weighing may
// be dated by two PCs, and their times must read in order.
constexpr int ToleranciaRelogioSegundos = 5;

// Why this station may not work on its connection's server with its clock reading Agora: the
// difference and what to do; none when the clocks agree, and on the file, which has no other clock.
std::optional<QString> RecusaDoRelogio(DbConnection& Conexao, const QDateTime& Agora);
