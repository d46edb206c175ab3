#pragma once

#include "PeerThread.h"

#include <QString>

class QTcpServer;

// A TCP peer on 127.0.0.1 with an ephemeral port; the client that connects is the peer's end.
class LoopbackPeer : public PeerThread {
public:
    LoopbackPeer();

    quint16 Port() const { return FPort; }
    QString PortaTCP() const { return QStringLiteral("TCP:127.0.0.1:%1").arg(FPort); }
    void CloseClient();

private:
    QTcpServer* FServer = nullptr;
    quint16 FPort = 0;
};
