#pragma once

#include "ConfiguracaoBalanca.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class TVtmBAL;

// The link to the indicator, as the reading panel tells it.
enum class TLigacao { Desligada, Conectando, Ligada, Silencio };
Q_DECLARE_METATYPE(TLigacao)

// The scale component on a thread that is never the window's: connecting, asking and waiting block
// only it. It takes its orders as queued calls and tells readings, the link and the errors of the
// operator's orders through queued signals, in the order they happen. While monitoring, a link that
// drops or an indicator that stops transmitting is connected again by itself, 1, 2, 4 … up to 10 s
// apart. Made, used and destroyed on its own thread.
class TLeitorBalanca : public QObject {
    Q_OBJECT
public:
    TLeitorBalanca();
    ~TLeitorBalanca() override;

    // From any thread: runs Ordem on this one's, after the orders given before it.
    void Ordena(std::function<void(TLeitorBalanca&)> Ordem);

    void Ativar(const TConfigBalanca& Config, const QString& ArqLog, bool Monitorar);
    void Desativar();
    void SetMonitorar(bool Monitorar);
    // Asks the active scale for the weight; the monitor reads the answer.
    void Solicita();
    // Asks for the weight until the rule accepts one or TimeoutMs passes, on the scale Config sets up:
    // an active scale set up otherwise is activated again with Config first; one not active is set up
    // with Config and active only meanwhile.
    void LeEstavel(const TConfigBalanca& Config, const QString& ArqLog, int TimeoutMs);

    // Set from any thread: the request under way ends after its current reading.
    std::atomic_bool Cancelar{false};

signals:
    void Leu(double Peso, const QByteArray& Resposta, double Ultimo, bool Conectado, bool Monitorado);
    // CaladoMs: how long the indicator has been silent, for Silencio.
    void Ligacao(TLigacao Estado, qint64 CaladoMs);
    void Falhou(const QString& Mensagem);
    void Terminou(bool Estavel);
    // Something the operator should know that no order of theirs failed for (the log not kept).
    void Avisou(const QString& Aviso);

private:
    void Vigia();
    // The link dropped or went silent: a new attempt after the current wait.
    void Perdeu();
    void Reconecta();
    // The next attempt after the current wait, which doubles up to 10 s until the indicator answers.
    void Espera();
    void Estado(TLigacao Novo);
    // A monitored reading, to the window's thread.
    void Avisa();
    // The component, made on this thread so that its port and timer live here.
    void Cria();

    std::unique_ptr<TVtmBAL> FBalanca; // made on this thread, with its port
    TConfigBalanca FEmUso;             // what FBalanca was set up with last
    QTimer FVigia{this};
    QTimer FReconexao{this};
    QElapsedTimer FUltimosBytes;
    bool FArmado = false; // the indicator sent by itself: its silence counts
    bool FMonitorar = false;
    int FSilencio = 3000;
    int FEspera = 1000;
    TLigacao FEstado = TLigacao::Desligada;
};
