/*
 * Serial back-end over QSerialPort. Conectar closes any earlier port, refuses data bits and parity
 * it cannot map before opening, opens the port, applies each setting by name and then drops
 * pending input. Read and write failures end in RaiseSerialError, which looks the port's error up
 * in a table of causes and operator steps in Portuguese, may close the port, clears the error and
 * raises through DoException so the message is logged. NomeSerial checks whether a string has the
 * form of a serial port name.
 */
#include "VtmDeviceSerial.h"

#include "VtmDevice.h"
#include "uAux.h"

#include <QDir>
#include <QRegularExpression>

#include <functional>
#include <iterator>
#include <optional>

namespace {
// Case-sensitive: 'n' or any other unlisted letter gives nullopt, which Conectar refuses.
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
        // s1 and any unlisted value give one stop bit.
        return QSerialPort::OneStop;
    }
}

// The handshake chosen first, then the SoftFlow and HardFlow flags.
QSerialPort::FlowControl ControleQt(const TVtmDevice& Dono) {
    // XON/XOFF and RTS/CTS win over the flags; hsDTR_DSR and hsNenhum fall through to them, and
    // SoftFlow wins when both flags are set.
    if (Dono.HandShake == TVtmHandShake::hsXON_XOFF) return QSerialPort::SoftwareControl;
    if (Dono.HandShake == TVtmHandShake::hsRTS_CTS) return QSerialPort::HardwareControl;
    if (Dono.SoftFlow) return QSerialPort::SoftwareControl;
    if (Dono.HardFlow) return QSerialPort::HardwareControl;
    return QSerialPort::NoFlowControl;
}

// Each error of the port with what happened and what to do. An error the table does not name keeps
// Qt's own words (translated when its translations are loaded) and the last line's advice.
struct ErroSerial {
    QSerialPort::SerialPortError Erro;
    // A null Motivo means the message takes errorString() from the port.
    const char* Motivo;
    const char* Passo;
};
// UnknownError must stay last: ErroDaTabela returns the last entry for any error not listed,
// NoError included.
const ErroSerial ErrosSerial[] = {
    {QSerialPort::DeviceNotFoundError, "porta não encontrada",
     "Verifique se o cabo ou o adaptador USB-serial está conectado e o nome da porta nas configurações da "
     "balança."},
    {QSerialPort::PermissionError, "sem permissão, ou a porta está em uso por outro programa",
     "Feche o programa que usa a porta ou peça ao administrador acesso a ela."},
    {QSerialPort::OpenError, "a porta já está aberta", "Desative a balança e ative-a de novo."},
    {QSerialPort::NotOpenError, "a porta não está aberta", "Ative a balança de novo."},
    {QSerialPort::ResourceError, "a porta deixou de responder (cabo ou adaptador desconectado)",
     "Verifique o cabo e o adaptador USB-serial e ative a balança de novo."},
    // A line gone mid-way shows as either, whichever way the bytes were going.
    {QSerialPort::WriteError, "falha de comunicação com a porta",
     "Verifique o cabo e o indicador e ative a balança de novo."},
    {QSerialPort::ReadError, "falha de comunicação com a porta",
     "Verifique o cabo e o indicador e ative a balança de novo."},
    {QSerialPort::UnsupportedOperationError, "configuração recusada pela porta",
     "Confira a velocidade, os bits de dados, a paridade e o controle de fluxo nas configurações da balança "
     "e no "
     "indicador."},
    {QSerialPort::TimeoutError, "tempo esgotado",
     "O indicador não respondeu a tempo: verifique se está ligado, o cabo conectado e a velocidade da "
     "porta."},
    {QSerialPort::UnknownError, nullptr, "Verifique o cabo e as configurações da porta e tente de novo."},
};

const ErroSerial& ErroDaTabela(QSerialPort::SerialPortError Erro) {
    for (const ErroSerial& Linha : ErrosSerial)
        if (Linha.Erro == Erro) return Linha;
    return ErrosSerial[std::size(ErrosSerial) - 1];
}

QString Passo(QSerialPort::SerialPortError Erro) { return QString::fromUtf8(ErroDaTabela(Erro).Passo); }

QString NaoAberta() {
    return QStringLiteral("A porta serial não está aberta. ") + Passo(QSerialPort::NotOpenError);
}
} // namespace

// Accepts COM followed by a number from 1 with no leading zero, optionally after "\\.\", in any
// case, or /dev/tty*, /dev/serial/... and /dev/pts/N paths already in clean form. "com3" and
// "/dev/ttyUSB0" pass; "COM0", "COM03" and "/dev/serial/../sda" do not.
bool NomeSerial(const QString& Porta) {
    static const QRegularExpression Com(QStringLiteral(R"(^(\\\\\.\\)?COM[1-9][0-9]*$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression Caminho(QStringLiteral("^/dev/(tty[^/]+|serial/.+|pts/[0-9]+)$"));
    // A path that goes elsewhere (/dev/tty0/../../etc/passwd) is no device's name.
    return Com.match(Porta).hasMatch() ||
           (Caminho.match(Porta).hasMatch() && QDir::cleanPath(Porta) == Porta);
}

TVtmDeviceSerial::TVtmDeviceSerial(TVtmDevice* AOwner)
    : TVtmDeviceStream(AOwner), FSerial(std::make_unique<QSerialPort>()) {}

void TVtmDeviceSerial::RaiseSerialError(const QString& Acao, bool Fechar,
                                        QSerialPort::SerialPortError Padrao) {
    QSerialPort::SerialPortError Erro = FSerial->error();
    // NoError or UnknownError gives no useful cause, so the caller's default is used in their
    // place.
    if (Erro == QSerialPort::NoError || Erro == QSerialPort::UnknownError) Erro = Padrao;
    const ErroSerial& Linha = ErroDaTabela(Erro);
    const QString Motivo = Linha.Motivo ? QString::fromUtf8(Linha.Motivo) : FSerial->errorString();
    // Example: reading COM3 with PermissionError gives "Erro ao ler a porta serial COM3: sem
    // permissão, ou a porta está em uso por outro programa. Feche o programa que usa a porta ou
    // peça ao administrador acesso a ela."
    const EVtmError Error(Acao.arg(fpPorta) + QStringLiteral(": ") + Motivo + QStringLiteral(". ") +
                          QString::fromUtf8(Linha.Passo));
    if (Fechar) FSerial->close();
    // Cleared so the next operation does not report this error again.
    FSerial->clearError();
    DoException(Error);
}

void TVtmDeviceSerial::RaiseWriteError() {
    // A closed port gets the not-open message rather than whatever error was left behind.
    if (!Aberto()) DoException(EVtmError(NaoAberta()));
    RaiseSerialError(QStringLiteral("Erro ao escrever na porta serial %1"));
}

void TVtmDeviceSerial::RaiseReadError() {
    if (!Aberto()) DoException(EVtmError(NaoAberta()));
    // A wait that runs out leaves TimeoutError behind; any other error is the line's.
    if (FSerial->error() == QSerialPort::NoError || FSerial->error() == QSerialPort::TimeoutError) {
        FSerial->clearError();
        DoException(
            EVtmError(QStringLiteral("Tempo esgotado aguardando resposta da porta serial %1. ").arg(fpPorta) +
                      Passo(QSerialPort::TimeoutError)));
    }
    RaiseSerialError(QStringLiteral("Erro ao ler a porta serial %1"));
}

void TVtmDeviceSerial::Conectar(const QString& APorta, int ATimeOutMilissegundos) {
    TVtmDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    // Closes a port still open from an earlier connection before reopening it.
    Desconectar(true);
    fpTimeOut = ATimeOutMilissegundos;
    const TVtmDevice& Dono = *fpOwner;
    // Checked against Qt's enum values, 5 to 8, before opening, so a setting that cannot be mapped
    // never opens the port.
    if (Dono.Data < QSerialPort::Data5 || Dono.Data > QSerialPort::Data8)
        DoException(EVtmError(
            QStringLiteral("Bits de dados não suportados pela porta serial %1: %2. Use de 5 a 8 bits "
                           "de dados nas configurações da balança.")
                .arg(APorta)
                .arg(Dono.Data)));
    const std::optional<QSerialPort::Parity> Paridade = ParidadeQt(Dono.Parity);
    if (!Paridade)
        DoException(EVtmError(
            QStringLiteral("Paridade não suportada pela porta serial %1: %2. Use N, O, E, M ou S nas "
                           "configurações da balança.")
                .arg(APorta)
                .arg(QLatin1Char(Dono.Parity))));

    // QSerialPort takes COM3, \\.\COM12 and absolute paths as they are, and looks for other names
    // under /dev.
    FSerial->setPortName(APorta);
    // A failed open closes the port and raises with the cause from the table.
    if (!FSerial->open(QIODevice::ReadWrite))
        RaiseSerialError(QStringLiteral("Não foi possível abrir a porta serial %1"), true);
    // Each setting by name, so that the one the port refuses is named. Qt has no DTR/DSR flow
    // control: that handshake only raises DTR for the indicator.
    const QList<QPair<QString, std::function<bool()>>> Ajustes = {
        {QStringLiteral("velocidade %1").arg(Dono.Baud), [&] { return FSerial->setBaudRate(Dono.Baud); }},
        {QStringLiteral("bits de dados %1").arg(Dono.Data),
         [&] { return FSerial->setDataBits(QSerialPort::DataBits(Dono.Data)); }},
        {QStringLiteral("paridade %1").arg(QLatin1Char(Dono.Parity)),
         [&] { return FSerial->setParity(*Paridade); }},
        {QStringLiteral("bits de parada"), [&] { return FSerial->setStopBits(ParadaQt(Dono.Stop)); }},
        {QStringLiteral("controle de fluxo"), [&] { return FSerial->setFlowControl(ControleQt(Dono)); }},
        {QStringLiteral("DTR"),
         [&] { return Dono.HandShake != TVtmHandShake::hsDTR_DSR || FSerial->setDataTerminalReady(true); }},
    };
    // The first refused setting closes the port and raises naming it, e.g. "(velocidade 12345)",
    // with UnsupportedOperationError's cause when the port reports no specific error.
    for (const auto& [Nome, Aplica] : Ajustes)
        if (!Aplica())
            RaiseSerialError(QStringLiteral("Não foi possível configurar a porta serial %1 (") + Nome +
                                 QLatin1Char(')'),
                             true, QSerialPort::UnsupportedOperationError);
    // Drops whatever the indicator sent before the settings took effect.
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
