/*
 * Copies the file's weighings into the server in batches, each batch in its own transaction.
 * MigraPesagens lists the weighings Chaves has no record of, puts those whose number is free first
 * and the rest after, and hands each one to TCopiaPesagens::Copia. Copia inserts the weighing,
 * then its snapshots with references turned into the server's keys, the links between them, the
 * reading reasons, the cancellation and the rows keyed only by the weighing, and records the
 * weighing in Chaves last. TCopiaPesagens reads the role sets and the file's links once, in its
 * constructor. Inicia must run at the start of every transaction, before any NumeroLivre or Copia.
 */
#include "MigraPesagens.h"

#include "ChavesMigradas.h"
#include "DbConnection.h"
#include "MigraCadastros.h"
#include "ServerSchema.h"
#include "TabelaCopiada.h"
#include "uAux.h"

#include <QHash>
#include <QMultiHash>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Weighings per transaction: few enough that the counter row, locked meanwhile, holds the stations'
// saves off for a moment only.
constexpr int PesagensPorTransacao = 50;

// A snapshot of a weighing, the register its reference names, and the role that person must have
// on the server (the foreign key's table).
struct TRetrato {
    // Tabela is the snapshot table and Chave its generated key. Referencia is the column naming
    // the register row, and Cadastro the table under which Chaves maps that row. Papel is the role
    // table the server's person must be in, or null when no role is checked.
    const char *Tabela, *Chave, *Referencia, *Cadastro, *Papel;
};
// FRetratos is built from this array in the same order, and Copia reads Retratos[Indice] beside
// FRetratos[Indice], so the two stay aligned only while FRetratos is filled from this array alone.
const TRetrato Retratos[] = {
    {"PESAGEM_EMPRESA", "IDC_PESAGEMPRESA", "IDC_EMPRESA", "PESSOA", "PESSOA_EMPRESA"},
    {"PESAGEM_USUARIO", "IDC_PESAGUSUARIO", "IDC_USUARIO", "PESSOA", "PESSOA_USUARIO"},
    {"PESAGEM_OPERADOR", "IDC_PESAGOPERADOR", "IDC_OPERADOR", "PESSOA", "PESSOA_USUARIO"},
    {"PESAGEM_VEICULO", "IDC_PESAGVEICULO", "IDC_VEICULO", "VEICULO", nullptr},
    {"PESAGEM_MOTORISTA", "IDC_PESAGMOTORISTA", "IDC_MOTORISTA", "PESSOA", "PESSOA_MOTORISTA"},
    {"PESAGEM_PESSOA", "IDC_PESAGPESSOA", "IDC_PESSOA", "PESSOA", nullptr},
    {"PESAGEM_LOCAL", "IDC_PESAGLOCAL", "IDC_LOCAL", "LOCAL", nullptr},
    {"PESAGEM_PRODUTO", "IDC_PESAGPRODUTO", "IDC_PRODUTO", "PRODUTO", nullptr},
    {"PESAGEM_LEITURA", "IDC_PESAGLEITURA", "IDC_BALANCA", "EQUIPAMENTO_BALANCA", nullptr},
};

// A table linking two snapshots of a weighing, by their keys.
struct TLigacao {
    // Primeira and Segunda are the link table's columns; DaPrimeira and DaSegunda name the
    // snapshot tables whose keys they hold, which are the names Copia looks up in Retratados.
    const char *Tabela, *Primeira, *DaPrimeira, *Segunda, *DaSegunda;
};
const TLigacao Ligacoes[] = {
    {"PESAGEM_VEICULO_MOTORISTA", "IDC_PESAGVEICULO", "PESAGEM_VEICULO", "IDC_PESAGMOTORISTA",
     "PESAGEM_MOTORISTA"},
    {"PESAGEM_LEITURA_USUARIO", "IDC_PESAGLEITURA", "PESAGEM_LEITURA", "IDC_PESAGUSUARIO", "PESAGEM_USUARIO"},
    {"PESAGEM_LEITURA_OPERADOR", "IDC_PESAGLEITURA", "PESAGEM_LEITURA", "IDC_PESAGOPERADOR",
     "PESAGEM_OPERADOR"},
};

// What became of a weighing of the file: gone from the file since it was listed, copied, or copied
// with a new number in place of the one it had.
enum class TCopiada { Ausente, Copiada, Renumerada };

struct TPesagemArquivo {
    // Chave is the file's key of the weighing; Numero is its ticket number, or 0 when the file's
    // is null.
    qint64 Chave, Numero;
};

class TCopiaPesagens {
public:
    TCopiaPesagens(DbConnection& Arquivo, DbConnection& Servidor, TChavesMigradas& Chaves)
        : FServidor(Servidor), FChaves(Chaves),
          FPesagem(Arquivo, Servidor, QStringLiteral("PESAGEM"), QStringLiteral("IDC_PESAGEM"),
                   QStringLiteral("IDC_PESAGEM = ?1")),
          FSegundoId(Arquivo, Servidor, QStringLiteral("IDC_PESAGEM"), {},
                     QStringLiteral("IDC_PESAGEM = ?1")) {
        for (const TRetrato& Retrato : Retratos)
            FRetratos.push_back(std::make_unique<TTabelaCopiada>(
                Arquivo, Servidor, QLatin1String(Retrato.Tabela), QLatin1String(Retrato.Chave),
                QStringLiteral("IDC_PESAGEM = ?1")));
        // The role sets are read once, here, so a role given on the server while the copy runs is
        // not seen by Referenciado.
        for (const char* Papel : {"PESSOA_EMPRESA", "PESSOA_MOTORISTA", "PESSOA_USUARIO"})
            FPapeis.insert(QLatin1String(Papel), PessoasNoPapel(Servidor, QLatin1String(Papel)));
        // The links are read whole once: the file has no index to find them by weighing.
        for (const TLigacao& Ligacao : Ligacoes) {
            StatementPtr Le =
                Arquivo.Prepare(QStringLiteral("SELECT %1, %2 FROM %3")
                                    .arg(QLatin1String(Ligacao.Primeira), QLatin1String(Ligacao.Segunda),
                                         QLatin1String(Ligacao.Tabela)));
            QMultiHash<qint64, qint64>& Pares = FLigados[QLatin1String(Ligacao.Tabela)];
            while (Le->Step())
                Pares.insert(Le->Int64(0), Le->Int64(1));
            FInsereLigacao.push_back(
                Servidor.Prepare(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?1, ?2)")
                                     .arg(QLatin1String(Ligacao.Tabela), QLatin1String(Ligacao.Primeira),
                                          QLatin1String(Ligacao.Segunda))));
        }
        // A voided weighing stays voided, and a typed weight keeps its reason; a file older than them
        // has neither.
        if (Arquivo.HasTable(QStringLiteral("PESAGEM_CANCELAMENTO")))
            FCancelamento =
                std::make_unique<TTabelaCopiada>(Arquivo, Servidor, QStringLiteral("PESAGEM_CANCELAMENTO"),
                                                 QString(), QStringLiteral("IDC_PESAGEM = ?1"));
        if (Arquivo.HasTable(QStringLiteral("PESAGEM_LEITURA_MOTIVO")))
            FMotivo =
                std::make_unique<TTabelaCopiada>(Arquivo, Servidor, QStringLiteral("PESAGEM_LEITURA_MOTIVO"),
                                                 QString(), QStringLiteral("IDC_PESAGLEITURA = ?1"));
        FNumeroUsado = Servidor.Prepare(QStringLiteral("SELECT 1 FROM PESAGEM WHERE NUMERO = ?1"));
        FAnterior = Servidor.Prepare(QStringLiteral(
            "INSERT INTO PESAGEM_NUMERO_ANTERIOR (IDC_PESAGEM, ESTACAO, NUMERO) VALUES (?1, ?2, ?3)"));
        // Selects the counter row with the engine's row-lock clause; stepping it in Inicia takes
        // that lock inside the batch's transaction, before any number is checked.
        FTravaNumeracao = Servidor.Prepare(QStringLiteral("SELECT ULTIMO FROM NUMERACAO_PESAGEM ") +
                                           Servidor.Engine().RowLockClause());
    }

    // Opens a transaction of the copy: readings as they are, and the ticket numbers held still, so
    // that a number found free is still free when the weighing takes it.
    void Inicia() {
        CopiaHistoricoNaTransacao(FServidor);
        FTravaNumeracao->StepToEnd();
    }

    bool NumeroLivre(qint64 Numero) {
        FNumeroUsado->Bind(1, Numero);
        // Step is true when some weighing already has the number; Reset readies the statement for
        // the next number.
        const bool Usado = FNumeroUsado->Step();
        FNumeroUsado->Reset();
        return !Usado;
    }

    // Copies the weighing, with its own number or (Renumera) the next free one.
    TCopiada Copia(const TPesagemArquivo& Pesagem, bool Renumera) {
        std::vector<TLinha> Linhas = FPesagem.Le(Pesagem.Chave);
        // The weighing was listed, then removed from the file: nothing is inserted, and
        // MigraPesagens neither counts it nor records it.
        if (Linhas.empty()) return TCopiada::Ausente;
        TLinha& Linha = Linhas.front();
        if (Renumera) Linha[QStringLiteral("NUMERO")] = QVariant();
        const qint64 Chave = FPesagem.Insere(Linha);
        // A weighing without a number (Numero 0, from a null) is also copied with Renumera, but it
        // has no former number to keep, so it comes back Copiada and no PESAGEM_NUMERO_ANTERIOR
        // row is written. One whose 120 is taken comes back Renumerada, with 120 kept under this
        // station's name.
        const bool Renumerada = Renumera && Pesagem.Numero >= 1;
        if (Renumerada) {
            FAnterior->Bind(1, Chave);
            FAnterior->Bind(2, FChaves.Estacao());
            FAnterior->Bind(3, Pesagem.Numero);
            FAnterior->StepToEnd();
        }
        // For each snapshot table, maps the file's snapshot key to the one the server gave it. The
        // links and reading reasons below are translated through it, so only this weighing's
        // snapshots can be reached.
        QHash<QString, QHash<qint64, qint64>> Retratados;
        for (std::size_t Indice = 0; Indice < FRetratos.size(); ++Indice) {
            const TRetrato& Retrato = Retratos[Indice];
            const QString Referencia = QLatin1String(Retrato.Referencia);
            QHash<qint64, qint64>& Copiados = Retratados[QLatin1String(Retrato.Tabela)];
            for (TLinha& Retratada : FRetratos[Indice]->Le(Pesagem.Chave)) {
                // The file's key is read before the insert; the generated key column is never
                // written, so its value in the row does not matter.
                const qint64 DoArquivo = Retratada[QLatin1String(Retrato.Chave)].toLongLong();
                Retratada[QStringLiteral("IDC_PESAGEM")] = Chave;
                Retratada[Referencia] = Referenciado(Retratada[Referencia], Retrato);
                Copiados.insert(DoArquivo, FRetratos[Indice]->Insere(Retratada));
            }
        }
        for (std::size_t Indice = 0; Indice < std::size(Ligacoes); ++Indice) {
            const TLigacao& Ligacao = Ligacoes[Indice];
            const QMultiHash<qint64, qint64>& Pares = FLigados[QLatin1String(Ligacao.Tabela)];
            const QHash<qint64, qint64>& Primeiros = Retratados[QLatin1String(Ligacao.DaPrimeira)];
            const QHash<qint64, qint64>& Segundos = Retratados[QLatin1String(Ligacao.DaSegunda)];
            // Example: the file has the link (leitura 7, usuario 3). If this copy turned leitura 7
            // into 501 and usuario 3 into 88, the server gets (501, 88). If usuario 3 belongs to
            // another weighing, Segundos lacks it and no row goes in.
            for (auto Primeiro = Primeiros.cbegin(); Primeiro != Primeiros.cend(); ++Primeiro)
                for (auto Par = Pares.constFind(Primeiro.key());
                     Par != Pares.cend() && Par.key() == Primeiro.key(); ++Par) {
                    // A link to a snapshot of another weighing is left out.
                    if (!Segundos.contains(Par.value())) continue;
                    FInsereLigacao[Indice]->Bind(1, Primeiro.value());
                    FInsereLigacao[Indice]->Bind(2, Segundos.value(Par.value()));
                    FInsereLigacao[Indice]->StepToEnd();
                }
        }
        if (FMotivo) {
            const QHash<qint64, qint64>& Leituras = Retratados[QStringLiteral("PESAGEM_LEITURA")];
            for (auto Leitura = Leituras.cbegin(); Leitura != Leituras.cend(); ++Leitura)
                for (TLinha& Motivo : FMotivo->Le(Leitura.key())) {
                    Motivo[QStringLiteral("IDC_PESAGLEITURA")] = Leitura.value();
                    FMotivo->Insere(Motivo);
                }
        }
        if (FCancelamento)
            for (TLinha& Cancelamento : FCancelamento->Le(Pesagem.Chave)) {
                Cancelamento[QStringLiteral("IDC_PESAGEM")] = Chave;
                // The cancelling user goes through Chaves as a PESSOA only: unlike snapshot
                // references, no role is checked, and an unmapped user becomes null.
                const QVariant Usuario = Cancelamento[QStringLiteral("IDC_USUARIO")];
                const std::optional<qint64> UsuarioServidor =
                    Usuario.isNull() ? std::nullopt
                                     : FChaves.DoServidor(QStringLiteral("PESSOA"), Usuario.toLongLong());
                Cancelamento[QStringLiteral("IDC_USUARIO")] =
                    UsuarioServidor ? QVariant(*UsuarioServidor) : QVariant();
                FCancelamento->Insere(Cancelamento);
            }
        // These rows have no generated key; each goes in with the new weighing key.
        for (TLinha& SegundoId : FSegundoId.Le(Pesagem.Chave)) {
            SegundoId[QStringLiteral("IDC_PESAGEM")] = Chave;
            FSegundoId.Insere(SegundoId);
        }
        // Recorded last, in the same transaction as the rows: the weighing counts as copied only
        // when everything above went in with it.
        FChaves.Registra(QStringLiteral("PESAGEM"), Pesagem.Chave, Chave);
        return Renumerada ? TCopiada::Renumerada : TCopiada::Copiada;
    }

private:
    // The server's row a snapshot's reference names: none when the file's row is gone, or (for a
    // person) lacks on the server the role the reference requires; the snapshot keeps its texts.
    QVariant Referenciado(const QVariant& DoArquivo, const TRetrato& Retrato) const {
        if (DoArquivo.isNull()) return {};
        const std::optional<qint64> DoServidor =
            FChaves.DoServidor(QLatin1String(Retrato.Cadastro), DoArquivo.toLongLong());
        if (!DoServidor) return {};
        // Example: an operator mapped to server person 40, with 40 missing from the PESSOA_USUARIO
        // set, gives null. A PESAGEM_PESSOA reference has no Papel and needs only the mapping.
        if (Retrato.Papel && !FPapeis.value(QLatin1String(Retrato.Papel)).contains(*DoServidor)) return {};
        return *DoServidor;
    }

    DbConnection& FServidor;
    TChavesMigradas& FChaves;
    TTabelaCopiada FPesagem, FSegundoId;
    std::unique_ptr<TTabelaCopiada> FCancelamento, FMotivo;
    std::vector<std::unique_ptr<TTabelaCopiada>> FRetratos;
    QHash<QString, QSet<qint64>> FPapeis;
    QHash<QString, QMultiHash<qint64, qint64>> FLigados;
    std::vector<StatementPtr> FInsereLigacao;
    StatementPtr FNumeroUsado, FAnterior, FTravaNumeracao;
};

// Lists, in key order, the file's weighings Chaves has no record of, so a run resumed after an
// interruption starts at the first weighing not yet committed.
std::vector<TPesagemArquivo> PesagensDoArquivo(DbConnection& Arquivo, const TChavesMigradas& Chaves) {
    StatementPtr Le =
        Arquivo.Prepare(QStringLiteral("SELECT IDC_PESAGEM, NUMERO FROM PESAGEM ORDER BY IDC_PESAGEM"));
    std::vector<TPesagemArquivo> Pesagens;
    while (Le->Step()) {
        const qint64 Chave = Le->Int64(0);
        if (!Chaves.DoServidor(QStringLiteral("PESAGEM"), Chave))
            Pesagens.push_back({Chave, Le->IsNull(1) ? 0 : Le->Int64(1)});
    }
    return Pesagens;
}
} // namespace

TResultadoPesagens MigraPesagens(DbConnection& Arquivo, DbConnection& Servidor, TChavesMigradas& Chaves,
                                 qint64 Limite, const std::function<void(qint64, qint64)>& Progresso) {
    TCopiaPesagens Copia(Arquivo, Servidor, Chaves);
    const std::vector<TPesagemArquivo> Pesagens = PesagensDoArquivo(Arquivo, Chaves);
    // Total also counts weighings that may turn out absent, so the last progress report can stay
    // below Total.
    const qint64 Total = qint64(Pesagens.size());
    TResultadoPesagens Resultado;
    // Those that keep their numbers go first, so that no renumbered one takes the number of one
    // still to come; the rest follow in the file's order.
    std::vector<TPesagemArquivo> Primeiras, Depois;
    for (const TPesagemArquivo& Pesagem : Pesagens)
        (Pesagem.Numero >= 1 ? Primeiras : Depois).push_back(Pesagem);
    std::vector<TPesagemArquivo> NumerosTomados;
    for (const bool Renumera : {false, true}) {
        std::vector<TPesagemArquivo> Lista = Renumera ? std::move(Depois) : std::move(Primeiras);
        if (Renumera) {
            // The second pass merges the weighings whose number was taken with those that had
            // none, and sorts them by file key, so renumbering follows the file's order.
            Lista.insert(Lista.end(), NumerosTomados.begin(), NumerosTomados.end());
            std::sort(Lista.begin(), Lista.end(),
                      [](const TPesagemArquivo& A, const TPesagemArquivo& B) { return A.Chave < B.Chave; });
        }
        for (std::size_t Inicio = 0; Inicio < Lista.size();) {
            // Checked before a transaction opens: once the limit is reached, the copy returns
            // marked incomplete without opening an empty transaction.
            if (Limite > 0 && Resultado.Copiadas >= Limite) {
                Resultado.Completa = false;
                return Resultado;
            }
            TransactionGuard Transacao(Servidor);
            Copia.Inicia();
            qint64 Copiadas = 0, Renumeradas = 0;
            std::vector<TPesagemArquivo> Tomados;
            // Vez counts only the weighings copied. Those set aside or found absent still advance
            // Inicio but not Vez, so a batch may go through more than PesagensPorTransacao
            // entries.
            for (int Vez = 0; Vez < PesagensPorTransacao && Inicio < Lista.size(); ++Inicio) {
                // When the limit is reached inside a batch, the break leaves Inicio at the next
                // weighing, what is already in gets committed, and the check above then returns.
                if (Limite > 0 && Resultado.Copiadas + Copiadas >= Limite) break;
                const TPesagemArquivo& Pesagem = Lista[Inicio];
                // NumeroLivre sees the rows this transaction inserted: if the file has two
                // weighings numbered 120 and the server has none, the first keeps 120 and the
                // second is set aside for renumbering.
                if (!Renumera && !Copia.NumeroLivre(Pesagem.Numero)) {
                    Tomados.push_back(Pesagem);
                    continue;
                }
                TCopiada Copiada;
                try {
                    Copiada = Copia.Copia(Pesagem, Renumera);
                } catch (const std::exception& E) {
                    // The exception leaves before Commit, so this batch is not committed; the
                    // message names the weighing's number and its file key.
                    throw EVtmError(QStringLiteral("pesagem %1, chave %2 do arquivo: %3")
                                        .arg(Pesagem.Numero)
                                        .arg(Pesagem.Chave)
                                        .arg(ExceptionText(E)));
                }
                if (Copiada == TCopiada::Ausente) continue;
                if (Copiada == TCopiada::Renumerada) ++Renumeradas;
                ++Copiadas;
                ++Vez;
            }
            Transacao.Commit();
            Resultado.Copiadas += Copiadas;
            Resultado.Renumeradas += Renumeradas;
            NumerosTomados.insert(NumerosTomados.end(), Tomados.begin(), Tomados.end());
            if (Progresso) Progresso(Resultado.Copiadas, Total);
        }
    }
    return Resultado;
}
