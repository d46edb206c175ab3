#pragma once

#include <QString>

// Waits until what was written to the file Arquivo is on the disk itself, not only in the system's
// cache: a copy is given its final name only after that. False when the file cannot be opened or
// the system refuses.
bool GravaNoDisco(const QString& Arquivo);
