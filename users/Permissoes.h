#pragma once

#include "Usuarios.h"

#include <QString>

// What only an administrator may do; everything else (weighing, printing, searching, reports) is
// every user's.
enum class TAcaoRestrita {
    Configuracao,
    Empresa,
    ExclusaoCadastro,
    Usuarios,
    CancelamentoPesagem,
    Restauracao,
    Auditoria,
};

bool Permitido(TPerfil Perfil, TAcaoRestrita Acao);
// Why an operator may not: the tooltip of what is shown disabled, and the refusal's message.
QString MotivoRecusa(TAcaoRestrita Acao);
// Raises EVtmError with MotivoRecusa when Perfil may not do Acao: the check behind each window and
// operation, whatever opened it.
void ExigePermissao(TPerfil Perfil, TAcaoRestrita Acao);
