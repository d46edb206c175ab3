#pragma once

#include <QString>

// Vehicle plates: the old AAA9999 and the Mercosul AAA9A99. Typed with a hyphen, spaces or in lower
// case, a plate is kept upper case and without them.

// The plate as stored: upper case, hyphens and spaces left out.
QString NormalizaPlaca(const QString& Texto);

// Whether the text, once normalized, is a plate of either format.
bool PlacaValida(const QString& Texto);

// The plate as the old format wrote it, with a hyphen after the letters ("ABC-1234"), for finding
// what was stored that way.
QString PlacaComHifen(const QString& Texto);
