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

// The query's columns before the listed fields: the key and the name the list is ordered by.
constexpr int ColunasAntes = 2;
} // namespace

TListaCadastro::TListaCadastro(DbConnection& Conexao, TTipoCadastro Tipo)
    : FConexao(Conexao), FCadastro(Cadastro(Tipo)) {
    for (const TCampoCadastro& Campo : FCadastro.Campos)
        if (Campo.NaLista) FColunas << &Campo;
    Recomeca();
}

void TListaCadastro::Recomeca() {
    FFase = TFase::SemNome;
    FUltimoNome = QVariant();
    FUltimaChave.reset();
    FChaves.clear();
    FInativos.clear();
    FExibidos.clear();
    FTextos.clear();
    FFinsExibidos.clear();
    FFins.clear();
}

QString TListaCadastro::Consulta(TFase Fase, int Quantas, QVariantList& Parametros) const {
    const QString Chave = QStringLiteral("t.") + FCadastro.NomeChave();
    const QString Nome = QStringLiteral("t.") + QLatin1String(FCadastro.ColunaNome);
    QStringList Colunas{Chave, Nome};
    for (const TCampoCadastro* Campo : FColunas)
        Colunas << QStringLiteral("t.") + Campo->Coluna;
    if (FCadastro.Papel)
        Colunas << QStringLiteral("(SELECT coalesce(r.INATIVO, 0) FROM %1 r WHERE r.%2 = t.%2)")
                       .arg(QLatin1String(FCadastro.Papel), FCadastro.NomeChave());
    QStringList Condicoes;
    if (*FCadastro.Condicao) Condicoes << QLatin1String(FCadastro.Condicao);
    // Both slices go on through the index of the name, which holds the key too. Only the values
    // the condition uses are bound: the server must tell each one's type from the statement.
    QString Ordem;
    if (Fase == TFase::SemNome) {
        Condicoes << Nome + QStringLiteral(" IS NULL");
        if (FUltimaChave) {
            Condicoes << Chave + QStringLiteral(" > ?");
            Parametros << *FUltimaChave;
        }
        Ordem = Chave;
    } else {
        if (FUltimaChave) {
            Condicoes << QStringLiteral("(%1, %2) > (?, ?)").arg(Nome, Chave);
            Parametros << FUltimoNome << *FUltimaChave;
        } else {
            Condicoes << Nome + QStringLiteral(" IS NOT NULL");
        }
        Ordem = Nome + QStringLiteral(", ") + Chave;
    }
    Parametros << Quantas;
    return QStringLiteral("SELECT %1 FROM %2 t WHERE %3 ORDER BY %4 LIMIT ?")
        .arg(Colunas.join(QStringLiteral(", ")), FCadastro.NomeTabela(),
             Condicoes.join(QStringLiteral(" AND ")), Ordem);
}

int TListaCadastro::Carrega(int Quantas) {
    int Lidas = 0;
    while (Lidas < Quantas && FFase != TFase::Completa) {
        DbQuery Fatia(&FConexao);
        Fatia.SQL = QStringList{Consulta(FFase, Quantas - Lidas, Fatia.Params)};
        Fatia.Open();
        const QueryResult& Resultado = *Fatia.Result();
        for (int Linha = 0; Linha < Resultado.RowCount(); ++Linha)
            Acrescenta(Resultado, Linha);
        Lidas += Resultado.RowCount();
        if (Lidas < Quantas) {
            // This phase has no more rows: the next starts from its first.
            FFase = FFase == TFase::SemNome ? TFase::ComNome : TFase::Completa;
            FUltimoNome = QVariant();
            FUltimaChave.reset();
        }
    }
    return Lidas;
}

void TListaCadastro::Acrescenta(const QueryResult& Resultado, int Linha) {
    FUltimaChave = Resultado.Value(Linha, 0).toLongLong();
    FUltimoNome = Resultado.Value(Linha, 1);
    FChaves.push_back(*FUltimaChave);
    if (FCadastro.Papel)
        FInativos.push_back(Resultado.Value(Linha, ColunasAntes + int(FColunas.size())).toLongLong() != 0);
    // Folded row by row: the engine's normalization slows down on long texts.
    QString Exibido;
    for (int Coluna = 0; Coluna < FColunas.size(); ++Coluna) {
        if (Coluna) Exibido += FimCampo;
        Exibido += SemMarcas(TextoDoValor(*FColunas[Coluna], Resultado.Value(Linha, ColunasAntes + Coluna)));
    }
    FExibidos += Exibido;
    FFinsExibidos.push_back(FExibidos.size());
    FExibidos += FimLinha;
    FTextos += FoldForSearch(Exibido);
    FFins.push_back(FTextos.size());
    FTextos += FimLinha;
}

QString TListaCadastro::Texto(int Linha, int Coluna) const {
    const qsizetype Inicio = Linha ? FFinsExibidos[std::size_t(Linha) - 1] + 1 : 0;
    const QStringView Exibido =
        QStringView(FExibidos).sliced(Inicio, FFinsExibidos[std::size_t(Linha)] - Inicio);
    qsizetype De = 0;
    for (int Anterior = 0; Anterior < Coluna; ++Anterior)
        De = Exibido.indexOf(FimCampo, De) + 1;
    const qsizetype Ate = Exibido.indexOf(FimCampo, De);
    return (Ate < 0 ? Exibido.sliced(De) : Exibido.sliced(De, Ate - De)).toString();
}

bool TListaCadastro::Inativo(int Linha) const { return FCadastro.Papel && FInativos[std::size_t(Linha)]; }

int TListaCadastro::LinhaDaChave(qint64 Chave) const {
    const auto Onde = std::find(FChaves.begin(), FChaves.end(), Chave);
    return Onde == FChaves.end() ? -1 : int(Onde - FChaves.begin());
}

std::vector<int> TListaCadastro::Filtra(const QString& Procurado, int Primeira) const {
    const QString Dobrado = FoldForSearch(SemMarcas(Procurado));
    std::vector<int> Achadas;
    if (Dobrado.isEmpty()) {
        Achadas.resize(std::size_t(qMax(0, Linhas() - Primeira)));
        std::iota(Achadas.begin(), Achadas.end(), Primeira);
        return Achadas;
    }
    // One pass over the texts; after a match the search goes on at the next row.
    const QStringMatcher Procura(Dobrado);
    qsizetype Posicao = Primeira ? FFins[std::size_t(Primeira) - 1] + 1 : 0;
    for (Posicao = Procura.indexIn(FTextos, Posicao); Posicao >= 0;) {
        const auto Fim = std::upper_bound(FFins.begin(), FFins.end(), Posicao);
        if (Fim == FFins.end()) break;
        Achadas.push_back(int(Fim - FFins.begin()));
        Posicao = Procura.indexIn(FTextos, *Fim + 1);
    }
    return Achadas;
}
