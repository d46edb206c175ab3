/*
 * Lets a user replace their own password: it reads the stored hash and the must-change flag,
 * checks the request against them, hashes the new password, and writes it with a trail row in one
 * transaction. Only the fact of the change reaches the trail, never the hash.
 */
#include "TrocaSenha.h"

#include "Auditoria.h"
#include "DbConnection.h"
#include "uAux.h"

#include <QJsonObject>

void TrocaPropriaSenha(DbConnection& Conexao, qint64 IdcPessoa, const std::optional<QString>& SenhaAtual,
                       const QString& NovaSenha, const TLimitesSenha& Limites) {
    if (NovaSenha.isEmpty())
        throw EVtmError(QStringLiteral("Informe a nova senha: uma senha vazia não protege o acesso."));
    StatementPtr Le = Conexao.Prepare(
        QStringLiteral("SELECT SENHA_HASH, TROCAR_SENHA FROM USUARIO_ACESSO WHERE IDC_PESSOA = ?"));
    Le->Bind(1, IdcPessoa, FieldKind::Integer);
    if (!Le->Step())
        throw EVtmError(QStringLiteral("Usuário sem acesso ao programa: peça a um administrador."));
    const QString Hash = Le->Text(0);
    const bool Obrigado = Le->Int64(1) != 0;
    Le.reset();
    // With SenhaAtual the stored hash must match; without it, TROCAR_SENHA must be set. Example:
    // no SenhaAtual and TROCAR_SENHA 0 throws the wrong-password message.
    if (SenhaAtual ? !SenhaConfere(Hash, *SenhaAtual) : !Obrigado)
        throw EVtmError(QStringLiteral("A senha atual não confere: digite-a de novo."));
    // Checked against the stored hash, so keeping the current password is refused before any new
    // hash is made.
    if (SenhaConfere(Hash, NovaSenha))
        throw EVtmError(QStringLiteral("A nova senha é igual à atual: escolha outra."));
    // Hashed before the transaction opens, so the Argon2id work does not hold it open.
    const QString NovoHash = HashDaSenha(NovaSenha, Limites);
    TransactionGuard Transacao(Conexao);
    StatementPtr Grava = Conexao.Prepare(
        QStringLiteral("UPDATE USUARIO_ACESSO SET SENHA_HASH = ?, TROCAR_SENHA = 0 WHERE IDC_PESSOA = ?"));
    Grava->Bind(1, NovoHash, FieldKind::String);
    Grava->Bind(2, IdcPessoa, FieldKind::Integer);
    Grava->StepToEnd();
    RegistraAuditoria(Conexao,
                      {TAcaoAuditoria::UsuarioAlterado,
                       QStringLiteral("USUARIO_ACESSO"),
                       QString::number(IdcPessoa),
                       std::nullopt,
                       {},
                       QJsonObject{{QStringLiteral("SENHA"), QStringLiteral("trocada pelo usuário")}},
                       {}});
    Transacao.Commit();
}
