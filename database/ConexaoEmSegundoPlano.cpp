#include "ConexaoEmSegundoPlano.h"

#include "DbConnection.h"
#include "uAux.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace {
// How long the window waits, when this object goes, for the read running to end.
constexpr std::chrono::milliseconds EsperaAoFechar{1000};
} // namespace

struct TConexaoEmSegundoPlano::TEstado {
    struct TPedido {
        quint64 Geracao;
        TLeitura Leitura;
        TFalha Falha;
    };
    DbTarget Alvo;
    std::mutex Trava;
    std::condition_variable Aviso;
    // Guarded by Trava: the reads waiting, the order to stop, the thread's end, and where answers go
    // (valid until Parar).
    std::vector<TPedido> Pedidos;
    bool Parar = false;
    bool Terminou = false;
    QObject* Entregas = nullptr;
    // Reads asked before the latest Cancela are stale.
    std::atomic<quint64> Geracao{0};
};

TConexaoEmSegundoPlano::TConexaoEmSegundoPlano(DbConnection& Conexao)
    : FConexao(Conexao), FEstado(std::make_shared<TEstado>()) {
    FEstado->Entregas = &FEntregas;
}

TConexaoEmSegundoPlano::~TConexaoEmSegundoPlano() {
    if (!FThread.joinable()) return;
    std::unique_lock Trava(FEstado->Trava);
    FEstado->Parar = true;
    FEstado->Pedidos.clear();
    ++FEstado->Geracao;
    FEstado->Aviso.notify_all();
    const bool Terminou =
        FEstado->Aviso.wait_for(Trava, EsperaAoFechar, [this] { return FEstado->Terminou; });
    Trava.unlock();
    if (Terminou)
        FThread.join();
    else
        FThread.detach(); // it keeps only what is its own, and hands nothing back
}

void TConexaoEmSegundoPlano::Pede(TLeitura Leitura, TFalha Falha) {
    {
        std::lock_guard Trava(FEstado->Trava);
        FEstado->Pedidos.push_back({FEstado->Geracao.load(), std::move(Leitura), std::move(Falha)});
    }
    if (!FThread.joinable()) {
        FEstado->Alvo = FConexao.Target();
        FThread = std::thread(&TConexaoEmSegundoPlano::Executa, FEstado);
    }
    FEstado->Aviso.notify_all();
}

void TConexaoEmSegundoPlano::Cancela() {
    std::lock_guard Trava(FEstado->Trava);
    ++FEstado->Geracao;
    FEstado->Pedidos.clear();
}

void TConexaoEmSegundoPlano::Executa(const std::shared_ptr<TEstado>& Estado) {
    {
        quint64 EmCurso = 0;
        std::optional<DbConnection> Conexao;
        for (;;) {
            TEstado::TPedido Pedido;
            {
                std::unique_lock Trava(Estado->Trava);
                Estado->Aviso.wait(Trava, [&] { return Estado->Parar || !Estado->Pedidos.empty(); });
                if (Estado->Parar) break;
                Pedido = std::move(Estado->Pedidos.back());
                Estado->Pedidos.pop_back();
            }
            EmCurso = Pedido.Geracao;
            std::function<void()> Resposta;
            QString Erro;
            try {
                if (!Conexao) {
                    Conexao.emplace();
                    Conexao->SetTarget(Estado->Alvo);
                    Conexao->Open();
                    // A stale read stops; a transaction it opened (a step of the search index's
                    // catch-up) is let finish so that what it did is kept.
                    Conexao->SetInterruptCheck([&EmCurso, Geracao = &Estado->Geracao, Banco = &*Conexao] {
                        return EmCurso != Geracao->load() && !Banco->InTransaction();
                    });
                }
                Resposta = Pedido.Leitura(*Conexao);
            } catch (const std::exception& E) {
                Erro = ExceptionText(E);
                if (Conexao && !Conexao->Connected()) Conexao.reset();
            }
            std::lock_guard Trava(Estado->Trava);
            if (Estado->Parar) break;
            // A stale answer is not sent; one that goes stale on its way is dropped where it arrives.
            if (Pedido.Geracao != Estado->Geracao) continue;
            QMetaObject::invokeMethod(
                Estado->Entregas,
                [Estado, Geracao = Pedido.Geracao, Resposta = std::move(Resposta),
                 Falha = std::move(Pedido.Falha), Erro] {
                    if (Geracao != Estado->Geracao) return;
                    if (Erro.isEmpty())
                        Resposta();
                    else
                        Falha(Erro);
                },
                Qt::QueuedConnection);
        }
    }
    // The connection is closed by now: whoever waits for the end finds nothing left running.
    std::lock_guard Trava(Estado->Trava);
    Estado->Terminou = true;
    Estado->Aviso.notify_all();
}
