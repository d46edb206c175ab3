/*
 * Keeps another connection's transaction open and commits it from a thread once something waits on
 * it. On a file, the wait is seen through the sink the program's connection calls; on a server, by
 * polling pg_stat_activity for lock waits on a separate monitor connection. Termina joins the
 * thread, and only then are Esperada and Erro final.
 */
#include "OutraEstacao.h"

#include "uAux.h"

#include <QElapsedTimer>
#include <QThread>

OutraEstacao::OutraEstacao(const DbTarget& Alvo) {
    Conexao.SetTarget(Alvo);
    Conexao.Open();
    Conexao.StartTransaction();
    // The file's connection says when it starts waiting for the lock this transaction holds.
    SetAguardaBancoDadosSink([this](bool Aguardando) {
        // Only true is stored, so the wait's end later does not hide that it happened.
        if (Aguardando) FArquivoEspera = true;
    });
}

OutraEstacao::~OutraEstacao() {
    Termina();
    // The sink is cleared so that later waits of the program's connection do not reach this
    // destroyed object.
    SetAguardaBancoDadosSink(nullptr);
}

bool OutraEstacao::AlguemEspera(DbConnection& Monitor) const {
    if (FArquivoEspera) return true;
    // A file target has nothing further to poll.
    if (Conexao.Server.isEmpty()) return false;
    StatementPtr Espera = Monitor.Prepare(
        QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                       " AND wait_event_type = 'Lock'"));
    return Espera->Step() && Espera->Int64(0) > 0;
}

void OutraEstacao::ConfirmaQuandoEsperada() {
    FThread = std::thread([this] {
        try {
            DbConnection Monitor;
            Monitor.SetTarget(Conexao.Target());
            // The monitor is opened only for a server, because on a file AlguemEspera returns
            // before using it.
            if (!Conexao.Server.isEmpty()) Monitor.Open();
            QElapsedTimer Tempo;
            Tempo.start();
            while (!AlguemEspera(Monitor) && Tempo.elapsed() < 10000)
                QThread::msleep(5);
            // The commit follows either way, so the program's connection is released even when no
            // wait was seen.
            FEsperada = Tempo.elapsed() < 10000;
            Conexao.Commit();
        } catch (const std::exception& E) {
            FErro = ExceptionText(E);
        }
    });
}

void OutraEstacao::Termina() {
    if (FThread.joinable()) FThread.join();
}
