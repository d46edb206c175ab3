#pragma once

#include <QByteArray>
#include <QString>

class TVtmDevice;
class EVtmError;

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
    TVtmDeviceIndisponivel(TVtmDevice* AOwner, QString Nome) : TVtmDeviceClass(AOwner), FNome(std::move(Nome)) {}
    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;

private:
    QString FNome;
};
