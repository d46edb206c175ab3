#pragma once

#include <QByteArray>
#include <QString>

class TVtmDevice;
class EVtmError;
class QDeadlineTimer;
class QIODevice;

// A transport behind the port. This base is also the null back-end: it drops what it is sent
// and never receives anything.
class TVtmDeviceClass {
public:
    explicit TVtmDeviceClass(TVtmDevice* AOwner);
    virtual ~TVtmDeviceClass() = default;
    TVtmDeviceClass(const TVtmDeviceClass&) = delete;
    TVtmDeviceClass& operator=(const TVtmDeviceClass&) = delete;

    virtual int GetMaxSendBandwidth() { return 0; }
    virtual int GetTimeOutMilissegundos() { return 100; }
    virtual void SetMaxSendBandwidth(int) {}
    virtual void SetTimeOutMilissegundos(int) {}
    virtual void Conectar(const QString& APorta, int ATimeOutMilissegundos);
    virtual void Desconectar(bool IgnorarErros = false);
    virtual bool EmLinha(int) { return true; }
    // Whether the link is still up: a stream's peer may close it or a cable be pulled.
    virtual bool Conectado() const { return true; }
    virtual int BytesParaLer() { return 0; }
    virtual void EnviaString(const QByteArray&) {}
    virtual void EnviaByte(quint8 AByte);
    virtual QByteArray LeString(int ATimeOutMilissegundos, int NumBytes, const QByteArray& Terminador);
    virtual quint8 LeByte(int ATimeOutMilissegundos);
    virtual void Limpar();

    virtual QString ClassName() const { return QStringLiteral("TVtmDeviceClass"); }

    void GravaLog(const QByteArray& AString, bool Traduz = false);
    // Logs the error's class and message to the device log, then raises it.
    [[noreturn]] void DoException(const EVtmError& E);

protected:
    TVtmDevice* fpOwner;
    QString fpPorta;
};

// A transport this build does not carry: opening it says so.
class TVtmDeviceIndisponivel : public TVtmDeviceClass {
public:
    TVtmDeviceIndisponivel(TVtmDevice* AOwner, QString Nome)
        : TVtmDeviceClass(AOwner), FNome(std::move(Nome)) {}
    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;

private:
    QString FNome;
};

// A transport over a QIODevice used in blocking mode on the caller's thread: it sends in the
// owner's chunks and reads in the three forms of LeString. The back-end supplies the device, says
// whether it is open and raises its own errors when a write fails or nothing more arrives.
class TVtmDeviceStream : public TVtmDeviceClass {
public:
    using TVtmDeviceClass::TVtmDeviceClass;

    int GetTimeOutMilissegundos() override { return fpTimeOut; }
    void SetTimeOutMilissegundos(int AValue) override { fpTimeOut = AValue; }
    int BytesParaLer() override;
    bool Conectado() const override { return Aberto(); }
    void EnviaString(const QByteArray& AString) override;
    // NumBytes >= 1: exactly that many; else up to Terminador (consumed, not returned; what follows
    // stays buffered); else whatever has arrived, waiting for the first byte. Nothing in time raises.
    QByteArray LeString(int ATimeOutMilissegundos, int NumBytes, const QByteArray& Terminador) override;
    // Drops everything pending; never raises.
    void Limpar() override;

protected:
    virtual QIODevice* Stream() const = 0;
    virtual bool Aberto() const = 0;
    [[noreturn]] virtual void RaiseWriteError() = 0;
    // Nothing more arrived before the deadline, or the device is closed or failed.
    [[noreturn]] virtual void RaiseReadError() = 0;

    // The owner's time-out, taken at opening; a write waits this long to go out.
    int fpTimeOut = 3000;

private:
    void WaitForMore(const QDeadlineTimer& Deadline);
};
