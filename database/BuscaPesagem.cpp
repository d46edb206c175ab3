#include "BuscaPesagem.h"

#include "RecordFilter.h"
#include "uAux.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <optional>

bool TFiltroPesagem::Vazio() const { return Texto.isEmpty() && De.isNull() && Ate.isNull() && !EmAberto; }

namespace {
enum class TIndice { Nenhum, Tabela, Fts };

// A step of the catch-up holds the file's write lock for about this long: another program waits no
// longer to write, and to read only while the step commits.
constexpr qint64 PassoMs = 150;
// Weighings of the first step, before the pace is known, and the bounds of any step.
constexpr int PassoInicial = 500, PassoMinimo = 50, PassoMaximo = 20000;

// The texts a weighing is found by, in the index's column order.
using TTextos = std::array<QString, 5>;

// The texts of the weighing whose key is %1, from its snapshots; several rows of one snapshot come
// joined by a control character nobody types, so that no search runs from one into the next.
const char* const ColunasTextos =
    "(SELECT group_concat(PLACA, char(31)) FROM PESAGEM_VEICULO WHERE IDC_PESAGEM = %1),"
    " (SELECT group_concat(NOME, char(31)) FROM PESAGEM_MOTORISTA WHERE IDC_PESAGEM = %1),"
    " (SELECT group_concat(NOME, char(31)) FROM PESAGEM_PESSOA WHERE IDC_PESAGEM = %1),"
    " (SELECT group_concat(NOME, char(31)) FROM PESAGEM_PRODUTO WHERE IDC_PESAGEM = %1)";

// From the columns NUMERO and ColunasTextos onwards: the number as the list shows it (at least nine
// digits, zero-filled), the names folded as searches compare them.
TTextos TextosDe(const DbStatement& Consulta, int Primeira) {
    const qint64 Numero = Consulta.Int64(Primeira);
    TTextos Textos;
    Textos[0] = NumeroPesagem(Numero);
    for (int Campo = 1; Campo < int(Textos.size()); ++Campo)
        Textos[Campo] = FoldForSearch(Consulta.Text(Primeira + Campo));
    return Textos;
}

bool Contem(const TTextos& Textos, const QString& Dobrado) {
    for (const QString& Campo : Textos)
        if (Campo.contains(Dobrado)) return true;
    return false;
}

qint64 Contagem(DbConnection& Conexao, const QString& Sql) {
    StatementPtr Consulta = Conexao.Prepare(Sql);
    Consulta->Step();
    return Consulta->Int64(0);
}

// What this file's index is: FTS5, the plain table of an engine without it, or nothing usable,
// when the file could not take it (the search then reads the snapshots themselves).
TIndice IndiceDe(DbConnection& Conexao) {
    StatementPtr Consulta = Conexao.Prepare(QStringLiteral(
        "SELECT (SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'BUSCA_PESAGEM'),"
        " EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'BUSCA_PESAGEM_PENDENTE')"));
    Consulta->Step();
    if (Consulta->IsNull(0) || Consulta->Int64(1) == 0) return TIndice::Nenhum;
    return Consulta->Text(0).contains(QLatin1String("fts5"), Qt::CaseInsensitive) ? TIndice::Fts
                                                                                  : TIndice::Tabela;
}

// Trigrams find any text of three characters or more; a shorter one is looked for in every row,
// and matches most of them anyway.
bool PorTrigramas(TIndice Indice, const QString& Dobrado) {
    return !Dobrado.isEmpty() && Indice == TIndice::Fts && Dobrado.toUcs4().size() >= 3;
}

void Atualiza(DbConnection& Conexao, const std::function<bool(qint64, qint64)>& Progresso) {
    if (Contagem(Conexao, QStringLiteral("SELECT EXISTS (SELECT 1 FROM BUSCA_PESAGEM_PENDENTE)")) == 0)
        return;
    // The work is counted in marks, which the engine counts at once (weighings, each marked as
    // often as it was written, would take a second to count at a million).
    const qint64 Total = Contagem(Conexao, QStringLiteral("SELECT count(*) FROM BUSCA_PESAGEM_PENDENTE"));
    // A weighing written several times since is marked as often, and taken in once.
    StatementPtr Lote = Conexao.Prepare(
        QStringLiteral(
            "SELECT f.IDC_PESAGEM, p.IDC_PESAGEM IS NOT NULL, p.NUMERO, %1"
            " FROM (SELECT DISTINCT IDC_PESAGEM FROM BUSCA_PESAGEM_PENDENTE ORDER BY IDC_PESAGEM LIMIT ?1) f"
            " LEFT JOIN PESAGEM p ON p.IDC_PESAGEM = f.IDC_PESAGEM ORDER BY f.IDC_PESAGEM")
            .arg(QLatin1String(ColunasTextos).arg(QStringLiteral("f.IDC_PESAGEM"))));
    StatementPtr Apaga = Conexao.Prepare(QStringLiteral("DELETE FROM BUSCA_PESAGEM WHERE rowid = ?1"));
    StatementPtr Grava =
        Conexao.Prepare(QStringLiteral("INSERT INTO BUSCA_PESAGEM (rowid, NUMERO, PLACA, MOTORISTA, PESSOA, "
                                       "PRODUTO) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    StatementPtr Libera =
        Conexao.Prepare(QStringLiteral("DELETE FROM BUSCA_PESAGEM_PENDENTE WHERE IDC_PESAGEM <= ?1"));
    struct TPendente {
        qint64 Chave;
        bool Existe;
        TTextos Textos;
    };
    std::vector<TPendente> Pendente;
    const bool Passos = !Conexao.InTransaction();
    int Quantos = PassoInicial;
    qint64 Feitos = 0;
    QElapsedTimer Relogio;
    for (;;) {
        Relogio.start();
        // Each step takes the write lock at its start, so a writer of another program is waited
        // for, and gives it up at its end.
        std::optional<TransactionGuard> Transacao;
        if (Passos) Transacao.emplace(Conexao);
        // The step is read whole before it is written: the pending marks it reads are cleared.
        Pendente.clear();
        Lote->Bind(1, Quantos);
        while (Lote->Step())
            Pendente.push_back({Lote->Int64(0), Lote->Int64(1) != 0, TextosDe(*Lote, 2)});
        Lote->Reset();
        if (Pendente.empty()) break;
        for (const TPendente& Pesagem : Pendente) {
            Apaga->Bind(1, Pesagem.Chave);
            Apaga->StepToEnd();
            if (!Pesagem.Existe) continue;
            Grava->Bind(1, Pesagem.Chave);
            for (int Campo = 0; Campo < int(Pesagem.Textos.size()); ++Campo)
                Grava->Bind(Campo + 2, Pesagem.Textos[Campo]);
            Grava->StepToEnd();
        }
        Libera->Bind(1, Pendente.back().Chave);
        Libera->StepToEnd();
        Feitos += Conexao.RowsChanged();
        if (Transacao) Transacao->Commit();
        if (Progresso && !Progresso(Feitos, qMax(Total, Feitos))) return;
        // A short step took in the last of them; marks written since wait for the next catch-up.
        if (int(Pendente.size()) < Quantos) break;
        // The next step sized by this one's pace, growing or shrinking at most twofold.
        const qint64 Ns = qMax<qint64>(Relogio.nsecsElapsed(), 1);
        const qint64 PeloRitmo = qint64(Quantos) * PassoMs * 1000000 / Ns;
        Quantos = int(
            std::clamp<qint64>(PeloRitmo, qMax(PassoMinimo, Quantos / 2), qMin(PassoMaximo, Quantos * 2)));
    }
}
} // namespace

void AtualizaIndiceBusca(DbConnection& Conexao, const std::function<bool(qint64, qint64)>& Progresso) {
    if (IndiceDe(Conexao) != TIndice::Nenhum) Atualiza(Conexao, Progresso);
}

bool IndiceBuscaAtrasado(DbConnection& Conexao, int Limite) {
    if (IndiceDe(Conexao) == TIndice::Nenhum) return false;
    StatementPtr Consulta = Conexao.Prepare(
        QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM BUSCA_PESAGEM_PENDENTE LIMIT ?1)"));
    Consulta->Bind(1, qint64(Limite) + 1);
    Consulta->Step();
    return Consulta->Int64(0) > Limite;
}

bool BuscaVarreTudo(DbConnection& Conexao, const TFiltroPesagem& Filtro) {
    const QString Dobrado = FoldForSearch(Filtro.Texto);
    return !Dobrado.isEmpty() && !PorTrigramas(IndiceDe(Conexao), Dobrado);
}

std::vector<qint64> ChavesPesagem(DbConnection& Conexao, const TFiltroPesagem& Filtro) {
    const TIndice Indice = IndiceDe(Conexao);
    const QString Dobrado = FoldForSearch(Filtro.Texto);
    // Only a text is looked for in the index, which never answers before it is up to date.
    if (Indice != TIndice::Nenhum && !Dobrado.isEmpty()) Atualiza(Conexao, {});
    QStringList Condicoes;
    // DATAHORA is stored as text "yyyy-MM-dd HH:mm:ss.zzz": a day's times sort from the bare date up
    // to the next day's bare date. Open weighings are read through their own index, which holds
    // DATAHORA too: "+" keeps the engine from going through every weighing of the period instead.
    const QString DataHora = Filtro.EmAberto ? QStringLiteral("+p.DATAHORA") : QStringLiteral("p.DATAHORA");
    if (!Filtro.De.isNull()) Condicoes << DataHora + QStringLiteral(" >= :de");
    if (!Filtro.Ate.isNull()) Condicoes << DataHora + QStringLiteral(" < :ate");
    // Word for word the condition of the index IX_PESAGEM_EM_ABERTO, so that the engine takes it.
    if (Filtro.EmAberto)
        Condicoes << QStringLiteral("p.TIPO = 1 AND p.ENTRADA_PESO IS NOT NULL AND p.SAIDA_PESO IS NULL");
    const bool Varredura = !Dobrado.isEmpty() && Indice == TIndice::Nenhum;
    const bool Trigramas = PorTrigramas(Indice, Dobrado);
    if (Trigramas)
        Condicoes << QStringLiteral(
            "p.IDC_PESAGEM IN (SELECT rowid FROM BUSCA_PESAGEM WHERE BUSCA_PESAGEM MATCH :texto)");
    else if (!Dobrado.isEmpty() && !Varredura)
        Condicoes << QStringLiteral(
            "p.IDC_PESAGEM IN (SELECT rowid FROM BUSCA_PESAGEM WHERE instr(NUMERO, :texto) > 0"
            " OR instr(PLACA, :texto) > 0 OR instr(MOTORISTA, :texto) > 0 OR instr(PESSOA, :texto) > 0"
            " OR instr(PRODUTO, :texto) > 0)");
    QString Sql = QStringLiteral("SELECT p.IDC_PESAGEM");
    if (Varredura)
        Sql += QStringLiteral(", p.NUMERO, ") +
               QLatin1String(ColunasTextos).arg(QStringLiteral("p.IDC_PESAGEM"));
    Sql += QStringLiteral(" FROM PESAGEM p");
    if (!Condicoes.isEmpty()) Sql += QStringLiteral(" WHERE ") + Condicoes.join(QStringLiteral(" AND "));
    Sql += QStringLiteral(" ORDER BY p.IDC_PESAGEM");

    StatementPtr Consulta = Conexao.Prepare(Sql);
    const QString Formato = QStringLiteral("yyyy-MM-dd");
    if (int Parametro = Consulta->ParameterIndex(QStringLiteral(":de")))
        Consulta->Bind(Parametro, Filtro.De.toString(Formato));
    if (int Parametro = Consulta->ParameterIndex(QStringLiteral(":ate")))
        Consulta->Bind(Parametro, Filtro.Ate.addDays(1).toString(Formato));
    // Within double quotes an FTS5 query is one literal string, a double quote in it doubled.
    if (int Parametro = Consulta->ParameterIndex(QStringLiteral(":texto")))
        Consulta->Bind(Parametro,
                       Trigramas ? QLatin1Char('"') +
                                       QString(Dobrado).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                                       QLatin1Char('"')
                                 : Dobrado);
    std::vector<qint64> Chaves;
    while (Consulta->Step())
        if (!Varredura || Contem(TextosDe(*Consulta, 1), Dobrado)) Chaves.push_back(Consulta->Int64(0));
    return Chaves;
}
