#include "BuscaPesagem.h"

#include "PesagemCancelada.h"
#include "RecordFilter.h"
#include "uAux.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

bool TFiltroPesagem::Vazio() const {
    return Texto.isEmpty() && De.isNull() && Ate.isNull() && !EmAberto && !OcultaCanceladas;
}

namespace {
// The index a database has: FTS5 (the file's), a plain table with trigram indexes (the server's),
// a plain table searched by reading it whole (an engine without either), or nothing usable, when
// the database could not take it (the search then reads the snapshots themselves).
enum class TIndice { Nenhum, Tabela, Fts, Trigramas };

// A step of the catch-up holds the file's write lock for about this long: another program waits no
// longer to write, and to read only while the step commits.
constexpr qint64 PassoMs = 150;
// Weighings of the first step, before the pace is known, and the bounds of any step.
constexpr int PassoInicial = 500, PassoMinimo = 50, PassoMaximo = 20000;
// The index rows of a step are read and deleted this many weighings at a time.
constexpr int ChavesPorLeitura = 100;

// The texts a weighing is found by, in the index's column order.
using TTextos = std::array<QString, 5>;

// Separates several rows of one snapshot joined into a text: a control character nobody types, so
// that no search runs from one into the next.
const QChar Separador = QChar(0x1f);

// The texts of the weighing whose key is Chave, from its snapshots, then the numbers it had at a
// station before it was copied to the server (PESAGEM_NUMERO_ANTERIOR; null where there is no
// such table).
QString ColunasTextos(DbConnection& Conexao, const QString& Chave) {
    const DbEngine& Motor = Conexao.Engine();
    const QString Juncao = QStringLiteral("'\x1f'");
    const char* const Origens[][2] = {{"PESAGEM_VEICULO", "PLACA"},
                                      {"PESAGEM_MOTORISTA", "NOME"},
                                      {"PESAGEM_PESSOA", "NOME"},
                                      {"PESAGEM_PRODUTO", "NOME"}};
    QStringList Colunas;
    for (const auto& [Tabela, Coluna] : Origens)
        Colunas << QStringLiteral("(SELECT %1 FROM %2 WHERE IDC_PESAGEM = %3)")
                       .arg(Motor.GroupConcat(QLatin1String(Coluna), Juncao), QLatin1String(Tabela), Chave);
    Colunas << (Conexao.HasTable(QStringLiteral("PESAGEM_NUMERO_ANTERIOR"))
                    ? QStringLiteral("(SELECT %1 FROM PESAGEM_NUMERO_ANTERIOR WHERE IDC_PESAGEM = %2)")
                          .arg(Motor.GroupConcat(QStringLiteral("CAST(NUMERO AS varchar(12))"), Juncao),
                               Chave)
                    : QStringLiteral("NULL"));
    return Colunas.join(QStringLiteral(", "));
}

// From the columns NUMERO and ColunasTextos onwards: the numbers as the list shows them (at least
// nine digits, zero-filled), the current one first, the names folded as searches compare them.
TTextos TextosDe(const DbStatement& Consulta, int Primeira) {
    const qint64 Numero = Consulta.Int64(Primeira);
    TTextos Textos;
    Textos[0] = NumeroPesagem(Numero);
    for (int Campo = 1; Campo < int(Textos.size()); ++Campo)
        Textos[Campo] = FoldForSearch(Consulta.Text(Primeira + Campo));
    const int Anteriores = Primeira + int(Textos.size());
    if (!Consulta.IsNull(Anteriores))
        for (const QString& Anterior : Consulta.Text(Anteriores).split(Separador))
            Textos[0] += Separador + NumeroPesagem(Anterior.toLongLong());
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

// The index the database holds.
TIndice IndiceDe(DbConnection& Conexao) {
    DbEngine& Motor = Conexao.Engine();
    if (!Motor.HasTable(QStringLiteral("BUSCA_PESAGEM")) ||
        !Motor.HasTable(QStringLiteral("BUSCA_PESAGEM_PENDENTE")))
        return TIndice::Nenhum;
    switch (Motor.TextIndexOf(QStringLiteral("BUSCA_PESAGEM"))) {
    case DbEngine::TextIndex::FullText:
        return TIndice::Fts;
    case DbEngine::TextIndex::Trigrams:
        return TIndice::Trigramas;
    case DbEngine::TextIndex::None:
        break;
    }
    return TIndice::Tabela;
}

// Trigrams find any text of three characters or more; a shorter one is looked for in every row,
// and matches most of them anyway.
bool PorTrigramas(TIndice Indice, const QString& Dobrado) {
    return !Dobrado.isEmpty() && (Indice == TIndice::Fts || Indice == TIndice::Trigramas) &&
           Dobrado.toUcs4().size() >= 3;
}

// FTS5 keeps the weighing's key as its rowid; a plain table in its own column.
QString ChaveDoIndice(TIndice Indice) {
    return Indice == TIndice::Fts ? QStringLiteral("rowid") : QStringLiteral("IDC_PESAGEM");
}

// A LIKE pattern (escaped by a backslash) that finds Texto anywhere, its own % and _ as they are.
QString PadraoContem(const QString& Texto) {
    QString Padrao = Texto;
    Padrao.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + Padrao + QLatin1Char('%');
}

void Atualiza(DbConnection& Conexao, TIndice Indice, const std::function<bool(qint64, qint64)>& Progresso) {
    if (Contagem(Conexao, QStringLiteral("SELECT EXISTS (SELECT 1 FROM BUSCA_PESAGEM_PENDENTE)")) == 0)
        return;
    // The work is counted in marks, which the engine counts at once (weighings, each marked as
    // often as it was written, would take a second to count at a million).
    const qint64 Total = Contagem(Conexao, QStringLiteral("SELECT count(*) FROM BUSCA_PESAGEM_PENDENTE"));
    // A step takes the marks of its weighings before it reads their texts: a write that commits
    // meanwhile leaves a mark of its own, for the next step. A weighing written several times since
    // is marked as often, and taken in once.
    StatementPtr Toma = Conexao.Prepare(QStringLiteral(
        "DELETE FROM BUSCA_PESAGEM_PENDENTE WHERE IDC_PESAGEM <= (SELECT max(IDC_PESAGEM) FROM"
        " (SELECT DISTINCT IDC_PESAGEM FROM BUSCA_PESAGEM_PENDENTE ORDER BY IDC_PESAGEM LIMIT ?1) f)"
        " RETURNING IDC_PESAGEM"));
    // ChavesPorLeitura keys at a time; those past the step's last are null, and match nothing.
    QStringList Parametros;
    for (int Parametro = 1; Parametro <= ChavesPorLeitura; ++Parametro)
        Parametros << QLatin1Char('?') + QString::number(Parametro);
    StatementPtr Le = Conexao.Prepare(QStringLiteral("SELECT p.IDC_PESAGEM, p.NUMERO, %1 FROM PESAGEM p"
                                                     " WHERE p.IDC_PESAGEM IN (%2)")
                                          .arg(ColunasTextos(Conexao, QStringLiteral("p.IDC_PESAGEM")),
                                               Parametros.join(QStringLiteral(", "))));
    const QString Chave = ChaveDoIndice(Indice);
    StatementPtr Apaga = Conexao.Prepare(QStringLiteral("DELETE FROM BUSCA_PESAGEM WHERE %1 IN (%2)")
                                             .arg(Chave, Parametros.join(QStringLiteral(", "))));
    StatementPtr Grava =
        Conexao.Prepare(QStringLiteral("INSERT INTO BUSCA_PESAGEM (%1, NUMERO, PLACA, MOTORISTA,"
                                       " PESSOA, PRODUTO) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                            .arg(Chave));
    std::vector<qint64> Chaves;
    std::unordered_map<qint64, TTextos> Textos;
    const auto LigaChaves = [&Chaves](DbStatement& Comando, std::size_t Inicio) {
        for (int Parametro = 0; Parametro < ChavesPorLeitura; ++Parametro) {
            const std::size_t Posicao = Inicio + std::size_t(Parametro);
            Comando.Bind(Parametro + 1, Posicao < Chaves.size() ? QVariant(Chaves[Posicao]) : QVariant());
        }
    };
    const bool Passos = !Conexao.InTransaction();
    int Quantos = PassoInicial;
    qint64 Feitos = 0;
    QElapsedTimer Relogio;
    for (;;) {
        Relogio.start();
        // Each step takes the write lock at its start, so a writer of another program is waited
        // for, and gives it up at its end. On a server, catch-ups of other stations wait too.
        std::optional<TransactionGuard> Transacao;
        if (Passos) Transacao.emplace(Conexao);
        Conexao.Engine().LockAgainstWriters(QStringLiteral("BUSCA_PESAGEM"));
        Chaves.clear();
        Toma->Bind(1, Quantos);
        while (Toma->Step())
            Chaves.push_back(Toma->Int64(0));
        Toma->Reset();
        const qint64 Marcas = qint64(Chaves.size());
        if (Chaves.empty()) break;
        std::sort(Chaves.begin(), Chaves.end());
        Chaves.erase(std::unique(Chaves.begin(), Chaves.end()), Chaves.end());
        // The step is read whole before it is written.
        Textos.clear();
        for (std::size_t Inicio = 0; Inicio < Chaves.size(); Inicio += ChavesPorLeitura) {
            LigaChaves(*Le, Inicio);
            while (Le->Step())
                Textos.emplace(Le->Int64(0), TextosDe(*Le, 1));
            Le->Reset();
        }
        for (std::size_t Inicio = 0; Inicio < Chaves.size(); Inicio += ChavesPorLeitura) {
            LigaChaves(*Apaga, Inicio);
            Apaga->StepToEnd();
        }
        for (const qint64 Pesagem : Chaves) {
            const auto Lidos = Textos.find(Pesagem);
            if (Lidos == Textos.end()) continue; // the weighing is gone
            Grava->Bind(1, Pesagem);
            for (int Campo = 0; Campo < int(Lidos->second.size()); ++Campo)
                Grava->Bind(Campo + 2, Lidos->second[Campo]);
            Grava->StepToEnd();
        }
        Feitos += Marcas;
        if (Transacao) Transacao->Commit();
        if (Progresso && !Progresso(Feitos, qMax(Total, Feitos))) return;
        // A short step took in the last of them; marks written since wait for the next catch-up.
        if (int(Chaves.size()) < Quantos) break;
        // The next step sized by this one's pace, growing or shrinking at most twofold.
        const qint64 Ns = qMax<qint64>(Relogio.nsecsElapsed(), 1);
        const qint64 PeloRitmo = qint64(Quantos) * PassoMs * 1000000 / Ns;
        Quantos = int(
            std::clamp<qint64>(PeloRitmo, qMax(PassoMinimo, Quantos / 2), qMin(PassoMaximo, Quantos * 2)));
    }
}
} // namespace

void AtualizaIndiceBusca(DbConnection& Conexao, const std::function<bool(qint64, qint64)>& Progresso) {
    const TIndice Indice = IndiceDe(Conexao);
    if (Indice != TIndice::Nenhum) Atualiza(Conexao, Indice, Progresso);
}

bool IndiceBuscaAtrasado(DbConnection& Conexao, int Limite) {
    if (IndiceDe(Conexao) == TIndice::Nenhum) return false;
    StatementPtr Consulta = Conexao.Prepare(
        QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM BUSCA_PESAGEM_PENDENTE LIMIT ?1) f"));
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
    if (Indice != TIndice::Nenhum && !Dobrado.isEmpty()) Atualiza(Conexao, Indice, {});
    QStringList Condicoes;
    // A day's times sort from the bare date up to the next day's bare date (the file keeps DATAHORA
    // as text "yyyy-MM-dd HH:mm:ss.zzz", the server as a timestamp). Open weighings are read through
    // their own index, which holds DATAHORA too: the file's engine is kept from going through every
    // weighing of the period instead.
    const QString DataHora = Filtro.EmAberto ? Conexao.Engine().WithoutIndex(QStringLiteral("p.DATAHORA"))
                                             : QStringLiteral("p.DATAHORA");
    if (!Filtro.De.isNull()) Condicoes << DataHora + QStringLiteral(" >= :de");
    if (!Filtro.Ate.isNull()) Condicoes << DataHora + QStringLiteral(" < :ate");
    // Word for word the condition of the index IX_PESAGEM_EM_ABERTO, so that the engine takes it.
    if (Filtro.EmAberto)
        Condicoes << QStringLiteral("p.TIPO = 1 AND p.ENTRADA_PESO IS NOT NULL AND p.SAIDA_PESO IS NULL");
    const bool Varredura = !Dobrado.isEmpty() && Indice == TIndice::Nenhum;
    const bool Trigramas = PorTrigramas(Indice, Dobrado);
    if (Trigramas && Indice == TIndice::Fts) {
        Condicoes << QStringLiteral(
            "p.IDC_PESAGEM IN (SELECT rowid FROM BUSCA_PESAGEM WHERE BUSCA_PESAGEM MATCH :texto)");
    } else if (!Dobrado.isEmpty() && !Varredura) {
        // A plain table is asked with LIKE, which the server's trigram indexes serve; FTS5, for a text
        // too short for its trigrams, reads every row.
        const QString Condicao = Indice == TIndice::Fts ? QStringLiteral("instr(%1, :texto) > 0")
                                                        : QStringLiteral("%1 LIKE :texto ESCAPE '\\'");
        QStringList Colunas;
        for (const char* Coluna : {"NUMERO", "PLACA", "MOTORISTA", "PESSOA", "PRODUTO"})
            Colunas << Condicao.arg(QLatin1String(Coluna));
        Condicoes << QStringLiteral("p.IDC_PESAGEM IN (SELECT %1 FROM BUSCA_PESAGEM WHERE %2)")
                         .arg(ChaveDoIndice(Indice), Colunas.join(QStringLiteral(" OR ")));
    }
    QString Sql = QStringLiteral("SELECT p.IDC_PESAGEM");
    if (Varredura)
        Sql += QStringLiteral(", p.NUMERO, ") + ColunasTextos(Conexao, QStringLiteral("p.IDC_PESAGEM"));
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
                       Indice != TIndice::Fts ? PadraoContem(Dobrado)
                       : Trigramas            ? QLatin1Char('"') +
                                         QString(Dobrado).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                                         QLatin1Char('"')
                                   : Dobrado);
    // A voided weighing is never open, whatever weights it has. The voided ones are few: their keys,
    // read at once, are left out as the answer is read, where a look-up in the database for each
    // weighing would cost a million of them at a million weighings.
    const std::unordered_set<qint64> Canceladas =
        Filtro.EmAberto || Filtro.OcultaCanceladas ? ChavesCanceladas(Conexao) : std::unordered_set<qint64>();
    std::vector<qint64> Chaves;
    while (Consulta->Step())
        if (!Canceladas.count(Consulta->Int64(0)) && (!Varredura || Contem(TextosDe(*Consulta, 1), Dobrado)))
            Chaves.push_back(Consulta->Int64(0));
    return Chaves;
}
