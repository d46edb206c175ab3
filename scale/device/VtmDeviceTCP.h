#pragma once

#include "VtmDeviceClass.h"

#include <QTcpSocket>

#include <memory>

// The TCP transport: a blocking client connection to "TCP:<host>[:<port>]" (port 9100 when none
// is given). Every socket error is raised with its Windows Sockets code.
class TVtmDeviceTCP : public TVtmDeviceClass {
public:
    explicit TVtmDeviceTCP(TVtmDevice* AOwner);
    ~TVtmDeviceTCP() override;

    int GetMaxSendBandwidth() override { return FMaxSendBandwidth; }
    int GetTimeOutMilissegundos() override { return FConnectTimeOut; }
    void SetMaxSendBandwidth(int AValue) override { FMaxSendBandwidth = AValue; }
    void SetTimeOutMilissegundos(int AValue) override { FConnectTimeOut = AValue; }
    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void Desconectar(bool IgnorarErros = false) override;
    int BytesParaLer() override;
    void EnviaString(const QByteArray& AString) override;
    void EnviaByte(quint8 AByte) override;
    QByteArray LeString(int ATimeOutMilissegundos, int NumBytes, const QByteArray& Terminador) override;
    quint8 LeByte(int ATimeOutMilissegundos) override;
    void Limpar() override;
    QString ClassName() const override { return QStringLiteral("TVtmDeviceTCP"); }

    QTcpSocket* Socket() const { return FSocket.get(); }
    const QString& IP() const { return FIP; }
    const QString& Porta() const { return FPorta; }

private:
    [[noreturn]] void RaiseSocketError(int Code, const QString& Detail);
    [[noreturn]] void RaiseReadError();
    // Waits for more bytes until the deadline; raises the time-out or reset error when none come.
    void WaitForMore(qint64 DeadlineMs);

    std::unique_ptr<QTcpSocket> FSocket;
    QString FIP;
    QString FPorta;
    int FConnectTimeOut = 3000;
    int FMaxSendBandwidth = 0;
};
