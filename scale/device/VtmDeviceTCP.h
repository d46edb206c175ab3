#pragma once

#include "VtmDeviceClass.h"

#include <QTcpSocket>

#include <memory>
#include <optional>

// A port string "TCP:<host>[:<port>]" taken apart as the connection dials it: the host is what comes
// before the first ":" after "TCP:", the port what follows it, "9100" when there is none. The settings
// check reads it the same way, so that what they accept is exactly what is dialled.
struct TEnderecoTCP {
    QString Host;
    QString Porta; // as written

    static TEnderecoTCP Le(const QString& APorta);
    // The port's number: digits only, 1 to 65535, without sign or leading zero; nothing when the
    // text is not one (019001 is not read as 1900 nor as 19001).
    std::optional<quint16> Numero() const;
};

// The TCP transport: a blocking client connection to "TCP:<host>[:<port>]" (port 9100 when none
// is given). Every socket error is raised with its Windows Sockets code, in Portuguese, saying what
// to do.
class TVtmDeviceTCP : public TVtmDeviceStream {
public:
    explicit TVtmDeviceTCP(TVtmDevice* AOwner);
    ~TVtmDeviceTCP() override;

    int GetMaxSendBandwidth() override { return FMaxSendBandwidth; }
    void SetMaxSendBandwidth(int AValue) override { FMaxSendBandwidth = AValue; }
    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void Desconectar(bool IgnorarErros = false) override;
    QString ClassName() const override { return QStringLiteral("TVtmDeviceTCP"); }

    QTcpSocket* Socket() const { return FSocket.get(); }
    const QString& IP() const { return FIP; }
    const QString& Porta() const { return FPorta; }

protected:
    QIODevice* Stream() const override { return FSocket.get(); }
    bool Aberto() const override { return FSocket->state() == QAbstractSocket::ConnectedState; }
    [[noreturn]] void RaiseWriteError() override;
    [[noreturn]] void RaiseReadError() override;

private:
    // "Erro de socket <Windows Sockets code>: <what happened>. <what to do>"; Detail follows what
    // happened; Fechar drops the connection once the message is taken.
    [[noreturn]] void RaiseSocketError(QAbstractSocket::SocketError Error, const QString& Detail = {},
                                       bool Fechar = false);
    QString Endereco() const;

    std::unique_ptr<QTcpSocket> FSocket;
    QString FIP;
    QString FPorta;
    int FMaxSendBandwidth = 0;
};
