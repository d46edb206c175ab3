#pragma once

#include "ExameArquivo.h"

// The full check of the station's file (ExameCompleto) on a thread of its own, while a window says
// what is being done and for how long, the program's thread kept responsive: the check's time
// cannot be told beforehand, so the bar shows work going on and the seconds passed.
TExameArquivo ExameCompletoComProgresso(const QString& Arquivo);
