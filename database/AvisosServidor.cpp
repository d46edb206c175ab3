/*
 * Listens on a server connection for weighing notifications and, on any failure, closes it and
 * retries after a countdown. Conecta opens the connection and listens, Le drains notifications,
 * Caiu tears down and doubles the wait, and Conta counts down each second to the next Conecta.
 */
#include "AvisosServidor.h"

#include "uAux.h"

#include <QSocketNotifier>

namespace {
constexpr int EsperaMaximaS = 30;
const QString Canal = QStringLiteral("pesagem");
} // namespace

TAvisosServidor::TAvisosServidor(DbTarget Alvo, QObject* Parent) : QObject(Parent), FAlvo(std::move(Alvo)) {
    FRelogio.setInterval(1000);
    connect(&FRelogio, &QTimer::timeout, this, [this] { Conta(); });
}

TAvisosServidor::~TAvisosServidor() = default;

void TAvisosServidor::Inicia() {
    if (FAlvo.Server.isEmpty()) return;
    Conecta();
}

void TAvisosServidor::Conecta() {
    try {
        FConexao.SetTarget(FAlvo);
        FConexao.Open();
        FConexao.Listen(Canal);
    } catch (const std::exception& E) {
        AdicionaLog(ExceptionText(E));
        Caiu();
        return;
    }
    // The notifier is made only after Listen succeeded, and Caiu drops it before it closes the
    // connection whose socket it watches.
    FSocket = std::make_unique<QSocketNotifier>(FConexao.NotificationSocket(), QSocketNotifier::Read);
    connect(FSocket.get(), &QSocketNotifier::activated, this, [this] { Le(); });
    FRelogio.stop();
    FEspera = 0;
    if (FCaido) {
        FCaido = false;
        emit Voltou();
    }
}

void TAvisosServidor::Le() {
    std::vector<DbNotification> Recebidas;
    try {
        Recebidas = FConexao.TakeNotifications();
    } catch (const std::exception& E) {
        AdicionaLog(ExceptionText(E));
        Caiu();
        return;
    }
    for (const DbNotification& Aviso : Recebidas)
        if (Aviso.Channel == Canal) emit PesagemMudou(Aviso.Payload.toLongLong());
}

void TAvisosServidor::Caiu() {
    FSocket.reset();
    FConexao.Close();
    FCaido = true;
    // Doubling from zero gives 1 the first time, then 2, 4, 8 and 16, and 32 is held to 30; a
    // successful Conecta resets it to 0.
    FEspera = qBound(1, FEspera * 2, EsperaMaximaS);
    FRestam = FEspera;
    emit Indisponivel(FRestam);
    FRelogio.start();
}

void TAvisosServidor::Conta() {
    if (--FRestam > 0) {
        emit Indisponivel(FRestam);
        return;
    }
    FRelogio.stop();
    Conecta();
}
