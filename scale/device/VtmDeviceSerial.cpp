#include "VtmDeviceSerial.h"

#include "VtmDevice.h"
#include "uAux.h"

#include <functional>
#include <optional>

namespace {
std::optional<QSerialPort::Parity> ParidadeQt(char Parity) {
    switch (Parity) {
    case 'N':
        return QSerialPort::NoParity;
    case 'O':
        return QSerialPort::OddParity;
    case 'E':
        return QSerialPort::EvenParity;
    case 'M':
        return QSerialPort::MarkParity;
    case 'S':
        return QSerialPort::SpaceParity;
    default:
        return std::nullopt;
    }
}

QSerialPort::StopBits ParadaQt(TVtmSerialStop Stop) {
    switch (Stop) {
    case TVtmSerialStop::s1eMeio:
        return QSerialPort::OneAndHalfStop; // termios has no 1.5: outside Windows the line keeps 1
    case TVtmSerialStop::s2:
        return QSerialPort::TwoStop;
    default:
        return QSerialPort::OneStop;
    }
}

// The handshake chosen first, then the SoftFlow and HardFlow flags.
QSerialPort::FlowControl ControleQt(const TVtmDevice& Dono) {
    if (Dono.HandShake == TVtmHandShake::hsXON_XOFF) return QSerialPort::SoftwareControl;
    if (Dono.HandShake == TVtmHandShake::hsRTS_CTS) return QSerialPort::HardwareControl;
    if (Dono.SoftFlow) return QSerialPort::SoftwareControl;
    if (Dono.HardFlow) return QSerialPort::HardwareControl;
    return QSerialPort::NoFlowControl;
}

QString NaoAberta() { return QStringLiteral("A porta serial não está aberta"); }
} // namespace

TVtmDeviceSerial::TVtmDeviceSerial(TVtmDevice* AOwner)
    : TVtmDeviceStream(AOwner), FSerial(std::make_unique<QSerialPort>()) {}

void TVtmDeviceSerial::RaiseSerialError(const QString& Message, bool Fechar) {
    const EVtmError Error(Message.arg(fpPorta, FSerial->errorString()));
    if (Fechar) FSerial->close();
    FSerial->clearError();
    DoException(Error);
}

void TVtmDeviceSerial::RaiseWriteError() {
    if (!Aberto()) DoException(EVtmError(NaoAberta()));
    RaiseSerialError(QStringLiteral("Erro ao escrever na porta serial %1: %2"));
}

void TVtmDeviceSerial::RaiseReadError() {
    if (!Aberto()) DoException(EVtmError(NaoAberta()));
    // A wait that runs out leaves TimeoutError behind; any other error is the line's.
    if (FSerial->error() == QSerialPort::NoError || FSerial->error() == QSerialPort::TimeoutError) {
        FSerial->clearError();
        DoException(EVtmError(QStringLiteral("Tempo esgotado aguardando resposta da porta serial %1").arg(fpPorta)));
    }
    RaiseSerialError(QStringLiteral("Erro ao ler a porta serial %1: %2"));
}

void TVtmDeviceSerial::Conectar(const QString& APorta, int ATimeOutMilissegundos) {
    TVtmDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    Desconectar(true);
    fpTimeOut = ATimeOutMilissegundos;
    const TVtmDevice& Dono = *fpOwner;
    if (Dono.Data < QSerialPort::Data5 || Dono.Data > QSerialPort::Data8)
        DoException(EVtmError(
            QStringLiteral("Bits de dados não suportados pela porta serial %1: %2").arg(APorta).arg(Dono.Data)));
    const std::optional<QSerialPort::Parity> Paridade = ParidadeQt(Dono.Parity);
    if (!Paridade)
        DoException(EVtmError(
            QStringLiteral("Paridade não suportada pela porta serial %1: %2").arg(APorta).arg(QLatin1Char(Dono.Parity))));

    // QSerialPort takes COM3, \\.\COM12 and absolute paths as they are, and looks for other names
    // under /dev.
    FSerial->setPortName(APorta);
    if (!FSerial->open(QIODevice::ReadWrite))
        RaiseSerialError(QStringLiteral("Não foi possível abrir a porta serial %1: %2"), true);
    // Each setting by name, so that the one the port refuses is named. Qt has no DTR/DSR flow
    // control: that handshake only raises DTR for the indicator.
    const QList<QPair<QString, std::function<bool()>>> Ajustes = {
        {QStringLiteral("velocidade %1").arg(Dono.Baud), [&] { return FSerial->setBaudRate(Dono.Baud); }},
        {QStringLiteral("bits de dados %1").arg(Dono.Data),
         [&] { return FSerial->setDataBits(QSerialPort::DataBits(Dono.Data)); }},
        {QStringLiteral("paridade %1").arg(QLatin1Char(Dono.Parity)), [&] { return FSerial->setParity(*Paridade); }},
        {QStringLiteral("bits de parada"), [&] { return FSerial->setStopBits(ParadaQt(Dono.Stop)); }},
        {QStringLiteral("controle de fluxo"), [&] { return FSerial->setFlowControl(ControleQt(Dono)); }},
        {QStringLiteral("DTR"),
         [&] { return Dono.HandShake != TVtmHandShake::hsDTR_DSR || FSerial->setDataTerminalReady(true); }},
    };
    for (const auto& [Nome, Aplica] : Ajustes)
        if (!Aplica())
            RaiseSerialError(QStringLiteral("Não foi possível configurar a porta serial %1 (") + Nome +
                                 QStringLiteral("): %2"),
                             true);
    Limpar();
}

void TVtmDeviceSerial::Desconectar(bool IgnorarErros) {
    TVtmDeviceClass::Desconectar(IgnorarErros);
    if (FSerial->isOpen()) FSerial->close();
}

void TVtmDeviceSerial::Limpar() {
    // What the system holds for the port goes too; output on its way is left to go out.
    if (Aberto()) FSerial->clear(QSerialPort::Input);
    TVtmDeviceStream::Limpar();
}
