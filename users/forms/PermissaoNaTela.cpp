/*
 * Enables a control only when Perfil may do Acao; the tooltip gives Dica or why not.
 */
#include "PermissaoNaTela.h"

#include <QWidget>

void MostraPermissao(QWidget* Controle, TPerfil Perfil, TAcaoRestrita Acao, const QString& Dica) {
    const bool Pode = Permitido(Perfil, Acao);
    Controle->setEnabled(Pode);
    Controle->setToolTip(Pode ? Dica : MotivoRecusa(Acao));
}
