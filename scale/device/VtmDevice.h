#pragma once

#include "VtmDeviceClass.h"

#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class TVtmDeviceSerial;

// Which transport a port string selects.
enum class TVtmDeviceType {
    dtNenhum,
    dtFile,
    dtSerial,
    dtParallel,
    dtTCP,
    dtRawPrinter,
    dtHook,
    dtUSB,
    dtBlueTooth
};
QString DeviceTypeName(TVtmDeviceType Type); // "dtTCP"

enum class TVtmSerialStop { s1, s1eMeio, s2 };
enum class TVtmHandShake { hsNenhum, hsXON_XOFF, hsRTS_CTS, hsDTR_DSR };

// The port the scale is reached through: one port string, the transport it selects, the serial
// settings, sending and receiving bytes with time-outs, and an optional device log.
class TVtmDevice {
public:
    TVtmDevice();
    ~TVtmDevice();
    TVtmDevice(const TVtmDevice&) = delete;
    TVtmDevice& operator=(const TVtmDevice&) = delete;

    QString Name = QStringLiteral("VtmDevice");

    const QString& Porta() const { return fsPorta; }
    void SetPorta(const QString& Value);
    TVtmDeviceType DeduzirTipoPorta(const QString& APorta);
    TVtmDeviceType DeviceType() const { return fsDeviceType; }
    void SetDeviceType(TVtmDeviceType Value);

    void Ativar();
    void Desativar();
    bool Ativo() const { return fsAtivo; }
    void SetAtivo(bool Value);
    // Active, and the link still up.
    bool Conectado() const { return fsAtivo && fsDeviceAtivo->Conectado(); }

    void EnviaString(const QByteArray& AString);
    void EnviaByte(quint8 AByte);
    // Time-outs of 0 or less mean TimeOutMilissegundos.
    QByteArray LeString(int ATimeOutMilissegundos, int NumBytes = 0, const QByteArray& Terminador = {});
    quint8 LeByte(int ATimeOutMilissegundos);
    void Limpar();
    int BytesParaLer();
    bool EmLinha(int ATimeOutSegundos);

    int TimeOut() const { return qMax(1, fsTimeOutMilissegundos / 1000); }
    void SetTimeOut(int Segundos);
    int TimeOutMilissegundos() const { return fsTimeOutMilissegundos; }
    void SetTimeOutMilissegundos(int Value);

    // Serial settings, applied when the serial transport opens; the TCP transport ignores them, the
    // scale log shows them.
    int Baud = 9600;
    int Data = 8;
    char Parity = 'N';
    TVtmSerialStop Stop = TVtmSerialStop::s1;
    TVtmHandShake HandShake = TVtmHandShake::hsNenhum;
    bool SoftFlow = false;
    bool HardFlow = false;
    void SetDefaultValues();
    QString DeviceToString(bool OnlyException);
    QString ParamsString() { return DeviceToString(true); }

    int MaxBandwidth() { return fsDeviceAtivo->GetMaxSendBandwidth(); }
    void SetMaxBandwidth(int Value);
    int SendBytesCount() const { return fsSendBytesCount; }
    void SetSendBytesCount(int Value) { fsSendBytesCount = Value; }
    int SendBytesInterval() const { return fsSendBytesInterval; }
    void SetSendBytesInterval(int Value) { fsSendBytesInterval = Value; }
    const QString& NomeDocumento() const { return fsNomeDocumento; }
    void SetNomeDocumento(const QString& Value);
    bool ProcessMessages = true;

    QString ArqLOG;
    bool TemArqLog() const { return !ArqLOG.isEmpty(); }
    void GravaLog(const QByteArray& AString, bool Traduz = false);

    TVtmDeviceClass* DeviceAtivo() const { return fsDeviceAtivo; }
    TVtmDeviceSerial* Serial() const { return fsDeviceSerial.get(); }

    // The printers installed on the system (a port string naming one selects the raw printer);
    // the program body installs the lookup, elsewhere no name matches.
    static std::function<QStringList()> ListaImpressoras;

private:
    TVtmDeviceClass* BackEnd(TVtmDeviceType Type) const;

    TVtmDeviceClass* fsDeviceAtivo;
    std::unique_ptr<TVtmDeviceClass> fsDeviceNenhum;
    std::unique_ptr<TVtmDeviceSerial> fsDeviceSerial;
    std::unique_ptr<TVtmDeviceClass> fsDeviceTCP, fsDeviceLPT, fsDeviceHook, fsDeviceRaw, fsDeviceWinUSB,
        fsDeviceBlueTooth;
    QString fsPorta;
    QString fsNomeDocumento;
    TVtmDeviceType fsDeviceType = TVtmDeviceType::dtNenhum;
    int fsTimeOutMilissegundos = 3000;
    bool fsAtivo = false;
    int fsSendBytesCount = 0;
    int fsSendBytesInterval = 0;
};
