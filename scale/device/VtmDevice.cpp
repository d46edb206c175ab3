/*
 * Routes the scale's port calls to one of several transport back-ends, all built in the
 * constructor and owned here, through the single pointer fsDeviceAtivo. SetPorta cleans the port
 * string, deduces a device type from its form and switches the back-end, while SetDeviceType lets
 * a caller pick the type only if it agrees with the port. Ativar opens the selected back-end with
 * the port and time-out, and Desativar closes it, ignoring errors. Port and timing setters refuse
 * to run or forward to the active back-end, and every step writes a timestamped line to ArqLOG
 * when one is set.
 */
#include "VtmDevice.h"

#include "VtmDeviceSerial.h"
#include "VtmDeviceTCP.h"
#include "VtmLog.h"
#include "uAux.h"

#include <QDateTime>

// Empty unless installed; DeduzirTipoPorta checks it before calling, so without a lookup no port
// string selects the raw printer by name.
std::function<QStringList()> TVtmDevice::ListaImpressoras;

QString DeviceTypeName(TVtmDeviceType Type) {
    // Indexed by the enum's integer value, so this list must keep the order of TVtmDeviceType:
    // nine names for nine enumerators.
    static const char* const Names[] = {"dtNenhum",     "dtFile", "dtSerial", "dtParallel", "dtTCP",
                                        "dtRawPrinter", "dtHook", "dtUSB",    "dtBlueTooth"};
    return QString::fromLatin1(Names[int(Type)]);
}

// Every back-end is created up front and bound to this owner; parallel/file, hook, raw printer,
// USB and Bluetooth are TVtmDeviceIndisponivel, which raise on Conectar with the name given here.
TVtmDevice::TVtmDevice()
    : fsDeviceNenhum(std::make_unique<TVtmDeviceClass>(this)),
      fsDeviceSerial(std::make_unique<TVtmDeviceSerial>(this)),
      fsDeviceTCP(std::make_unique<TVtmDeviceTCP>(this)),
      fsDeviceLPT(std::make_unique<TVtmDeviceIndisponivel>(this, QStringLiteral("paralelo/arquivo"))),
      fsDeviceHook(std::make_unique<TVtmDeviceIndisponivel>(this, QStringLiteral("hook"))),
      fsDeviceRaw(std::make_unique<TVtmDeviceIndisponivel>(this, QStringLiteral("impressora"))),
      fsDeviceWinUSB(std::make_unique<TVtmDeviceIndisponivel>(this, QStringLiteral("USB"))),
      fsDeviceBlueTooth(std::make_unique<TVtmDeviceIndisponivel>(this, QStringLiteral("Bluetooth"))) {
    // Starting on the null back-end keeps fsDeviceAtivo non-null, which every forwarding method
    // relies on.
    fsDeviceAtivo = fsDeviceNenhum.get();
    SetDefaultValues();
}

// Closing here runs before the unique_ptr members destroy the back-ends, so Desativar still
// reaches a live fsDeviceAtivo.
TVtmDevice::~TVtmDevice() {
    GravaLog(QByteArrayLiteral("Destroy"));
    if (fsAtivo) Desativar();
}

// dtFile and dtParallel share one back-end; dtNenhum and any value outside the listed cases fall
// to the null back-end.
TVtmDeviceClass* TVtmDevice::BackEnd(TVtmDeviceType Type) const {
    switch (Type) {
    case TVtmDeviceType::dtFile:
    case TVtmDeviceType::dtParallel:
        return fsDeviceLPT.get();
    case TVtmDeviceType::dtSerial:
        return fsDeviceSerial.get();
    case TVtmDeviceType::dtTCP:
        return fsDeviceTCP.get();
    case TVtmDeviceType::dtRawPrinter:
        return fsDeviceRaw.get();
    case TVtmDeviceType::dtHook:
        return fsDeviceHook.get();
    case TVtmDeviceType::dtUSB:
        return fsDeviceWinUSB.get();
    case TVtmDeviceType::dtBlueTooth:
        return fsDeviceBlueTooth.get();
    default:
        return fsDeviceNenhum.get();
    }
}

TVtmDeviceType TVtmDevice::DeduzirTipoPorta(const QString& APorta) {
    GravaLog(QStringLiteral("DeduzirTipoPorta(%1)").arg(APorta).toUtf8());
    const QString Upper = APorta.toUpper();
    auto Deduz = [&] {
        if (APorta == QLatin1String("*")) return TVtmDeviceType::dtRawPrinter;
        if (Upper.startsWith(QLatin1String("NULL"))) return TVtmDeviceType::dtNenhum;
        if (Upper.startsWith(QLatin1String("TCP:"))) return TVtmDeviceType::dtTCP;
        if (Upper.startsWith(QLatin1String("RAW:"))) return TVtmDeviceType::dtRawPrinter;
        if (Upper.startsWith(QLatin1String("BTH:"))) return TVtmDeviceType::dtBlueTooth;
        if (Upper.endsWith(QLatin1String(".TXT")) || Upper.startsWith(QLatin1String("FILE:")))
            return TVtmDeviceType::dtFile;
        if (Upper.startsWith(QLatin1String("LPT"))) return TVtmDeviceType::dtParallel;
        if (Upper.startsWith(QLatin1String("COM")) || APorta.startsWith(QLatin1String("\\\\.\\")))
            return TVtmDeviceType::dtSerial;
#ifndef Q_OS_WIN
        // A device path: /dev/ttyUSB0, a pseudo-terminal.
        if (APorta.startsWith(QLatin1Char('/'))) return TVtmDeviceType::dtSerial;
#endif
        if (Upper.startsWith(QLatin1String("DLL"))) return TVtmDeviceType::dtHook;
        if (Upper.startsWith(QLatin1String("USB")) || APorta.left(7).toLower() == QLatin1String("\\\\?\\usb"))
            return TVtmDeviceType::dtUSB;
        // Runs the lookup only for a non-empty port; QStringList::contains compares
        // case-sensitively, so the port must spell the printer name exactly.
        if (ListaImpressoras && !APorta.isEmpty() && ListaImpressoras().contains(APorta))
            return TVtmDeviceType::dtRawPrinter;
        // Any other string with a backslash counts as a file path; a string matching nothing gives
        // dtNenhum.
        if (APorta.contains(QLatin1Char('\\'))) return TVtmDeviceType::dtFile;
        return TVtmDeviceType::dtNenhum;
    };
    const TVtmDeviceType Type = Deduz();
    if (TemArqLog()) GravaLog(QByteArrayLiteral("  ") + DeviceTypeName(Type).toUtf8());
    return Type;
}

// An unchanged value returns early without logging or re-deducing. While active, DoException logs
// and throws, so neither the port nor the type changes.
void TVtmDevice::SetPorta(const QString& Value) {
    if (Value == fsPorta) return;
    GravaLog(QStringLiteral("SetPorta(%1)").arg(Value).toUtf8());
    if (fsAtivo)
        fsDeviceAtivo->DoException(
            EVtmError(QStringLiteral("Não é possível mudar a Porta com o Dispositivo Ativo")));
    QString Stored = TrimControl(Value);
    const QString Upper = Stored.toUpper();
    // Only LPT and COM names are upper-cased ("com3" becomes "COM3"); other strings keep their
    // case so a printer name still matches the lookup exactly.
    if (Upper.startsWith(QLatin1String("LPT")) || Upper.startsWith(QLatin1String("COM"))) Stored = Upper;
    fsPorta = Stored;
    // The deduced type always passes SetDeviceType's own check, which deduces the same port again.
    SetDeviceType(DeduzirTipoPorta(fsPorta));
}

// The change is refused and the type left as it was when the value disagrees with the port.
// Example: with port "COM1", which deduces dtSerial, dtFile is accepted because file and serial
// are interchangeable, but dtTCP raises.
void TVtmDevice::SetDeviceType(TVtmDeviceType Value) {
    if (Value == fsDeviceType) return;
    if (TemArqLog()) GravaLog(QStringLiteral("SetDeviceType(%1)").arg(DeviceTypeName(Value)).toUtf8());
    bool Ok = true;
    // Relies on enum order: dtTCP and every type declared after it must match the deduction
    // exactly, while dtNenhum and dtParallel go unchecked.
    if (Value >= TVtmDeviceType::dtTCP) {
        Ok = Value == DeduzirTipoPorta(fsPorta);
    } else if (Value == TVtmDeviceType::dtFile || Value == TVtmDeviceType::dtSerial) {
        const TVtmDeviceType Deduzido = DeduzirTipoPorta(fsPorta);
        Ok = Deduzido == TVtmDeviceType::dtFile || Deduzido == TVtmDeviceType::dtSerial;
    }
    if (!Ok)
        fsDeviceAtivo->DoException(
            EVtmError(QStringLiteral("Tipo de dispositivo informado não condiz com o valor da Porta")));
    fsDeviceType = Value;
    fsDeviceAtivo = BackEnd(Value);
}

// An empty port, or dtNenhum with a port not starting "NULL", raises; a "NULL" port opens the null
// back-end deliberately.
void TVtmDevice::Ativar() {
    if (fsAtivo) return;
    GravaLog(
        QStringLiteral("Ativar - Porta %1: %2").arg(DeviceTypeName(fsDeviceType).mid(2), fsPorta).toUtf8());
    if (fsPorta.isEmpty() ||
        (fsDeviceType == TVtmDeviceType::dtNenhum && !fsPorta.toUpper().startsWith(QLatin1String("NULL"))))
        fsDeviceAtivo->DoException(EVtmError(QStringLiteral("Porta não definida")));
    // fsAtivo is set only after Conectar returns, so a back-end that raises leaves the device
    // inactive.
    fsDeviceAtivo->Conectar(fsPorta, fsTimeOutMilissegundos);
    fsAtivo = true;
}

void TVtmDevice::Desativar() {
    if (!fsAtivo) return;
    GravaLog(QByteArrayLiteral("Desativar"));
    try {
        fsDeviceAtivo->Desconectar(true);
    } catch (const std::exception&) {
        // Closing ignores errors.
    }
    // Cleared after the close attempt, whether or not it raised a std::exception, so the device
    // always ends up inactive.
    fsAtivo = false;
}

void TVtmDevice::SetAtivo(bool Value) {
    if (Value)
        Ativar();
    else
        Desativar();
}

void TVtmDevice::EnviaString(const QByteArray& AString) {
    // Traduz passes the bytes through TranslateUnprintable before they reach the log.
    GravaLog(QByteArrayLiteral("EnviaString(") + AString + ')', true);
    fsDeviceAtivo->EnviaString(AString);
}

void TVtmDevice::EnviaByte(quint8 AByte) {
    GravaLog(QByteArrayLiteral("EnviaByte(") + QByteArray::number(AByte) + ')');
    fsDeviceAtivo->EnviaByte(AByte);
}

QByteArray TVtmDevice::LeString(int ATimeOutMilissegundos, int NumBytes, const QByteArray& Terminador) {
    // The request is logged with the time-out actually used, and the reply after it, both
    // translated.
    if (ATimeOutMilissegundos <= 0) ATimeOutMilissegundos = fsTimeOutMilissegundos;
    GravaLog(QStringLiteral("LeString(%1, %2, ").arg(ATimeOutMilissegundos).arg(NumBytes).toUtf8() +
                 Terminador + ')',
             true);
    const QByteArray Bytes = fsDeviceAtivo->LeString(ATimeOutMilissegundos, NumBytes, Terminador);
    GravaLog(QByteArrayLiteral("  ") + Bytes, true);
    return Bytes;
}

quint8 TVtmDevice::LeByte(int ATimeOutMilissegundos) {
    if (ATimeOutMilissegundos < 1) ATimeOutMilissegundos = fsTimeOutMilissegundos;
    GravaLog(QByteArrayLiteral("LeByte(") + QByteArray::number(ATimeOutMilissegundos) + ')');
    const quint8 Byte = fsDeviceAtivo->LeByte(ATimeOutMilissegundos);
    GravaLog(QByteArrayLiteral("  ") + QByteArray::number(Byte));
    return Byte;
}

void TVtmDevice::Limpar() {
    GravaLog(QByteArrayLiteral("Limpar"));
    fsDeviceAtivo->Limpar();
}

int TVtmDevice::BytesParaLer() {
    const int Count = fsDeviceAtivo->BytesParaLer();
    GravaLog(QByteArrayLiteral("BytesParaLer: ") + QByteArray::number(Count));
    return Count;
}

bool TVtmDevice::EmLinha(int ATimeOutSegundos) {
    GravaLog(QByteArrayLiteral("EmLinha(") + QByteArray::number(ATimeOutSegundos) + ')');
    // Seconds are clamped to at least 1 and converted: 0 or -5 wait 1000 ms, 3 waits 3000 ms.
    const bool Result = fsDeviceAtivo->EmLinha(qMax(ATimeOutSegundos, 1) * 1000);
    GravaLog(Result ? QByteArrayLiteral("  True") : QByteArrayLiteral("  False"));
    return Result;
}

void TVtmDevice::SetTimeOut(int Segundos) {
    // Clamped like EmLinha: SetTimeOut(0) stores 1000 ms, so after SetTimeOut(1) it is an
    // unchanged value and returns early.
    const int Milissegundos = qMax(Segundos, 1) * 1000;
    if (Milissegundos == fsTimeOutMilissegundos) return;
    GravaLog(QByteArrayLiteral("SetTimeOut(") + QByteArray::number(Segundos) + ')');
    fsTimeOutMilissegundos = Milissegundos;
    fsDeviceAtivo->SetTimeOutMilissegundos(Milissegundos);
}

// Unlike SetTimeOut no minimum applies here; TimeOut() still reports at least one second, so 500
// ms reads back as 1.
void TVtmDevice::SetTimeOutMilissegundos(int Value) {
    if (Value == fsTimeOutMilissegundos) return;
    GravaLog(QByteArrayLiteral("SetTimeOutMilissegundos(") + QByteArray::number(Value) + ')');
    fsTimeOutMilissegundos = Value;
    fsDeviceAtivo->SetTimeOutMilissegundos(Value);
}

// Resets only the serial settings; port, time-out and send pacing keep their values.
void TVtmDevice::SetDefaultValues() {
    GravaLog(QByteArrayLiteral("SetDefaultValues"));
    Baud = 9600;
    Data = 8;
    Parity = 'N';
    Stop = TVtmSerialStop::s1;
    HandShake = TVtmHandShake::hsNenhum;
    SoftFlow = false;
    HardFlow = false;
}

// Builds a space-separated KEY=VALUE list; with OnlyException only values differing from their
// defaults appear, though HARDFLOW and SOFTFLOW appear whenever set. Example: Baud 4800 and Parity
// 'E' give "BAUD=4800 PARITY=E", or with OnlyException false "BAUD=4800 DATA=8 PARITY=E STOP=1
// HANDSHAKE= MAXBANDWIDTH=0 SENDBYTESCOUNT=0 SENDBYTESINTERVAL=0".
QString TVtmDevice::DeviceToString(bool OnlyException) {
    // Both arrays are indexed by enum value and must keep the enums' order.
    static const char* const Stops[] = {"1", "1,5", "2"};
    static const char* const HandShakes[] = {"", "XON/XOFF", "RTS/CTS", "DTR/DSR"};
    QString Text;
    auto Item = [&](bool Differs, const QString& Value) {
        if (!OnlyException || Differs) Text += QLatin1Char(' ') + Value;
    };
    Item(Baud != 9600, QStringLiteral("BAUD=%1").arg(Baud));
    Item(Data != 8, QStringLiteral("DATA=%1").arg(Data));
    Item(Parity != 'N', QStringLiteral("PARITY=%1").arg(QLatin1Char(Parity)));
    Item(Stop != TVtmSerialStop::s1, QStringLiteral("STOP=%1").arg(QLatin1String(Stops[int(Stop)])));
    Item(HandShake != TVtmHandShake::hsNenhum,
         QStringLiteral("HANDSHAKE=%1").arg(QLatin1String(HandShakes[int(HandShake)])));
    if (HardFlow) Text += QStringLiteral(" HARDFLOW");
    if (SoftFlow) Text += QStringLiteral(" SOFTFLOW");
    // Read from the active back-end; the null back-end reports 0.
    const int Bandwidth = MaxBandwidth();
    Item(Bandwidth != 0, QStringLiteral("MAXBANDWIDTH=%1").arg(Bandwidth));
    Item(fsSendBytesCount != 0, QStringLiteral("SENDBYTESCOUNT=%1").arg(fsSendBytesCount));
    Item(fsSendBytesInterval != 0, QStringLiteral("SENDBYTESINTERVAL=%1").arg(fsSendBytesInterval));
    // Drops the leading space the first item added.
    Text = Text.mid(1);
    GravaLog(QByteArrayLiteral("  DeviceToString: ") + Text.toUtf8());
    return Text;
}

// The owner keeps no copy: the value lives in the active back-end, and the base back-end ignores
// it.
void TVtmDevice::SetMaxBandwidth(int Value) {
    GravaLog(QByteArrayLiteral("SetMaxBandwidth(") + QByteArray::number(Value) + ')');
    fsDeviceAtivo->SetMaxSendBandwidth(Value);
}

void TVtmDevice::SetNomeDocumento(const QString& Value) {
    GravaLog(QStringLiteral("SetNomeDocumento(%1)").arg(Value).toUtf8());
    fsNomeDocumento = TrimControl(Value);
}

// Does nothing without ArqLOG; each line starts "-- dd/MM HH:mm:ss:zzz ".
void TVtmDevice::GravaLog(const QByteArray& AString, bool Traduz) {
    if (!TemArqLog()) return;
    const QString Stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM HH:mm:ss:zzz"));
    WriteLog(ArqLOG,
             QByteArrayLiteral("-- ") + Stamp.toUtf8() + ' ' +
                 (Traduz ? TranslateUnprintable(AString) : AString),
             false);
}
