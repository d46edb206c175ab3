// The serial port against a socat pseudo-terminal pair, the test playing the indicator.
#include "PtyPair.h"
#include "TestSupport.h"
#include "VtmBAL.h"
#include "VtmDevice.h"
#include "VtmDeviceSerial.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#ifdef Q_OS_LINUX
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#endif

namespace {
// A pseudo-terminal pair and the program's port on its end, logging to Log/Device.txt.
struct Linha {
    // The program's device opens the pty end returned by Balanca(), with a one-second default
    // time-out that the tests below override per read.
    TestFolder Folder;
    PtyPair Pty;
    TVtmDevice Device;
    Linha() {
        Device.ArqLOG = QStringLiteral("Log/Device.txt");
        Device.SetTimeOutMilissegundos(1000);
        Device.SetPorta(Pty.Balanca());
    }
    // The QSerialPort under the device, through its serial wrapper; the tests read the applied
    // settings and the open state from it.
    QSerialPort* Porta() const { return Device.Serial()->Serial(); }
};

// "4800 7E2 rts": speed, data bits, parity, stop bits and flow control, as QSerialPort has them.
QString Descreve(const QSerialPort& Port) {
    // Arrays indexed by QSerialPort's enum values: parity 1, stop bits 0 and unknown flow values
    // have no meaning, hence the '?' and empty entries.
    static const char Paridades[] = {'N', '?', 'E', 'O', 'S', 'M'};
    static const char* const Paradas[] = {"?", "1", "2", "1.5"};
    static const char* const Fluxos[] = {"", " rts", " xon"};
    // The two-string arg fills %4 and %5 at once, e.g. 4800, 8, 'E', "2", " rts" gives "4800 8E2
    // rts".
    return QStringLiteral("%1 %2%3%4%5")
        .arg(Port.baudRate())
        .arg(int(Port.dataBits()))
        .arg(QLatin1Char(Paridades[Port.parity()]))
        .arg(QLatin1String(Paradas[Port.stopBits()]), QLatin1String(Fluxos[Port.flowControl()]));
}

#ifdef Q_OS_LINUX
// The same, as the line's termios has them.
QString Descreve(int Handle) {
    termios Line{};
    if (tcgetattr(Handle, &Line) != 0) return QStringLiteral("tcgetattr falhou");
    // Only these five speeds are recognised; any other output speed is reported as 0.
    const QList<QPair<speed_t, int>> Velocidades = {
        {B1200, 1200}, {B2400, 2400}, {B4800, 4800}, {B9600, 9600}, {B19200, 19200}};
    int Baud = 0;
    for (const auto& [Codigo, Valor] : Velocidades)
        if (cfgetospeed(&Line) == Codigo) Baud = Valor;
    const tcflag_t C = Line.c_cflag;
    const int Dados = (C & CSIZE) == CS5 ? 5 : (C & CSIZE) == CS6 ? 6 : (C & CSIZE) == CS7 ? 7 : 8;
    // With CMSPAR set, PARODD chooses mark instead of odd and its absence chooses space instead of
    // even.
    const char Paridade = !(C & PARENB)  ? 'N'
                          : (C & CMSPAR) ? ((C & PARODD) ? 'M' : 'S')
                                         : ((C & PARODD) ? 'O' : 'E');
    // CRTSCTS is checked first, so a line with both hardware and software flow control reads as "
    // rts".
    const char* Fluxo = (C & CRTSCTS) ? " rts" : (Line.c_iflag & IXON) ? " xon" : "";
    // termios has only CSTOPB, so stop bits read as 1 or 2, never 1.5.
    return QStringLiteral("%1 %2%3%4%5")
        .arg(Baud)
        .arg(Dados)
        .arg(QLatin1Char(Paridade))
        .arg((C & CSTOPB) ? 2 : 1)
        .arg(QLatin1String(Fluxo));
}

// Waits up to 2 s, without the port reading them, until the system holds Count bytes for the line.
bool NoSistema(int Handle, int Count) {
    // FIONREAD counts bytes still held by the system for the descriptor; poll sleeps until input
    // or the remaining time, and a failing ioctl ends the loop.
    const QDeadlineTimer Deadline(2000);
    int Pendentes = 0;
    while (ioctl(Handle, FIONREAD, &Pendentes) == 0 && Pendentes < Count && !Deadline.hasExpired()) {
        pollfd Descritor{Handle, POLLIN, 0};
        poll(&Descritor, 1, int(Deadline.remainingTime()));
    }
    return Pendentes >= Count;
}
#endif
} // namespace

class TestSerial : public QObject {
    Q_OBJECT
private slots:
    // A pseudo-terminal keeps 8 data bits and no parity; those are refused below.
    void SettingsAppliedAtOpening_data() {
        QTest::addColumn<int>("Baud");
        QTest::addColumn<int>("Stop");
        QTest::addColumn<int>("HandShake");
        QTest::addColumn<bool>("SoftFlow");
        QTest::addColumn<bool>("HardFlow");
        QTest::addColumn<QString>("Porta");
        QTest::addColumn<QString>("Termios");
        auto Row = [](const char* Name, int Baud, TVtmSerialStop Stop, TVtmHandShake HandShake, bool Soft,
                      bool Hard, const char* Porta, const char* Termios) {
            QTest::newRow(Name) << Baud << int(Stop) << int(HandShake) << Soft << Hard
                                << QString::fromLatin1(Porta) << QString::fromLatin1(Termios);
        };
        using S = TVtmSerialStop;
        using H = TVtmHandShake;
        // With only HandShake set and both flags false, the flow control still reaches the open
        // port.
        Row("2 stop bits, rts/cts", 4800, S::s2, H::hsRTS_CTS, false, false, "4800 8N2 rts", "4800 8N2 rts");
        Row("xon/xoff", 19200, S::s1, H::hsXON_XOFF, false, false, "19200 8N1 xon", "19200 8N1 xon");
        Row("SoftFlow alone", 9600, S::s1, H::hsNenhum, true, false, "9600 8N1 xon", "9600 8N1 xon");
        Row("HardFlow alone", 1200, S::s1, H::hsNenhum, false, true, "1200 8N1 rts", "1200 8N1 rts");
        // QSerialPort keeps 1.5 stop bits, while the termios line shows 1, since it has no way to
        // express 1.5.
        Row("1.5 stop bits", 2400, S::s1eMeio, H::hsNenhum, false, false, "2400 8N1.5", "2400 8N1");
    }
    void SettingsAppliedAtOpening() {
        QFETCH(int, Baud);
        QFETCH(int, Stop);
        QFETCH(int, HandShake);
        QFETCH(bool, SoftFlow);
        QFETCH(bool, HardFlow);
        QFETCH(QString, Porta);
        QFETCH(QString, Termios);
        Linha L;
        QVERIFY2(L.Pty.Erro().isEmpty(), qPrintable(L.Pty.Erro()));
        // A port path of this form makes the device serial, so Serial() below reaches a
        // QSerialPort.
        QCOMPARE(L.Device.DeviceType(), TVtmDeviceType::dtSerial);
        L.Device.Baud = Baud;
        L.Device.Stop = TVtmSerialStop(Stop);
        L.Device.HandShake = TVtmHandShake(HandShake);
        L.Device.SoftFlow = SoftFlow;
        L.Device.HardFlow = HardFlow;
        L.Device.Ativar();
        QVERIFY(L.Porta()->isOpen());
        QCOMPARE(Descreve(*L.Porta()), Porta);
#ifdef Q_OS_LINUX
        // Checks what the system descriptor actually carries, not only what QSerialPort reports
        // back.
        QCOMPARE(Descreve(L.Porta()->handle()), Termios);
#endif
        // Desativar must close the QSerialPort itself, not just mark the device inactive.
        L.Device.Desativar();
        QVERIFY(!L.Porta()->isOpen());
    }

    void RefusedSettings_data() {
        QTest::addColumn<bool>("Missing");
        QTest::addColumn<int>("Baud");
        QTest::addColumn<int>("Data");
        QTest::addColumn<char>("Parity");
        QTest::addColumn<int>("HandShake");
        QTest::addColumn<QString>("Error");
        auto Row = [](const char* Name, bool Missing, int Baud, int Data, char Parity,
                      TVtmHandShake HandShake, const char* Error) {
            QTest::newRow(Name) << Missing << Baud << Data << Parity << int(HandShake)
                                << QString::fromUtf8(Error);
        };
        const TVtmHandShake Nenhum = TVtmHandShake::hsNenhum;
        // Each expected message has %1 filled with the device's port; startsWith allows the
        // system's own wording after the colon.
        Row("missing path", true, 9600, 8, 'N', Nenhum,
            "Não foi possível abrir a porta serial %1: porta não encontrada. Verifique se o cabo ou o "
            "adaptador "
            "USB-serial está conectado e o nome da porta nas configurações da balança.");
        Row("nine data bits", false, 9600, 9, 'N', Nenhum,
            "Bits de dados não suportados pela porta serial %1: 9");
        Row("unknown parity", false, 9600, 8, 'X', Nenhum, "Paridade não suportada pela porta serial %1: X");
        Row("no speed", false, 0, 8, 'N', Nenhum,
            "Não foi possível configurar a porta serial %1 (velocidade 0): ");
        // What a pseudo-terminal cannot do, as a port without those would refuse it.
        Row("seven data bits", false, 9600, 7, 'N', Nenhum,
            "Não foi possível configurar a porta serial %1 (bits de dados 7): ");
        Row("even parity", false, 9600, 8, 'E', Nenhum,
            "Não foi possível configurar a porta serial %1 (paridade E): configuração recusada pela porta. "
            "Confira "
            "a velocidade, os bits de dados, a paridade e o controle de fluxo nas configurações da balança e "
            "no "
            "indicador.");
        Row("dtr/dsr without modem lines", false, 9600, 8, 'N', TVtmHandShake::hsDTR_DSR,
            "Não foi possível configurar a porta serial %1 (DTR): ");
    }
    void RefusedSettings() {
        QFETCH(bool, Missing);
        QFETCH(int, Baud);
        QFETCH(int, Data);
        QFETCH(char, Parity);
        QFETCH(int, HandShake);
        QFETCH(QString, Error);
        Linha L;
        QVERIFY2(L.Pty.Erro().isEmpty(), qPrintable(L.Pty.Erro()));
        // A path inside the test folder that was never created.
        if (Missing) L.Device.SetPorta(L.Folder.Path() + QStringLiteral("/nada"));
        L.Device.Baud = Baud;
        L.Device.Data = Data;
        L.Device.Parity = Parity;
        L.Device.HandShake = TVtmHandShake(HandShake);
        // The message raised by Ativar, as ErrorOf reports it.
        const QString Message = ErrorOf([&] { L.Device.Ativar(); });
        QVERIFY2(Message.startsWith(Error.arg(L.Device.Porta())), qPrintable(Message));
        // A refused opening must leave the device inactive and the port closed.
        QVERIFY(!L.Device.Ativo());
        QVERIFY(!L.Porta()->isOpen());

        // Nothing of the failure is left behind: the right settings open the line.
        L.Device.SetDefaultValues();
        // Restores the pty path, which the missing-path row replaced.
        L.Device.SetPorta(L.Pty.Balanca());
        L.Device.Ativar();
        QVERIFY(L.Porta()->isOpen());
    }

    void SendsInChunks() {
        Linha L;
        QVERIFY2(L.Pty.Erro().isEmpty(), qPrintable(L.Pty.Erro()));
        L.Device.Ativar();
        // Chunks of 2 bytes, 20 ms apart: "12345" goes as 2, 2, 1, each followed by a sleep, so at
        // least 60 ms pass, above the 55 checked.
        L.Device.SetSendBytesCount(2);
        L.Device.SetSendBytesInterval(20);
        QElapsedTimer Timer;
        Timer.start();
        L.Device.EnviaString("12345");
        QVERIFY(Timer.elapsed() >= 55);
        // The single byte is its own chunk, the fourth BytesToSend and fourth Sleep(20) in the
        // log.
        L.Device.EnviaByte(0x05);
        QCOMPARE(L.Pty.Received(6), QByteArray("12345\x05"));
        const QStringList Log = LogLines(QStringLiteral("Log/Device.txt"));
        // Two send entries in the log, one for each send call, EnviaByte included.
        QCOMPARE(Log.filter(QStringLiteral("  TVtmDeviceSerial.EnviaString")).size(), 2);
        QCOMPARE(Log.filter(QStringLiteral("  Sleep(20)")).size(), 4);
        QStringList Chunks;
        for (const QString& Line : Log.filter(QStringLiteral("  BytesToSend:")))
            Chunks << Line.section(QLatin1Char(':'), -1);
        QCOMPARE(Chunks, (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"),
                                      QStringLiteral("1")}));

        // A closed port says so, sending or reading.
        L.Device.Desativar();
        const QString NaoAberta = QStringLiteral("A porta serial não está aberta. Ative a balança de novo.");
        QCOMPARE(ErrorOf([&] { L.Device.EnviaString("x"); }), NaoAberta);
        // Both read forms, with and without a terminator, give the same message on a closed port.
        QCOMPARE(ErrorOf([&] { L.Device.LeString(100); }), NaoAberta);
        QCOMPARE(ErrorOf([&] { L.Device.LeString(100, 0, "\r"); }), NaoAberta);
    }

    void ReadsTheThreeForms_data() {
        QTest::addColumn<QByteArray>("Now");
        QTest::addColumn<QByteArray>("Later");
        QTest::addColumn<int>("NumBytes");
        QTest::addColumn<QByteArray>("Terminator");
        QTest::addColumn<QByteArray>("Read");
        QTest::addColumn<QByteArray>("Left");
        // Zero bytes and no terminator returns what is already there; what arrives later stays
        // unread.
        QTest::newRow("whatever has arrived") << QByteArray("\x02 12") << QByteArray("34\r") << 0
                                              << QByteArray() << QByteArray("\x02 12") << QByteArray("34\r");
        QTest::newRow("exactly N waits for the rest")
            << QByteArray("AB") << QByteArray("CDEF") << 3 << QByteArray() << QByteArray("ABC")
            << QByteArray("DEF");
        // N reached before the terminator ends the read at N bytes, leaving the terminator in the
        // input.
        QTest::newRow("N before the terminator")
            << QByteArray("AB\r") << QByteArray("CD") << 1 << QByteArray("\r") << QByteArray("A")
            << QByteArray("B\rCD");
        // A two-byte terminator does not match a lone "\r"; the read stops at "\r\n", returns what
        // precedes it, and leaves "XY".
        QTest::newRow("up to the terminator, the rest kept")
            << QByteArray("CD\r") << QByteArray("EF\r\nXY") << 0 << QByteArray("\r\n") << QByteArray("CD\rEF")
            << QByteArray("XY");
    }
    void ReadsTheThreeForms() {
        QFETCH(QByteArray, Now);
        QFETCH(QByteArray, Later);
        QFETCH(int, NumBytes);
        QFETCH(QByteArray, Terminator);
        QFETCH(QByteArray, Read);
        QFETCH(QByteArray, Left);
        Linha L;
        QVERIFY2(L.Pty.Erro().isEmpty(), qPrintable(L.Pty.Erro()));
        L.Device.Ativar();
        L.Pty.Send(Now);
        // Arrives 150 ms later, while LeString is already waiting.
        L.Pty.SendLater(Later, 150);
        QCOMPARE(L.Device.LeString(1000, NumBytes, Terminator), Read);
        QByteArray Rest;
        // Plain reads gather the remainder, which may come in several pieces.
        while (Rest.size() < Left.size())
            Rest += L.Device.LeString(1000);
        QCOMPARE(Rest, Left);
    }

    void PendingInputAndLimpar() {
        Linha L;
        QVERIFY2(L.Pty.Erro().isEmpty(), qPrintable(L.Pty.Erro()));
        L.Device.Ativar();
        QCOMPARE(L.Device.BytesParaLer(), 0);
        L.Pty.Send("lixo");
        QTRY_COMPARE_WITH_TIMEOUT(L.Device.BytesParaLer(), 4, 2000); // now in the port's buffer
        L.Pty.Send("mais");
#ifdef Q_OS_LINUX
        // "mais" is still with the system and not in the port's buffer, so Limpar is shown to
        // discard both.
        QVERIFY(NoSistema(L.Porta()->handle(), 4)); // and this still with the system
#endif
        L.Device.Limpar();
        QCOMPARE(L.Device.BytesParaLer(), 0);
        L.Pty.Send("novo");
        // Only "novo" comes back, so nothing of "lixo" or "mais" survived Limpar.
        QCOMPARE(L.Device.LeString(1000, 4), QByteArray("novo"));
    }

    void TimeOut_data() {
        QTest::addColumn<QByteArray>("Sent");
        QTest::addColumn<int>("NumBytes");
        QTest::addColumn<QByteArray>("Terminator");
        // The three ways a read can run out: no data at all, fewer bytes than asked for, or no
        // terminator.
        QTest::newRow("nothing arrives") << QByteArray() << 0 << QByteArray();
        QTest::newRow("two of three bytes") << QByteArray("AB") << 3 << QByteArray();
        QTest::newRow("no terminator") << QByteArray("ABC") << 0 << QByteArray("\r");
    }
    void TimeOut() {
        QFETCH(QByteArray, Sent);
        QFETCH(int, NumBytes);
        QFETCH(QByteArray, Terminator);
        Linha L;
        QVERIFY2(L.Pty.Erro().isEmpty(), qPrintable(L.Pty.Erro()));
        L.Device.Ativar();
        L.Pty.Send(Sent);
        QElapsedTimer Timer;
        Timer.start();
        QCOMPARE(
            ErrorOf([&] { L.Device.LeString(200, NumBytes, Terminator); }),
            QStringLiteral("Tempo esgotado aguardando resposta da porta serial %1. O indicador não respondeu "
                           "a tempo: verifique se está ligado, o cabo conectado e a velocidade da porta.")
                .arg(L.Pty.Balanca()));
        // The 200 ms passed to LeString governs, not the device's 1000 ms default.
        QVERIFY2(Timer.elapsed() >= 190 && Timer.elapsed() < 1000,
                 qPrintable(QString::number(Timer.elapsed())));
    }

    void LineGone() {
        Linha L;
        QVERIFY2(L.Pty.Erro().isEmpty(), qPrintable(L.Pty.Erro()));
        L.Device.Ativar();
        // Closes the other end of the pair, so the line is gone rather than silent.
        L.Pty.Desliga();
        QElapsedTimer Timer;
        Timer.start();
        const QString Leitura = ErrorOf([&] { L.Device.LeString(1000); });
        QVERIFY2(Leitura.startsWith(QStringLiteral("Erro ao ler a porta serial %1: ").arg(L.Pty.Balanca())),
                 qPrintable(Leitura));
        // A read on a vanished line fails at once, not after waiting out the 1000 ms.
        QVERIFY(Timer.elapsed() < 500); // said at once, not after the time-out
        const QString Escrita = ErrorOf([&] { L.Device.EnviaString("\x05"); });
        QVERIFY2(
            Escrita.startsWith(QStringLiteral("Erro ao escrever na porta serial %1: ").arg(L.Pty.Balanca())),
            qPrintable(Escrita));
    }

    void ReadsTheWeightThroughTheScale() {
        PtyPair Pty;
        QVERIFY2(Pty.Erro().isEmpty(), qPrintable(Pty.Erro()));
        // The indicator's answer to any request, read by the balAlfa model below.
        Pty.SetAnswer("\x02   001234\r");
        TVtmBAL Balanca;
        Balanca.SetModelo(balAlfa);
        Balanca.SetPorta(Pty.Balanca());
        Balanca.Device()->Baud = 4800;
        Balanca.Ativar();
        QCOMPARE(Balanca.Device()->Serial()->Serial()->baudRate(), 4800);
        // The six digits 001234 arrive as 12.34 kg.
        QCOMPARE(Balanca.LePeso(1000), 12.34);
        QCOMPARE(Balanca.UltimaResposta(), QByteArray("\x02   001234\r"));
        // Reading the weight sent the single byte 0x05 to the indicator, which the pty answered.
        QCOMPARE(Pty.Received(1), QByteArray("\x05"));
    }
};

QTEST_GUILESS_MAIN(TestSerial)
#include "tst_serial.moc"
