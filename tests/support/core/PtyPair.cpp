/*
 * Starts socat to join two pseudo-terminals linked inside a temporary folder and waits for its
 * ready message. It then opens the indicator's end on the peer's thread as the peer's end. Each
 * failure leaves its text in FErro and ends the constructor early, so Erro must be checked before
 * use.
 */
#include "PtyPair.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPort>

PtyPair::PtyPair() {
    const auto Ponta = [](const QString& Link) { return QStringLiteral("pty,raw,echo=0,link=") + Link; };
    FSocat.start(QStringLiteral("socat"),
                 {QStringLiteral("-d"), QStringLiteral("-d"), Ponta(Balanca()), Ponta(Indicador())});
    if (!FSocat.waitForStarted(5000)) {
        FErro =
            QStringLiteral("socat não pôde ser iniciado (scripts/setup o instala): ") + FSocat.errorString();
        return;
    }
    // socat says so once both terminals and their links are there.
    const QByteArray Pronto = "starting data transfer loop";
    FSocat.setReadChannel(QProcess::StandardError);
    QByteArray Saida;
    const QDeadlineTimer Deadline(5000);
    // Reads standard error until the message appears or five seconds pass in total, with each wait
    // given only the remaining time.
    while (!Saida.contains(Pronto) && !Deadline.hasExpired() &&
           FSocat.waitForReadyRead(int(Deadline.remainingTime())))
        Saida += FSocat.readAllStandardError();
    // The links are checked as well, because the program opens Balanca() by its path.
    if (!Saida.contains(Pronto) || !QFileInfo::exists(Balanca()) || !QFileInfo::exists(Indicador())) {
        FErro = QStringLiteral("socat não criou os terminais: ") + QString::fromUtf8(Saida);
        return;
    }
    OnWorker([this] {
        auto* Port = new QSerialPort(Indicador(), Worker());
        if (!Port->open(QIODevice::ReadWrite)) {
            FErro = QStringLiteral("Não foi possível abrir %1: %2").arg(Indicador(), Port->errorString());
            return;
        }
        QObject::connect(Port, &QSerialPort::readyRead, Worker(), [this, Port] { Arrived(Port); });
        // The peer is set only after the port opened, so on failure WaitForPeer fails the test
        // instead of writing to a closed port.
        SetPeer(Port);
    });
}

PtyPair::~PtyPair() { Desliga(); }

void PtyPair::Desliga() {
    // The peer's thread ends first, and the open port goes with the worker. Then socat is killed,
    // so the program's end loses its other side.
    Stop();
    SetPeer(nullptr);
    FSocat.kill();
    FSocat.waitForFinished();
}
