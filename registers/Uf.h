#pragma once

#include <QStringList>

// The 27 Brazilian states' codes (UF), the Federal District among them, in alphabetical order.
const QStringList& UnidadesFederativas();

// Whether the text, trimmed and in any letter case, is one of them.
bool UfValida(const QString& Texto);
