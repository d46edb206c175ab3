#include "PreparoBusca.h"

#include "BuscaPesagem.h"
#include "DbConnection.h"
#include "uAux.h"

#include <QThread>

namespace {
// Writes a search takes into the index itself, on the window's thread, in a few tens of
// milliseconds (a weighing saved marks about six).
constexpr int MarcasNaBusca = 1000;
// The file is left free this long after each step: the engine queues no one, and a writer waiting
// for the lock (this program's own save too) tries again every few milliseconds.
constexpr unsigned long PausaMs = 50;
} // namespace

TPreparoBusca::TPreparoBusca(DbConnection& Conexao, QObject* Parent) : QObject(Parent), FConexao(Conexao) {}

TPreparoBusca::~TPreparoBusca() {
    FParar = true;
    if (FThread) FThread->wait();
}

void TPreparoBusca::Inicia() {
    if (FThread || FFalhou || !IndiceBuscaAtrasado(FConexao, MarcasNaBusca)) return;
    FParar = false;
    FPercentual = 0;
    FErro.clear();
    FThread.reset(QThread::create([this, Alvo = FConexao.Target()] { Executa(Alvo); }));
    connect(FThread.get(), &QThread::finished, this, &TPreparoBusca::Terminou);
    FThread->start(QThread::LowPriority);
}

void TPreparoBusca::Executa(const DbTarget& Alvo) {
    try {
        DbConnection Conexao;
        Conexao.SetTarget(Alvo);
        Conexao.Open();
        AtualizaIndiceBusca(Conexao, [this](qint64 Feitos, qint64 Total) {
            const int Percentual = int(Feitos * 100 / qMax<qint64>(Total, 1));
            QMetaObject::invokeMethod(
                this,
                [this, Percentual] {
                    FPercentual = Percentual;
                    emit Progresso(Percentual);
                },
                Qt::QueuedConnection);
            if (FParar) return false;
            QThread::msleep(PausaMs);
            return !FParar;
        });
    } catch (const std::exception& E) {
        FErro = ExceptionText(E);
    }
}

void TPreparoBusca::Terminou() {
    FThread->wait();
    FThread.reset();
    if (!FErro.isEmpty()) {
        FFalhou = true;
        AdicionaLog(FErro);
    }
    emit Concluido();
}
