/*
 * Holds the program's hooks as function-local statics, each set by its Set call and empty until
 * then, and routes messages, questions, log lines, database waits and errors through them. A call
 * with no hook installed does nothing, except Pergunta, which answers no, and
 * ApplicationHandleException, which falls back to Mensagem. Log lines from another thread are
 * queued to the application's thread, while database waits from another thread are dropped.
 */
#include "uAux.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace {
std::function<void(const QString&)>& LogSink() {
    static std::function<void(const QString&)> Sink;
    return Sink;
}
std::function<void(const QString&)>& MensagemSink() {
    static std::function<void(const QString&)> Sink;
    return Sink;
}
TPerguntaSink& PerguntaSink() {
    static TPerguntaSink Sink;
    return Sink;
}
std::function<void(bool)>& AguardaBancoDadosSink() {
    static std::function<void(bool)> Sink;
    return Sink;
}
TRelatoErro& RelatoErro() {
    static TRelatoErro Relato;
    return Relato;
}

// The sinks belong to the window's thread; work on a thread of its own (the search's catch-up)
// reaches them through it.
bool ForaDaJanela() {
    const QCoreApplication* Aplicacao = QCoreApplication::instance();
    // Without an application object every call counts as on the window's thread, so the sink is
    // called directly.
    return Aplicacao && QThread::currentThread() != Aplicacao->thread();
}
} // namespace

int BoolToInt(bool FBool) { return FBool ? 1 : 0; }

QString NumeroPesagem(qint64 Numero) {
    // Example: -123 pads 123 to "000000123" and then prefixes the sign, giving "-000000123"; a
    // number of ten digits or more is not cut.
    const QString Digitos = QStringLiteral("%1").arg(qAbs(Numero), 9, 10, QLatin1Char('0'));
    return Numero < 0 ? QLatin1Char('-') + Digitos : Digitos;
}

void AdicionaLog(const QString& FLogLine) {
    if (ForaDaJanela()) {
        // Re-posts the same call to the application object's thread, where ForaDaJanela is false
        // and the sink runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [FLogLine] { AdicionaLog(FLogLine); }, Qt::QueuedConnection);
        return;
    }
    if (LogSink()) LogSink()(FLogLine);
}

std::function<void(const QString&)> SetLogSink(std::function<void(const QString&)> Sink) {
    return std::exchange(LogSink(), std::move(Sink));
}

void Mensagem(const QString& FMensagem) {
    if (MensagemSink()) MensagemSink()(FMensagem);
}

std::function<void(const QString&)> SetMensagemSink(std::function<void(const QString&)> Sink) {
    return std::exchange(MensagemSink(), std::move(Sink));
}

bool Pergunta(const QString& FPergunta, TPadraoPergunta Padrao) {
    return PerguntaSink() && PerguntaSink()(FPergunta, Padrao);
}

TPerguntaSink SetPerguntaSink(TPerguntaSink Sink) { return std::exchange(PerguntaSink(), std::move(Sink)); }

void AguardaBancoDados(bool FAguardando) {
    // A wait on another thread holds no window up.
    if (ForaDaJanela()) return;
    if (AguardaBancoDadosSink()) AguardaBancoDadosSink()(FAguardando);
}

void SetAguardaBancoDadosSink(std::function<void(bool)> Sink) { AguardaBancoDadosSink() = std::move(Sink); }

QString ExceptionText(const std::exception& E) {
    if (auto* Vtm = dynamic_cast<const EVtmError*>(&E)) return Vtm->Message();
    return QString::fromUtf8(E.what());
}

void ApplicationHandleException(const std::exception& E) {
    if (RelatoErro())
        RelatoErro()(E);
    else
        Mensagem(ExceptionText(E));
}

TRelatoErro SetRelatoErro(TRelatoErro Relato) { return std::exchange(RelatoErro(), std::move(Relato)); }
