#include "LoopbackPeer.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

LoopbackPeer::LoopbackPeer() : FWorker(new QObject) {
    FWorker->moveToThread(&FThread);
    QObject::connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
    FThread.start();
    OnWorker([this] {
        FServer = new QTcpServer(FWorker);
        FServer->listen(QHostAddress::LocalHost, 0);
        FPort = FServer->serverPort();
        QObject::connect(FServer, &QTcpServer::newConnection, FWorker, [this] {
            while (QTcpSocket* Client = FServer->nextPendingConnection()) {
                FClient = Client;
                QObject::connect(Client, &QTcpSocket::readyRead, FWorker, [this, Client] {
                    const QByteArray Bytes = Client->readAll();
                    QByteArray Answer;
                    {
                        QMutexLocker Lock(&FMutex);
                        FReceived += Bytes;
                        Answer = FAnswer;
                    }
                    if (!Answer.isEmpty())
                        for (char Byte : Bytes)
                            if (Byte == 0x05) Client->write(Answer);
                });
            }
        });
    });
}

LoopbackPeer::~LoopbackPeer() {
    FThread.quit();
    FThread.wait();
}

void LoopbackPeer::OnWorker(const std::function<void()>& Work) {
    QMetaObject::invokeMethod(FWorker, Work, Qt::BlockingQueuedConnection);
}

void LoopbackPeer::SetAnswer(const QByteArray& Answer) {
    QMutexLocker Lock(&FMutex);
    FAnswer = Answer;
}

void LoopbackPeer::Send(const QByteArray& Bytes) {
    OnWorker([this, Bytes] {
        if (!FClient) return;
        FClient->write(Bytes);
        FClient->flush();
    });
}

void LoopbackPeer::CloseClient() {
    OnWorker([this] {
        if (FClient) FClient->close();
        FClient = nullptr;
    });
}

QByteArray LoopbackPeer::Received(int MinBytes, int WaitMs) {
    const QDeadlineTimer Deadline(WaitMs);
    for (;;) {
        {
            QMutexLocker Lock(&FMutex);
            if (FReceived.size() >= MinBytes || Deadline.hasExpired()) return FReceived;
        }
        QThread::msleep(5);
    }
}
