/*
 * Listens on loopback from the peer's thread and makes each accepted client the peer's end. Each
 * client's bytes go to the shared recording and answering until it disconnects or is closed.
 */
#include "LoopbackPeer.h"

#include <QTcpServer>
#include <QTcpSocket>

LoopbackPeer::LoopbackPeer() {
    OnWorker([this] {
        FServer = new QTcpServer(Worker());
        // Port 0 lets the system pick a free port, which is read back for Port and PortaTCP.
        FServer->listen(QHostAddress::LocalHost, 0);
        FPort = FServer->serverPort();
        QObject::connect(FServer, &QTcpServer::newConnection, Worker(), [this] {
            while (QTcpSocket* Client = FServer->nextPendingConnection()) {
                SetPeer(Client);
                QObject::connect(Client, &QTcpSocket::readyRead, Worker(),
                                 [this, Client] { Arrived(Client); });
                QObject::connect(Client, &QTcpSocket::disconnected, Worker(), [this, Client] {
                    // Only the current client clears the peer. An older client leaving after a
                    // newer one connected leaves the newer one in place.
                    if (fPeer == Client) SetPeer(nullptr);
                });
            }
        });
    });
}

void LoopbackPeer::CloseClient(const std::source_location& Where) {
    if (!WaitForPeer(Where)) return;
    OnWorker([this] {
        if (fPeer) fPeer->close();
        SetPeer(nullptr);
    });
}
