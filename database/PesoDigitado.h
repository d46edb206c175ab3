#pragma once

#include <QString>
#include <QVariantList>

// A weight typed by hand is stored in its reading with this message and not connected; the card
// and the ticket mark it, so that it never passes for a reading of the scale.
inline const QString MensagemPesoDigitado = QStringLiteral("Peso digitado");
inline const QString MarcaPesoDigitado = QStringLiteral("PESO DIGITADO");

// A select of the weighings' grid view, named grd in De ("VW_GRID_PESAGEM grd WHERE ..."), with two
// columns more: ENTRADA_DIGITADA and SAIDA_DIGITADA, the mark when the entry (reading type 0) or
// the exit (type 1) was typed, else ''. Found through the readings' index by weighing. Its
// parameters :digitado and :marca come first, numbered 1 and 2 (ParametrosPesoDigitado); De names
// its own, which follow.
QString SelectComPesoDigitado(const QString& De);
// Those two columns alone, for a select of the view named grd that adds columns of its own.
QString ColunasPesoDigitado();
QVariantList ParametrosPesoDigitado();
