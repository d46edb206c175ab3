#pragma once

#include "BuscaPesagem.h"

#include <QString>

// What the weighing list says over its empty area once it knows it has nothing to show. With nothing
// asked, that there is no weighing yet and how one starts, and, while the company's record or the
// scale's settings are still those of a new station, where to set them; else what was looked for.
QString AvisoListaVazia(const TFiltroPesagem& Filtro, bool EmpresaPadrao, bool BalancaPadrao);
