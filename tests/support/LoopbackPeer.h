#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QThread>

class QTcpServer;
class QTcpSocket;

// A TCP peer on 127.0.0.1 with an ephemeral port, served from its own thread so that the test's
// thread can block on its socket. It records what it receives and sends or closes on request.
class LoopbackPeer {
public:
    LoopbackPeer();
    ~LoopbackPeer();

    quint16 Port() const { return FPort; }
    QString PortaTCP() const { return QStringLiteral("TCP:127.0.0.1:%1").arg(FPort); }
    void Send(const QByteArray& Bytes);
    void CloseClient();
    // What arrived so far, waiting up to WaitMs for at least MinBytes.
    QByteArray Received(int MinBytes = 0, int WaitMs = 2000);
    // Sent back automatically for every request byte ENQ, when not empty.
    void SetAnswer(const QByteArray& Answer);

private:
    void OnWorker(const std::function<void()>& Work);

    QThread FThread;
    QObject* FWorker;
    QTcpServer* FServer = nullptr;
    QTcpSocket* FClient = nullptr;
    quint16 FPort = 0;
    QMutex FMutex;
    QByteArray FReceived;
    QByteArray FAnswer;
};
