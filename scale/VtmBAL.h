#pragma once

#include "VtmBALClass.h"
#include "VtmDevice.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

// The scale models the component can speak to; the ordinal is what is stored.
enum TVtmBALModelo : quint8 {
    balNenhum,
    balFilizola,
    balToledo,
    balToledo2090,
    balToledo2180,
    balUrano,
    balLucasTec,
    balMagna,
    balDigitron,
    balMagellan,
    balUranoPOP,
    balLider,
    balRinnert,
    balMuller,
    balSaturno,
    balAFTS,
    balGenerica,
    balLibratek,
    balMicheletti,
    balAlfa,
    balToledo9091_8530_8540,
    balWeightechWT1000,
    balMarelCG62XL,
    balWeightechWT3000_ABS,
    balToledo2090N,
    balToledoBCS21,
    balPrecision,
    balDigitron_UL,
    balLibratekWT3000IR,
    balToledoTi420,
    balWeightechWT27R_ETH,
    balCapital,
    balMarte,
    balLenkeLK2500,
    balWeighTRUTest
};
inline constexpr int UltimoModelo = balWeighTRUTest;

// The scale component: the port, one model driver and the monitor. Reads the weight on request
// (LePeso) or takes whatever the indicator sends by itself while monitoring, and reports every
// reading through OnLePeso. Everything runs on the thread that owns it: a reading blocks it.
class TVtmBAL : public QObject {
    Q_OBJECT
public:
    explicit TVtmBAL(QObject* AOwner = nullptr);
    ~TVtmBAL() override;

    TVtmBALModelo Modelo() const { return fsModelo; }
    void SetModelo(TVtmBALModelo Value);
    QString Porta() const { return fsDevice->Porta(); }
    void SetPorta(const QString& Value) { fsDevice->SetPorta(Value); }
    int Intervalo() const { return fsIntervalo; }
    void SetIntervalo(int Value);
    bool MonitorarBalanca() const { return fsMonitorarBalanca; }
    void SetMonitorarBalanca(bool Value);
    QString ArqLOG() const { return fsLog.Arquivo(); }
    void SetArqLOG(const QString& Value) { fsLog.SetArquivo(Value); }
    TLimiteLog LimiteLOG() const { return fsLog.Limite; }
    void SetLimiteLOG(const TLimiteLog& Value) { fsLog.Limite = Value; }
    // The driver's log; its OnAviso tells, once each, the ways it fails.
    TArquivoLog& Log() { return fsLog; }
    int PosIni() const { return fsBAL->PosIni; }
    void SetPosIni(int Value) { fsBAL->PosIni = Value; }
    int PosFim() const { return fsBAL->PosFim; }
    void SetPosFim(int Value) { fsBAL->PosFim = Value; }

    void Ativar();
    void Desativar();
    bool Ativo() const { return fsAtivo; }
    void SetAtivo(bool Value);

    double LePeso(int MillisecTimeOut);
    void SolicitarPeso() { fsBAL->SolicitarPeso(); }
    virtual double InterpretarRepostaPeso(const QByteArray& aResposta);

    // Called with every reading: the weight result and the raw answer.
    std::function<void(double Peso, const QByteArray& Resposta)> OnLePeso;

    double UltimoPesoLido() const { return fsBAL->UltimoPesoLido(); }
    QByteArray UltimaResposta() const { return fsBAL->UltimaResposta(); }
    QString ModeloStr() const { return fsBAL->ModeloStr(); }
    TVtmBALClass* BAL() const { return fsBAL.get(); }
    TVtmDevice* Device() const { return fsDevice.get(); }
    bool MonitorAtivo() const { return fsTimer.isActive(); }

    // The name of a model of the table ("Toledo"), for tools that offer the choice.
    static QString NomeModelo(TVtmBALModelo Modelo);
    // What the model's driver asks and reads, in a line ("pedido ENQ; quadro STX …").
    static QString QuadroModelo(TVtmBALModelo Modelo);

protected:
    // The monitor tick.
    virtual void LeSerial();

private:
    void AplicaMonitor();
    std::unique_ptr<TVtmBALClass> CriaDriver(TVtmBALModelo Modelo);

    std::unique_ptr<TVtmDevice> fsDevice;
    QTimer fsTimer;
    bool fsAtivo = false;
    TVtmBALModelo fsModelo = balNenhum;
    TArquivoLog fsLog; // before the driver, which writes to it
    std::unique_ptr<TVtmBALClass> fsBAL;
    bool fsMonitorarBalanca = false;
    int fsIntervalo = 200;
};
