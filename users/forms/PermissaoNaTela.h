#pragma once

#include "Permissoes.h"

class QWidget;

// What Perfil may not do is shown disabled, with why as its tooltip; what it may is enabled, with
// Dica as its tooltip.
void MostraPermissao(QWidget* Controle, TPerfil Perfil, TAcaoRestrita Acao, const QString& Dica = {});
