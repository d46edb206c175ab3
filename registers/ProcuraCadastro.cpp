#include "ProcuraCadastro.h"

#include "CpfCnpj.h"
#include "FieldValue.h"
#include "Placa.h"

namespace {
// The condition on the natural key, as the indexes IX_PESSOA_CPFCNPJ, IX_VEICULO_PLACA,
// IX_PRODUTO_NOME and IX_LOCAL_NOME (LocalSchema.cpp) hold it, so that the engine takes them.
QString Condicao(const TCampoCadastro& Campo) {
    const QString Coluna = QStringLiteral("t.") + Campo.Coluna;
    switch (Campo.Formato) {
    case TFormato::Cpf:
    case TFormato::CpfCnpj:
        return Coluna + QStringLiteral(" IN (?1, ?2)");
    case TFormato::Placa:
        return QStringLiteral("upper(trim(%1)) IN (?1, ?2)").arg(Coluna);
    default:
        return QStringLiteral("upper(trim(%1)) = upper(?1)").arg(Coluna);
    }
}

// The forms the stored value may have been written in, bound in the condition's order.
QStringList Formas(const TCampoCadastro& Campo, const QString& Valor) {
    switch (Campo.Formato) {
    case TFormato::Cpf:
    case TFormato::CpfCnpj:
        return {Valor, CpfCnpjSemPontuacao(Valor)};
    case TFormato::Placa:
        return {Valor, PlacaComHifen(Valor)};
    default:
        return {Valor};
    }
}
} // namespace

TProcuraCadastro::TProcuraCadastro(DbConnection& Conexao, const TCadastro& Cadastro) : FCadastro(Cadastro) {
    QString Sql = QStringLiteral("SELECT t.%1, t.%2 FROM %3 t WHERE %4")
                      .arg(Cadastro.NomeChave(), QLatin1String(Cadastro.ColunaNome), Cadastro.NomeTabela(),
                           Condicao(Cadastro.CampoNatural()));
    // Rows written by other means may repeat a key: the first the index gives, the oldest of the
    // form looked for first, is the register's. An ORDER BY here would lead the engine to read the
    // whole table in key order instead.
    if (*Cadastro.Condicao) Sql += QStringLiteral(" AND ") + QLatin1String(Cadastro.Condicao);
    FConsulta = Conexao.Prepare(Sql);
}

std::optional<TLinhaCadastro> TProcuraCadastro::Procura(const QVariant& ValorNatural) {
    DbStatement& Consulta = *FConsulta;
    const QStringList Valores = Formas(FCadastro.CampoNatural(), ValorNatural.toString());
    for (int Indice = 0; Indice < Valores.size(); ++Indice)
        Consulta.Bind(Indice + 1, Valores[Indice], FieldKind::String);
    if (!Consulta.Step()) return std::nullopt;
    TLinhaCadastro Linha{Consulta.Int64(0), Consulta.Text(1).trimmed()};
    Consulta.Reset();
    return Linha;
}
