/*
 * Builds the insert, role and update statements once for a register and a column list. Parameters
 * are numbered ?1..?n in the order of the register's fields, and the key takes ?n+1 in the update.
 * Insere and Atualiza bind each row's values in that same order through Vincula, then record the
 * change in the trail.
 */
#include "GravacaoCadastro.h"

#include "FieldValue.h"
#include "uAux.h"

QString CadastroNaoEncontrado(const TCadastro& Cadastro, qint64 Chave) {
    return QStringLiteral("%1 de código %2 não existe mais: atualize a lista.")
        .arg(QString::fromUtf8(Cadastro.Singular))
        .arg(Chave);
}

TGravacaoCadastro::TGravacaoCadastro(DbConnection& Conexao, const TCadastro& Cadastro,
                                     const QStringList& Colunas, const QString& Motivo)
    : FConexao(Conexao), FCadastro(Cadastro), FTrilha(Conexao, Cadastro, Colunas, Motivo) {
    QStringList Nomes, Marcas, Atribuicoes;
    // Order follows Cadastro.Campos, not Colunas, and names in Colunas that the register lacks are
    // dropped: Colunas {EMAIL, NOME} gives NOME = ?1, EMAIL = ?2, and the key then is ?3.
    for (const TCampoCadastro& Campo : Cadastro.Campos) {
        if (!Colunas.contains(Campo.Coluna)) continue;
        FCampos << &Campo;
        Nomes << Campo.Coluna;
        Marcas << QStringLiteral("?%1").arg(FCampos.size());
        Atribuicoes << QStringLiteral("%1 = ?%2").arg(Campo.Coluna).arg(FCampos.size());
    }
    const QString Tabela = Cadastro.NomeTabela(), Chave = Cadastro.NomeChave();
    // With no columns the insert still makes a row, every column taking its default.
    FInsere = Conexao.Prepare(Nomes.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Tabela)
                                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                    .arg(Tabela, Nomes.join(QStringLiteral(", ")),
                                                         Marcas.join(QStringLiteral(", "))));
    if (Cadastro.Papel)
        FPapel = Conexao.Prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (?1)").arg(QLatin1String(Cadastro.Papel), Chave));
    // The key alone keeps the row as it is, but still tells whether it is there.
    FAtualiza = Conexao.Prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                                    .arg(Tabela,
                                         Atribuicoes.isEmpty() ? QStringLiteral("%1 = %1").arg(Chave)
                                                               : Atribuicoes.join(QStringLiteral(", ")),
                                         Chave)
                                    .arg(FCampos.size() + 1));
}

void TGravacaoCadastro::Vincula(DbStatement& Comando, const TValoresCadastro& Valores) {
    for (int Indice = 0; Indice < FCampos.size(); ++Indice) {
        const TCampoCadastro& Campo = *FCampos[Indice];
        // Decimal fields are bound with FieldKind::Decimal; the others leave the kind to the
        // value.
        Comando.Bind(Indice + 1, Valores.value(Campo.Coluna),
                     Campo.Tipo == TTipoCampo::Decimal ? FieldKind::Decimal : FieldKind::Unknown);
    }
}

qint64 TGravacaoCadastro::Insere(const TValoresCadastro& Valores) {
    Vincula(*FInsere, Valores);
    FInsere->StepToEnd();
    // Read right after the main insert, so it is the new register row's key, which the role row
    // then reuses.
    const qint64 Chave = FConexao.GetLastAutoGenValue();
    if (FPapel) {
        FPapel->Bind(1, Chave);
        FPapel->StepToEnd();
    }
    FTrilha.Incluido(Chave, Valores);
    return Chave;
}

void TGravacaoCadastro::Atualiza(qint64 Chave, const TValoresCadastro& Valores) {
    // Read first, both as the before-values for the trail and so that a row already gone raises
    // before anything is written.
    const std::optional<TValoresCadastro> Antes = FTrilha.Le(Chave);
    if (!Antes) throw EVtmError(CadastroNaoEncontrado(FCadastro, Chave));
    Vincula(*FAtualiza, Valores);
    // The key goes in the parameter right after the fields, as the UPDATE was prepared.
    FAtualiza->Bind(int(FCampos.size()) + 1, Chave);
    FAtualiza->StepToEnd();
    // Deleted by another station since it was read.
    if (FConexao.RowsChanged() == 0) throw EVtmError(CadastroNaoEncontrado(FCadastro, Chave));
    FTrilha.Alterado(Chave, *Antes, Valores);
}
