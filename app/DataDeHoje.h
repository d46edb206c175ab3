#pragma once

class QLabel;

// Keeps Rotulo showing today's date in the system's short format, turning within a minute of
// midnight: the program stays open for days at a station. Returns Rotulo.
QLabel* MostraDataDeHoje(QLabel* Rotulo);
