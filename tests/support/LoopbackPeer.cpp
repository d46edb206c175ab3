/*
 * Listens on localhost on the worker thread; the last accepted client becomes the end Send writes
 * to, and its bytes go to Arrived.
 */
#include "LoopbackPeer.h"

#include <QTcpServer>
#include <QTcpSocket>

LoopbackPeer::LoopbackPeer() {
    OnWorker([this] {
        FServer = new QTcpServer(Worker());
        // OnWorker blocks, so FPort is set before the constructor returns.
        FServer->listen(QHostAddress::LocalHost, 0);
        FPort = FServer->serverPort();
        QObject::connect(FServer, &QTcpServer::newConnection, Worker(), [this] {
            while (QTcpSocket* Client = FServer->nextPendingConnection()) {
                fPeer = Client;
                QObject::connect(Client, &QTcpSocket::readyRead, Worker(), [this, Client] { Arrived(Client); });
            }
        });
    });
}

void LoopbackPeer::CloseClient() {
    OnWorker([this] {
        if (fPeer) fPeer->close();
        fPeer = nullptr;
    });
}
