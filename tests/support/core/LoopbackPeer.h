#pragma once

#include "PeerThread.h"

#include <QString>

#include <source_location>

class QTcpServer;

// A TCP peer on 127.0.0.1 with an ephemeral port; the client that connects is the peer's end until
// it leaves.
class LoopbackPeer : public PeerThread {
public:
    LoopbackPeer();

    quint16 Port() const { return FPort; }
    QString PortaTCP() const { return QStringLiteral("TCP:127.0.0.1:%1").arg(FPort); }
    // Waits for the client as Send does, then closes its connection.
    void CloseClient(const std::source_location& Where = std::source_location::current());

private:
    QTcpServer* FServer = nullptr;
    quint16 FPort = 0;
};
