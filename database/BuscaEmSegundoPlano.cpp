#include "BuscaEmSegundoPlano.h"

#include "DbConnection.h"
#include "uAux.h"

#include <QThread>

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
        FThread.reset(QThread::create([this, Alvo = FConexao.Target()] { Executa(Alvo); }));
        FThread->start();
    }
    FAviso.notify_one();
}

void TBuscaEmSegundoPlano::Cancela() {
    std::lock_guard Trava(FTrava);
    ++FGeracao;
    FPedido.reset();
}

void TBuscaEmSegundoPlano::Executa(const DbTarget& Alvo) {
    // Opened at the first search, and again after one that could not open it.
    std::optional<DbConnection> Conexao;
    quint64 EmCurso = 0;
    for (;;) {
        TPedido Pedido;
        {
            std::unique_lock Trava(FTrava);
            FAviso.wait(Trava, [this] { return FParar || FPedido; });
            if (FParar) break;
            Pedido = std::move(*FPedido);
            FPedido.reset();
        }
        EmCurso = Pedido.Geracao;
        std::vector<qint64> Chaves;
        QString Erro;
        try {
            if (!Conexao) {
                Conexao.emplace();
                Conexao->SetTarget(Alvo);
                Conexao->Open();
                // A stale search stops; a step of the index's catch-up, in its own transaction, is let
                // finish so that what it did is kept.
                Conexao->SetInterruptCheck([this, &EmCurso, Banco = &*Conexao] {
                    return EmCurso != FGeracao.load() && !Banco->InTransaction();
                });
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
