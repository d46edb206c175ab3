/*
 * Decides which profile may do each restricted action and words the refusal; ExigePermissao joins
 * the two, throwing MotivoRecusa's text when Permitido says no.
 */
#include "Permissoes.h"

#include "uAux.h"

// The action is ignored: every TAcaoRestrita is allowed to administrators and refused to
// operators.
bool Permitido(TPerfil Perfil, TAcaoRestrita) { return Perfil == TPerfil::Administrador; }

QString MotivoRecusa(TAcaoRestrita Acao) {
    switch (Acao) {
    case TAcaoRestrita::Configuracao:
        return QStringLiteral("Só um administrador pode alterar a configuração.");
    case TAcaoRestrita::Empresa:
        return QStringLiteral("Só um administrador pode alterar os dados da empresa.");
    case TAcaoRestrita::ExclusaoCadastro:
        return QStringLiteral("Só um administrador pode excluir um cadastro.");
    case TAcaoRestrita::Usuarios:
        return QStringLiteral("Só um administrador pode cadastrar usuários.");
    case TAcaoRestrita::CancelamentoPesagem:
        return QStringLiteral("Só um administrador pode cancelar uma pesagem.");
    case TAcaoRestrita::Restauracao:
        return QStringLiteral("Só um administrador pode restaurar uma cópia de segurança.");
    case TAcaoRestrita::Auditoria:
        return QStringLiteral("Só um administrador pode consultar a auditoria.");
    }
    // Reached only for a value outside the enum; the message is then empty.
    return {};
}

void ExigePermissao(TPerfil Perfil, TAcaoRestrita Acao) {
    if (!Permitido(Perfil, Acao)) throw EVtmError(MotivoRecusa(Acao));
}
