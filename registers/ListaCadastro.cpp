#include "ListaCadastro.h"

#include "ValidacaoCadastro.h"

#include "DbQuery.h"
#include "RecordFilter.h"

#include <QStringMatcher>

#include <algorithm>
#include <numeric>

namespace {
// Marks nobody types: between two fields of a row, and after each row. A search text never holds
// them, so no match runs from one field or row into the next.
constexpr QChar FimCampo(u'\x1e'), FimLinha(u'\x1f');

QString SemMarcas(QString Texto) {
    Texto.replace(FimCampo, QLatin1Char(' '));
    Texto.replace(FimLinha, QLatin1Char(' '));
    return Texto;
}
} // namespace

TListaCadastro::TListaCadastro(DbConnection& Conexao, TTipoCadastro Tipo)
    : FConexao(Conexao), FCadastro(Cadastro(Tipo)) {
    for (const TCampoCadastro& Campo : FCadastro.Campos)
        if (Campo.NaLista) FColunas << &Campo;
}

void TListaCadastro::Carrega() {
    QStringList Colunas{QStringLiteral("t.") + FCadastro.NomeChave()};
    for (const TCampoCadastro* Campo : FColunas)
        Colunas << QStringLiteral("t.") + Campo->Coluna;
    if (FCadastro.Papel)
        Colunas << QStringLiteral("(SELECT coalesce(r.INATIVO, 0) FROM %1 r WHERE r.%2 = t.%2)")
                       .arg(QLatin1String(FCadastro.Papel), FCadastro.NomeChave());
    QString Sql =
        QStringLiteral("SELECT %1 FROM %2 t").arg(Colunas.join(QStringLiteral(", ")), FCadastro.NomeTabela());
    if (*FCadastro.Condicao) Sql += QStringLiteral(" WHERE ") + QLatin1String(FCadastro.Condicao);
    Sql += QStringLiteral(" ORDER BY t.%1, t.%2")
               .arg(QLatin1String(FCadastro.ColunaNome), FCadastro.NomeChave());
    DbQuery Consulta(&FConexao);
    Consulta.SQL = QStringList{Sql};
    Consulta.Open();
    FLinhas = Consulta.Result();

    // Folded row by row: the engine's normalization slows down on long texts.
    FTextos.clear();
    FFins.clear();
    FFins.reserve(std::size_t(Linhas()));
    QString Linha;
    for (int Indice = 0; Indice < Linhas(); ++Indice) {
        Linha.clear();
        for (int Coluna = 0; Coluna < FColunas.size(); ++Coluna) {
            if (Coluna) Linha += FimCampo;
            Linha += SemMarcas(Texto(Indice, Coluna));
        }
        FTextos += FoldForSearch(Linha);
        FFins.push_back(FTextos.size());
        FTextos += FimLinha;
    }
}

int TListaCadastro::Linhas() const { return FLinhas ? FLinhas->RowCount() : 0; }

qint64 TListaCadastro::Chave(int Linha) const { return FLinhas->Value(Linha, 0).toLongLong(); }

QString TListaCadastro::Texto(int Linha, int Coluna) const {
    return TextoDoValor(*FColunas[Coluna], FLinhas->Value(Linha, Coluna + 1));
}

bool TListaCadastro::Inativo(int Linha) const {
    return FCadastro.Papel && FLinhas->Value(Linha, int(FColunas.size()) + 1).toLongLong() != 0;
}

int TListaCadastro::LinhaDaChave(qint64 Chave) const {
    for (int Linha = 0; Linha < Linhas(); ++Linha)
        if (this->Chave(Linha) == Chave) return Linha;
    return -1;
}

std::vector<int> TListaCadastro::Filtra(const QString& Procurado) const {
    const QString Dobrado = FoldForSearch(SemMarcas(Procurado));
    std::vector<int> Achadas;
    if (Dobrado.isEmpty()) {
        Achadas.resize(std::size_t(Linhas()));
        std::iota(Achadas.begin(), Achadas.end(), 0);
        return Achadas;
    }
    // One pass over all the texts; after a match the search goes on at the next row.
    const QStringMatcher Procura(Dobrado);
    for (qsizetype Posicao = Procura.indexIn(FTextos, 0); Posicao >= 0;) {
        const auto Fim = std::upper_bound(FFins.begin(), FFins.end(), Posicao);
        if (Fim == FFins.end()) break;
        Achadas.push_back(int(Fim - FFins.begin()));
        Posicao = Procura.indexIn(FTextos, *Fim + 1);
    }
    return Achadas;
}
