/*
 * Runs the scale reader on its worker thread: orders arrive through Ordena as queued calls, and
 * results leave as signals. After Ativar, the repeating FVigia polls the port every 200 ms. Bytes
 * reset the silence clock and the backoff. A dropped port, or an armed silence longer than
 * FSilencio, goes to Perdeu, which deactivates and lets the single-shot FReconexao call Reconecta
 * after a wait that Espera doubles up to 10 s. LeEstavel is a blocking loop of requested readings
 * fed to the stability rule.
 */
#include "LeitorBalanca.h"

#include "PesoEstavel.h"
#include "VtmBAL.h"
#include "uAux.h"

#include <QDeadlineTimer>

namespace {
// Wait for one requested reading, in ms.
constexpr int TempoLeitura = 2000;
// How long a poll waits to read what the indicator sent.
constexpr int TempoMonitor = 500;
constexpr int IntervaloMonitor = 200;
constexpr int EsperaMaxima = 10000;
} // namespace

// FVigia repeats; FReconexao fires once per attempt and is restarted by Espera.
TLeitorBalanca::TLeitorBalanca() {
    FVigia.setInterval(IntervaloMonitor);
    connect(&FVigia, &QTimer::timeout, this, &TLeitorBalanca::Vigia);
    FReconexao.setSingleShot(true);
    connect(&FReconexao, &QTimer::timeout, this, &TLeitorBalanca::Reconecta);
}

TLeitorBalanca::~TLeitorBalanca() { Desativar(); }

void TLeitorBalanca::Ordena(std::function<void(TLeitorBalanca&)> Ordem) {
    QMetaObject::invokeMethod(
        this, [this, Ordem = std::move(Ordem)] { Ordem(*this); }, Qt::QueuedConnection);
}

void TLeitorBalanca::Estado(TLigacao Novo) {
    FEstado = Novo;
    // CaladoMs is 0 until the indicator has sent by itself, since only then does its silence
    // count.
    emit Ligacao(Novo, FArmado ? FUltimosBytes.elapsed() : 0);
}

void TLeitorBalanca::Avisa() {
    // Monitored readings carry the last weight as both Peso and Ultimo, and always count as
    // connected.
    emit Leu(FBalanca->UltimoPesoLido(), FBalanca->UltimaResposta(), FBalanca->UltimoPesoLido(), true, true);
}

void TLeitorBalanca::Cria() {
    // Made once and kept across activations, so its handlers are set only here.
    if (FBalanca) return;
    FBalanca = std::make_unique<TVtmBAL>();
    // Told while the request holds the scale active, as connected.
    FBalanca->OnLePeso = [this](double Peso, const QByteArray& Resposta) {
        emit Leu(Peso, Resposta, FBalanca->UltimoPesoLido(), FBalanca->Ativo(), false);
    };
    FBalanca->Log().OnAviso = [this](const QString& Aviso) { emit Avisou(Aviso); };
}

void TLeitorBalanca::Ativar(const TConfigBalanca& Config, const QString& ArqLog, bool Monitorar) {
    // Starts from a clean state: timers stopped, silence disarmed, wait back to 1 s.
    Desativar();
    try {
        Cria();
        Config.Aplica(*FBalanca);
        FBalanca->SetArqLOG(ArqLog);
        FEmUso = Config;
        FSilencio = Config.Silencio();
        FMonitorar = Monitorar;
        Estado(TLigacao::Conectando);
        FBalanca->Ativar();
    } catch (const std::exception& E) {
        // A failed activation leaves the timers stopped, so nothing is retried.
        Estado(TLigacao::Desligada);
        emit Falhou(ExceptionText(E));
        return;
    }
    FUltimosBytes.start();
    Estado(TLigacao::Ligada);
    FVigia.start();
}

void TLeitorBalanca::Desativar() {
    FVigia.stop();
    FReconexao.stop();
    FArmado = false;
    FEspera = 1000;
    if (FBalanca) FBalanca->Desativar();
    // Emitted only on a change, so repeated calls send no extra Ligacao.
    if (FEstado != TLigacao::Desligada) Estado(TLigacao::Desligada);
}

void TLeitorBalanca::SetMonitorar(bool Monitorar) {
    FMonitorar = Monitorar;
    // Silence counts again only after the indicator next sends.
    FArmado = false;
    // A lost link is sought again only while monitoring, and again as soon as monitoring resumes.
    if (FEstado != TLigacao::Silencio) return;
    if (!Monitorar)
        FReconexao.stop();
    else if (!FReconexao.isActive())
        Espera();
}

void TLeitorBalanca::Solicita() {
    if (!FBalanca || !FBalanca->Ativo()) return;
    try {
        FBalanca->SolicitarPeso();
    } catch (const std::exception& E) {
        emit Falhou(ExceptionText(E));
    }
}

void TLeitorBalanca::Vigia() {
    if (!FMonitorar || !FBalanca || !FBalanca->Ativo()) return;
    TVtmDevice& Device = *FBalanca->Device();
    if (!Device.Conectado()) {
        Perdeu();
        return;
    }
    // Waiting bytes mean the indicator transmits by itself, so the reading resets the backoff to 1
    // s and restarts the silence clock.
    if (Device.BytesParaLer() > 0) {
        FBalanca->BAL()->LeSerial(TempoMonitor);
        FArmado = true;
        FEspera = 1000;
        FUltimosBytes.restart();
        if (FEstado != TLigacao::Ligada) Estado(TLigacao::Ligada);
        Avisa();
    } else if (FArmado && FUltimosBytes.elapsed() >= FSilencio) {
        Perdeu();
    }
}

void TLeitorBalanca::Perdeu() {
    FVigia.stop();
    FBalanca->Desativar();
    if (!FArmado) {
        FArmado = true; // a link that dropped counts as silent from now on
        FUltimosBytes.start();
    }
    Estado(TLigacao::Silencio);
    Espera();
}

void TLeitorBalanca::Espera() {
    FReconexao.start(FEspera);
    // Trace: waits of 1000, 2000, 4000, 8000, then min(16000, 10000) = 10000 for every later
    // attempt until bytes arrive.
    FEspera = qMin(FEspera * 2, EsperaMaxima);
}

void TLeitorBalanca::Reconecta() {
    // When not monitoring, no attempt is made, and SetMonitorar(true) schedules the next one.
    if (!FMonitorar || !FBalanca) return;
    Estado(TLigacao::Conectando);
    try {
        FBalanca->Ativar();
    } catch (const std::exception&) {
        // Told by the state, not by a message: the operator did not ask for this attempt.
        Estado(TLigacao::Silencio);
        Espera();
        return;
    }
    // The wait grows again unless the indicator answers now.
    FUltimosBytes.restart();
    Estado(TLigacao::Ligada);
    FVigia.start();
}

void TLeitorBalanca::LeEstavel(const TConfigBalanca& Config, const QString& ArqLog, int TimeoutMs) {
    TPesoEstavel Estavel(Config.RegraEstavel());
    const QDeadlineTimer Limite(TimeoutMs);
    QElapsedTimer Relogio;
    Relogio.start();
    bool Aceito = false;
    try {
        Cria();
        if (!FBalanca->Ativo()) {
            Config.Aplica(*FBalanca);
            FBalanca->SetArqLOG(ArqLog);
            FEmUso = Config;
            FSilencio = Config.Silencio(); // for a link sought again while monitoring
        } else if (!Config.MesmaBalanca(FEmUso)) {
            // Settings stored since "+": a weight of the scale set up before is not this one's.
            Ativar(Config, ArqLog, FMonitorar);
            // Ativar reports its own failure through Falhou, so only the end is told here.
            if (!FBalanca->Ativo()) {
                emit Terminou(false); // Ativar said why
                return;
            }
        }
        // Takes at least one reading. Stops on acceptance, the deadline or Cancelar, which are
        // checked only between readings.
        do {
            FBalanca->LePeso(TempoLeitura);
            Aceito = Estavel.Acrescenta(FBalanca->UltimoPesoLido(), Relogio.elapsed());
        } while (!Aceito && !Limite.hasExpired() && !Cancelar);
    } catch (const std::exception& E) {
        emit Falhou(ExceptionText(E));
    }
    // Reached after an exception as well, so each request ends with one Terminou.
    emit Terminou(Aceito);
}
