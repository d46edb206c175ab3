/*
 * Joins two pseudo-terminals with socat, waits until both links exist, then opens the indicator's
 * end as a serial port on the worker thread, feeding its bytes to Arrived. A failure at any step
 * leaves a message in FErro instead of throwing.
 */
#include "PtyPair.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPort>

PtyPair::PtyPair() {
    const auto Ponta = [](const QString& Link) { return QStringLiteral("pty,raw,echo=0,link=") + Link; };
    FSocat.start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"), Ponta(Balanca()), Ponta(Indicador())});
    if (!FSocat.waitForStarted(5000)) {
        FErro = QStringLiteral("socat não pôde ser iniciado (scripts/setup o instala): ") + FSocat.errorString();
        return;
    }
    const QDeadlineTimer Deadline(5000);
    while (!QFileInfo::exists(Balanca()) || !QFileInfo::exists(Indicador())) {
        if (FSocat.state() == QProcess::NotRunning || Deadline.hasExpired()) {
            FErro = QStringLiteral("socat não criou os terminais: ") + QString::fromUtf8(FSocat.readAllStandardError());
            return;
        }
        // A 10 ms pause that also returns early if socat exits, which the loop then reports.
        FSocat.waitForFinished(10);
    }
    OnWorker([this] {
        auto* Port = new QSerialPort(Indicador(), Worker());
        if (!Port->open(QIODevice::ReadWrite)) {
            FErro = QStringLiteral("Não foi possível abrir %1: %2").arg(Indicador(), Port->errorString());
            return;
        }
        QObject::connect(Port, &QSerialPort::readyRead, Worker(), [this, Port] { Arrived(Port); });
        fPeer = Port;
    });
}

PtyPair::~PtyPair() { Desliga(); }

void PtyPair::Desliga() {
    // Stops the worker thread before ending socat and waiting for it to exit.
    Stop();
    FSocat.kill();
    FSocat.waitForFinished();
}
