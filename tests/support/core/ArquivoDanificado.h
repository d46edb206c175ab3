#pragma once

#include <QString>

// The ways a station's file is found broken: bytes overwritten past the header, cut short (a copy
// that stopped), or not a database at all (a text file given its name).
enum class TDano { Meio, Truncado, Texto };

// Damages the file Arquivo as Dano says.
void Danifica(const QString& Arquivo, TDano Dano);
