#pragma once

#include <QString>

// The ticket's row, from the weighings' grid view named grd in De ("VW_GRID_PESAGEM grd WHERE ..."):
// the view's columns, the typed weights' marks (PesoDigitado.h: ParametrosPesoDigitado come first),
// and ENTRADA_OPERADOR and SAIDA_OPERADOR, the name of who took the entry and the exit reading, as
// it was when they took it (null when the reading named nobody).
QString SelectDoTicket(const QString& De);
