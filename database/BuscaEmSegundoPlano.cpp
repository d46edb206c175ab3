#include "BuscaEmSegundoPlano.h"

#include "DbConnection.h"
#include "uAux.h"

#include <QThread>

#include <sqlite3.h>

namespace {
// Engine instructions between two looks at whether the running search went stale: a look costs
// nothing, and a stale scan stops within a millisecond.
constexpr int InstrucoesPorOlhada = 1000;

// What the engine's progress handler looks at, on the search's thread.
struct TEmCurso {
    sqlite3* Banco = nullptr;
    quint64 Geracao = 0;
    const std::atomic<quint64>* Ultima = nullptr;
};

// Stops a stale search; a step of the index's catch-up, in its own transaction, is let finish so
// that what it did is kept.
int InterrompeObsoleta(void* Contexto) {
    const auto* EmCurso = static_cast<const TEmCurso*>(Contexto);
    return EmCurso->Geracao != EmCurso->Ultima->load() && sqlite3_get_autocommit(EmCurso->Banco) != 0;
}
} // namespace

TBuscaEmSegundoPlano::TBuscaEmSegundoPlano(DbConnection& Conexao, QObject* Parent)
    : QObject(Parent), FConexao(Conexao) {}

TBuscaEmSegundoPlano::~TBuscaEmSegundoPlano() {
    if (!FThread) return;
    Cancela();
    {
        std::lock_guard Trava(FTrava);
        FParar = true;
    }
    FAviso.notify_one();
    FThread->wait();
}

void TBuscaEmSegundoPlano::Busca(const TFiltroPesagem& Filtro) {
    {
        std::lock_guard Trava(FTrava);
        FPedido = TPedido{++FGeracao, Filtro};
    }
    if (!FThread) {
        FThread.reset(QThread::create([this, Arquivo = FConexao.Database] { Executa(Arquivo); }));
        FThread->start();
    }
    FAviso.notify_one();
}

void TBuscaEmSegundoPlano::Cancela() {
    std::lock_guard Trava(FTrava);
    ++FGeracao;
    FPedido.reset();
}

void TBuscaEmSegundoPlano::Executa(const QString& Arquivo) {
    // Opened at the first search, and again after one that could not open it.
    std::optional<DbConnection> Conexao;
    TEmCurso EmCurso;
    EmCurso.Ultima = &FGeracao;
    for (;;) {
        TPedido Pedido;
        {
            std::unique_lock Trava(FTrava);
            FAviso.wait(Trava, [this] { return FParar || FPedido; });
            if (FParar) break;
            Pedido = std::move(*FPedido);
            FPedido.reset();
        }
        EmCurso.Geracao = Pedido.Geracao;
        std::vector<qint64> Chaves;
        QString Erro;
        try {
            if (!Conexao) {
                Conexao.emplace();
                Conexao->Database = Arquivo;
                Conexao->Open();
                EmCurso.Banco = Conexao->Handle();
                sqlite3_progress_handler(EmCurso.Banco, InstrucoesPorOlhada, &InterrompeObsoleta, &EmCurso);
            }
            Chaves = ChavesPesagem(*Conexao, Pedido.Filtro);
        } catch (const std::exception& E) {
            Erro = ExceptionText(E);
            if (Conexao && !Conexao->Connected()) Conexao.reset();
        }
        // A stale answer is not sent; one that goes stale on its way is dropped where it arrives.
        if (Pedido.Geracao != FGeracao) continue;
        QMetaObject::invokeMethod(
            this,
            [this, Geracao = Pedido.Geracao, Chaves = std::move(Chaves), Erro] {
                Entrega(Geracao, Chaves, Erro);
            },
            Qt::QueuedConnection);
    }
}

void TBuscaEmSegundoPlano::Entrega(quint64 Geracao, const std::vector<qint64>& Chaves, const QString& Erro) {
    if (Geracao != FGeracao) return;
    if (Erro.isEmpty())
        emit Respondida(Chaves);
    else
        emit Falhou(Erro);
}
