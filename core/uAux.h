#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>

// Weighing type, stored in PESAGEM.TIPO.
enum TPesagemTipo : int { tippsgUnica = 0, tippsgEntradaSaida = 1 };

// Reading type, stored in PESAGEM_LEITURA.TIPO.
enum TPsgLeituraTipo : int { tpsleiInicial = 0, tpsleiFinal = 1 };

// Code of a main-window module, carried in the menu entries' Tag; 0 is no module.
using TModulo = std::uint16_t;
inline constexpr TModulo ModServicoAgroPesagem = 508;
inline constexpr TModulo ModRelatorio = 801;

// Error carrying the Portuguese text the operator is shown.
class EVtmError : public std::exception {
public:
    explicit EVtmError(QString Message) : FMessage(std::move(Message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

int BoolToInt(bool FBool);

// A weighing's number as the program shows it: at least nine digits, zero-filled ("000000123").
QString NumeroPesagem(qint64 Numero);

// The program's single log hook: lines go nowhere unless a sink is installed. Setting a sink
// returns the one it replaces. A line logged on another thread reaches the sink through the
// application's event loop.
void AdicionaLog(const QString& FLogLine);
std::function<void(const QString&)> SetLogSink(std::function<void(const QString&)> Sink);

// Modal message box with one button. The box itself is installed by the program body, so that
// the lower layers never open a window and tests can read what would have been shown. Setting a
// sink returns the one it replaces.
void Mensagem(const QString& FMensagem);
std::function<void(const QString&)> SetMensagemSink(std::function<void(const QString&)> Sink);

// The answer Enter gives to a question: "Sim", unless a hasty Enter would lose the operator's work.
enum class TPadraoPergunta { Sim, Nao };

// Modal yes/no question, installed and replaced as Mensagem is; true for yes. Without a sink the
// answer is no, so that nothing happens that was not agreed to.
bool Pergunta(const QString& FPergunta, TPadraoPergunta Padrao = TPadraoPergunta::Sim);
using TPerguntaSink = std::function<bool(const QString&, TPadraoPergunta)>;
TPerguntaSink SetPerguntaSink(TPerguntaSink Sink);

// A wait for the database's lock: called with true when the wait starts and false when it ends, so
// that the program body can say so on the screen. Nothing is shown unless a sink is installed, nor
// for a wait on another thread than the application's, which holds no window up.
void AguardaBancoDados(bool FAguardando);
void SetAguardaBancoDadosSink(std::function<void(bool)> Sink);

// The application's error report: shows the error's text and lets the program go on, unless the
// program body installed a report of its own (for errors that call for more than their text).
// Setting a report returns the one it replaces; an empty one restores the default.
void ApplicationHandleException(const std::exception& E);
using TRelatoErro = std::function<void(const std::exception&)>;
TRelatoErro SetRelatoErro(TRelatoErro Relato);
QString ExceptionText(const std::exception& E);
