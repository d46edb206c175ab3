// The scale port: port strings, opening, time-outs, TCP against a loopback peer, the logs.
#include "LoopbackPeer.h"
#include "TestSupport.h"
#include "VtmDevice.h"
#include "VtmDeviceTCP.h"
#include "VtmLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

// Qt Test runs each private slot as a test, and a slot ending in _data fills a table whose rows
// the slot of the same name runs once each, reading the columns with QFETCH.
class TestDevice : public QObject {
    Q_OBJECT
private slots:
    // The type column holds the enum as an int, so QTest needs no metatype for TVtmDeviceType and
    // QCOMPARE compares plain numbers.
    void PortStrings_data() {
        QTest::addColumn<QString>("Porta");
        QTest::addColumn<QString>("Stored");
        QTest::addColumn<int>("Type");
        // Each row gives the string as written, the string SetPorta is expected to store, and the
        // type it is expected to pick.
        auto Row = [](const char* Name, const QString& Porta, const QString& Stored, TVtmDeviceType Type) {
            QTest::newRow(Name) << Porta << Stored << int(Type);
        };
        Row("tcp in lower case", QStringLiteral("tcp:host:8080"), QStringLiteral("tcp:host:8080"),
            TVtmDeviceType::dtTCP);
        Row("blanks trimmed", QStringLiteral(" TCP:10.0.0.5:8080\r\n"), QStringLiteral("TCP:10.0.0.5:8080"),
            TVtmDeviceType::dtTCP);
        // Serial and parallel names such as com3 or lpt1 are stored upper-cased, while paths, file
        // names and prefixed strings keep the case they were written in.
        Row("com3 upper-cased", QStringLiteral("com3"), QStringLiteral("COM3"), TVtmDeviceType::dtSerial);
        Row("device path", QStringLiteral("\\\\.\\COM12"), QStringLiteral("\\\\.\\COM12"),
            TVtmDeviceType::dtSerial);
#ifdef Q_OS_WIN
        // On Windows a path beginning with a slash matches no rule and gets dtNenhum, while
        // elsewhere the same path is a serial device and keeps its case.
        Row("absolute path", QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB0"),
            TVtmDeviceType::dtNenhum);
#else
        Row("absolute path keeps its case", QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB0"),
            TVtmDeviceType::dtSerial);
#endif
        Row("NULL", QStringLiteral("NULL"), QStringLiteral("NULL"), TVtmDeviceType::dtNenhum);
        Row("txt file", QStringLiteral("c:\\saida.txt"), QStringLiteral("c:\\saida.txt"),
            TVtmDeviceType::dtFile);
        Row("FILE:", QStringLiteral("FILE:saida"), QStringLiteral("FILE:saida"), TVtmDeviceType::dtFile);
        Row("lpt1", QStringLiteral("lpt1"), QStringLiteral("LPT1"), TVtmDeviceType::dtParallel);
        Row("asterisk", QStringLiteral("*"), QStringLiteral("*"), TVtmDeviceType::dtRawPrinter);
        Row("RAW:", QStringLiteral("RAW:Epson"), QStringLiteral("RAW:Epson"), TVtmDeviceType::dtRawPrinter);
        Row("BTH:", QStringLiteral("BTH:00:11"), QStringLiteral("BTH:00:11"), TVtmDeviceType::dtBlueTooth);
        Row("DLL", QStringLiteral("DLL"), QStringLiteral("DLL"), TVtmDeviceType::dtHook);
        Row("USB", QStringLiteral("USB1"), QStringLiteral("USB1"), TVtmDeviceType::dtUSB);
        Row("usb path", QStringLiteral("\\\\?\\usb#vid"), QStringLiteral("\\\\?\\usb#vid"),
            TVtmDeviceType::dtUSB);
        // This row is typed as a raw printer only because PortStrings makes the ListaImpressoras
        // hook list exactly this name.
        Row("installed printer", QStringLiteral("Balcao"), QStringLiteral("Balcao"),
            TVtmDeviceType::dtRawPrinter);
        // A backslash anywhere is enough to make the string a file, even without an extension or
        // the FILE: prefix.
        Row("backslash", QStringLiteral("a\\b"), QStringLiteral("a\\b"), TVtmDeviceType::dtFile);
        // A string that matches no rule is still stored as written, only with type dtNenhum.
        Row("nothing matches", QStringLiteral("balanca"), QStringLiteral("balanca"),
            TVtmDeviceType::dtNenhum);
    }
    void PortStrings() {
        QFETCH(QString, Porta);
        QFETCH(QString, Stored);
        QFETCH(int, Type);
        // ListaImpressoras is a static hook shared by every device, so it is set here for each row
        // and set back to nullptr after the checks, leaving no printer list for the tests that
        // follow.
        TVtmDevice::ListaImpressoras = [] { return QStringList{QStringLiteral("Balcao")}; };
        TVtmDevice Device;
        Device.SetPorta(Porta);
        QCOMPARE(Device.Porta(), Stored);
        QCOMPARE(int(Device.DeviceType()), Type);
        TVtmDevice::ListaImpressoras = nullptr;
    }

    void OpeningRules() {
        TVtmDevice Device;
        // Both a missing port and a port of type dtNenhum fail in Ativar with the same message.
        QCOMPARE(ErrorOf([&] { Device.Ativar(); }), QStringLiteral("Porta não definida"));
        Device.SetPorta(QStringLiteral("balanca"));
        QCOMPARE(ErrorOf([&] { Device.Ativar(); }), QStringLiteral("Porta não definida"));
        QVERIFY(!Device.Ativo());
        Device.SetPorta(QStringLiteral("COM1"));
        // Only the prefix is compared, because the rest of the message is the reason the system
        // gave for not opening COM1.
        QVERIFY(ErrorOf([&] {
                    Device.Ativar();
                }).startsWith(QStringLiteral("Não foi possível abrir a porta serial COM1: ")));
        QVERIFY(!Device.Ativo());
        // SetDeviceType refuses a type that contradicts the port string, and the type worked out
        // from the port stays in place.
        QCOMPARE(ErrorOf([&] { Device.SetDeviceType(TVtmDeviceType::dtTCP); }),
                 QStringLiteral("Tipo de dispositivo informado não condiz com o valor da Porta"));
        QCOMPARE(Device.DeviceType(), TVtmDeviceType::dtSerial);

        // The null device opens, drops what it is sent and never receives anything.
        Device.SetPorta(QStringLiteral("NULL"));
        Device.Ativar();
        QVERIFY(Device.Ativo());
        Device.EnviaString("abc");
        QCOMPARE(Device.BytesParaLer(), 0);
        QCOMPARE(Device.LeString(10), QByteArray());
        // Changing the port while the device is active raises, and the stored port keeps its old
        // value.
        QCOMPARE(ErrorOf([&] { Device.SetPorta(QStringLiteral("TCP:1.2.3.4")); }),
                 QStringLiteral("Não é possível mudar a Porta com o Dispositivo Ativo"));
        QCOMPARE(Device.Porta(), QStringLiteral("NULL"));
        Device.SetPorta(QStringLiteral("NULL")); // the same value does nothing, even while open
        Device.Desativar();
        QVERIFY(!Device.Ativo());
    }

    // Zero and negative seconds both fall back to one second; positive values are taken as whole
    // seconds.
    void TimeOuts_data() {
        QTest::addColumn<int>("Seconds");
        QTest::addColumn<int>("Milliseconds");
        QTest::newRow("zero") << 0 << 1000;
        QTest::newRow("negative") << -5 << 1000;
        QTest::newRow("two") << 2 << 2000;
    }
    void TimeOuts() {
        QFETCH(int, Seconds);
        QFETCH(int, Milliseconds);
        TVtmDevice Device;
        // A new device starts with a 3000 ms time-out.
        QCOMPARE(Device.TimeOutMilissegundos(), 3000);
        Device.SetTimeOut(Seconds);
        QCOMPARE(Device.TimeOutMilissegundos(), Milliseconds);
        // TimeOut reads back whole seconds from the milliseconds, so 2000 ms gives 2.
        QCOMPARE(Device.TimeOut(), Milliseconds / 1000);
    }

    // A TCP string without a port gets 9100, an empty host stays empty, and a port out of range is
    // kept as written so the connection attempt fails.
    void TcpPortOfTheString_data() {
        QTest::addColumn<QString>("Porta");
        QTest::addColumn<QString>("Host");
        QTest::addColumn<QString>("TcpPort");
        QTest::newRow("no port") << QStringLiteral("TCP:127.0.0.1") << QStringLiteral("127.0.0.1")
                                 << QStringLiteral("9100");
        // Refused whole, as the settings refuse it, rather than cut to a port nobody wrote.
        QTest::newRow("six digits not cut") << QStringLiteral("TCP:127.0.0.1:123456")
                                            << QStringLiteral("127.0.0.1") << QStringLiteral("123456");
        QTest::newRow("empty host") << QStringLiteral("TCP::8080") << QString() << QStringLiteral("8080");
    }
    void TcpPortOfTheString() {
        QFETCH(QString, Porta);
        QFETCH(QString, Host);
        QFETCH(QString, TcpPort);
        TVtmDevice Device;
        // A short time-out keeps the failed connection attempts quick.
        Device.SetTimeOutMilissegundos(300);
        Device.SetPorta(Porta);
        QVERIFY(!ErrorOf([&] { Device.Ativar(); }).isEmpty()); // nothing listens there
        QVERIFY(!Device.Ativo());
        // DeviceAtivo still returns the TCP device after the failed Ativar, so the host and port
        // it parsed can be read back; the cast holds because every row is a TCP string.
        auto* Tcp = static_cast<TVtmDeviceTCP*>(Device.DeviceAtivo());
        QCOMPARE(Tcp->IP(), Host);
        QCOMPARE(Tcp->Porta(), TcpPort);
    }

    // Each failure in Portuguese: the Windows Sockets code, what happened, what to do (%1 the address).
    void TcpErrors_data() {
        QTest::addColumn<QString>("Caso");
        QTest::addColumn<QString>("Esperado");
        QTest::newRow("refused")
            << QStringLiteral("recusada")
            << QStringLiteral("Erro de socket 10061: Conexão recusada. Verifique se o indicador está "
                              "ligado e o endereço %1.");
        QTest::newRow("host not found")
            << QStringLiteral("nome inexistente")
            << QStringLiteral("Erro de socket 11001: Endereço não encontrado. Verifique o "
                              "endereço %1 nas configurações da balança.");
        QTest::newRow("reset by the indicator")
            << QStringLiteral("reiniciada")
            << QStringLiteral("Erro de socket 10054: Conexão encerrada pelo indicador. "
                              "Verifique se o indicador está ligado e o cabo de rede "
                              "conectado, e tente de novo.");
        QTest::newRow("no answer")
            << QStringLiteral("sem resposta")
            << QStringLiteral("Erro de socket 10060: Tempo esgotado aguardando resposta. O indicador "
                              "não respondeu a tempo: verifique se está ligado e o endereço %1.");
    }
    void TcpErrors() {
        QFETCH(QString, Caso);
        QFETCH(QString, Esperado);
        // The server listens on loopback at a port the system picks, and Porta is built from that
        // port before any case closes the server.
        QTcpServer Indicador;
        QVERIFY(Indicador.listen(QHostAddress::LocalHost));
        QString Porta = QStringLiteral("TCP:127.0.0.1:%1").arg(Indicador.serverPort());
        // Closing the listener right after reading its port gives a port that nothing listens on,
        // so the connection is refused.
        if (Caso == QLatin1String("recusada")) Indicador.close();
        // Names under the .invalid domain never resolve, so this case fails at name lookup.
        if (Caso == QLatin1String("nome inexistente")) Porta = QStringLiteral("TCP:nao.existe.invalid:9100");
        TVtmDevice Device;
        Device.SetTimeOutMilissegundos(5000);
        Device.SetPorta(Porta);
        QString Erro;
        // Refused and unknown addresses fail inside Ativar; the other two cases connect and fail
        // only when reading.
        if (!Indicador.isListening() || Caso == QLatin1String("nome inexistente")) {
            Erro = ErrorOf([&] { Device.Ativar(); });
        } else {
            Device.Ativar();
            // Waiting for the device's connection gives the server its end of the socket, which
            // the reset case needs before it can abort it.
            QVERIFY(Indicador.waitForNewConnection(5000));
            QTcpSocket* Conexao = Indicador.nextPendingConnection();
            if (Caso == QLatin1String("reiniciada")) {
                // Closed with no lingering: the indicator's end answers with a reset.
                const linger SemEspera{1, 0};
                setsockopt(Conexao->socketDescriptor(), SOL_SOCKET, SO_LINGER,
                           reinterpret_cast<const char*>(&SemEspera), sizeof SemEspera);
                Conexao->abort();
            }
            // The reset case reads for up to 5000 ms so that the reset arrives during the read;
            // the silent case reads for 200 ms so that the read times out.
            Erro = ErrorOf([&] { Device.LeString(Caso == QLatin1String("reiniciada") ? 5000 : 200); });
        }
        QCOMPARE(Erro, Esperado.replace(QStringLiteral("%1"), Porta));
    }

    // The steps share one connection and run in order, each reading everything it causes, so the
    // next step starts with nothing pending.
    void TcpAgainstPeer() {
        TestFolder Folder;
        LoopbackPeer Peer;
        TVtmDevice Device;
        Device.ArqLOG = QStringLiteral("Log/Device.txt");
        Device.SetTimeOut(1);
        Device.SetPorta(Peer.PortaTCP());
        Device.Ativar();
        QVERIFY(Device.Ativo());

        // Whatever has arrived, also a frame sent in two parts once both are there.
        Peer.Send("\x02 12");
        Peer.Send("34\r");
        // QTRY_COMPARE_WITH_TIMEOUT keeps the event loop running until the count is reached: STX,
        // a space, four digits and CR make 7 bytes.
        QTRY_COMPARE_WITH_TIMEOUT(Device.BytesParaLer(), 7, 2000);
        QCOMPARE(Device.LeString(500), QByteArray("\x02 1234\r"));

        // Limpar drops what is pending.
        Peer.Send("lixo");
        QTRY_COMPARE_WITH_TIMEOUT(Device.BytesParaLer(), 4, 2000);
        Device.Limpar();
        QCOMPARE(Device.BytesParaLer(), 0);

        // Nothing within the time-out.
        QElapsedTimer Timer;
        Timer.start();
        // With nothing pending, a 200 ms read ends with the 10060 time-out, and the timer shows it
        // waited about the time asked and not the device's one-second time-out.
        QVERIFY(ErrorOf([&] { Device.LeString(200); }).startsWith(QStringLiteral("Erro de socket 10060")));
        QVERIFY(Timer.elapsed() >= 190 && Timer.elapsed() < 1000);

        // Exactly N bytes, and up to a terminator (what follows stays for the next read).
        Peer.Send("ABCDEF\rXY");
        // A count of 2 returns exactly AB; a terminator then returns CDEF, and the next read gets
        // only XY, so the CR is removed from the data but left out of the result.
        QCOMPARE(Device.LeString(500, 2), QByteArray("AB"));
        QCOMPARE(Device.LeString(500, 0, "\r"), QByteArray("CDEF"));
        QCOMPARE(Device.LeString(500), QByteArray("XY"));

        // Sending in chunks of 2: 2, 2 and 1 bytes.
        Device.SetSendBytesCount(2);
        Device.EnviaString("12345");
        QCOMPARE(Peer.Received(5), QByteArray("12345"));
        const QStringList Chunks = LogLines(Folder.Path() + QStringLiteral("/Log/Device.txt"))
                                       .filter(QStringLiteral("BytesToSend:"));
        QCOMPARE(Chunks.size(), 3);
        QVERIFY(Chunks[0].endsWith(QStringLiteral("BytesToSend:2")) &&
                Chunks[2].endsWith(QStringLiteral("BytesToSend:1")));

        // A peer that closed the connection.
        Peer.CloseClient();
        auto* Tcp = static_cast<TVtmDeviceTCP*>(Device.DeviceAtivo());
        // Waiting until the socket itself reports the close makes the next read fail with the
        // reset code 10054 rather than a time-out.
        QTRY_COMPARE_WITH_TIMEOUT(Tcp->Socket()->state(), QAbstractSocket::UnconnectedState, 2000);
        QVERIFY(ErrorOf([&] { Device.LeString(300); }).startsWith(QStringLiteral("Erro de socket 10054")));
        Device.Desativar();
        QVERIFY(!Device.Ativo());
    }

    // Setting the same port twice writes one SetPorta line, and each log line starts with -- and
    // shows unprintable bytes in brackets, so 0x05 appears as [ENQ].
    void DeviceLogLines() {
        TestFolder Folder;
        TVtmDevice Device;
        Device.ArqLOG = QStringLiteral("Log/Device.txt");
        Device.SetPorta(QStringLiteral("NULL"));
        Device.SetPorta(QStringLiteral("NULL"));
        Device.Ativar();
        Device.EnviaString("\x05");
        const QStringList Lines = LogLines(QStringLiteral("Log/Device.txt"));
        QCOMPARE(Lines.filter(QStringLiteral("SetPorta(NULL)")).size(), 1);
        QVERIFY(Lines.last().startsWith(QStringLiteral("-- ")));
        QVERIFY(Lines.last().endsWith(QStringLiteral(" EnviaString([ENQ])")));
        QVERIFY(Lines.contains(Lines.filter(QStringLiteral("Ativar - Porta Nenhum: NULL")).value(0)));
    }

    void Translation() {
        // The literal is split because a hex escape takes every hex digit that follows it, so in
        // one literal the escape would swallow 001234.
        QCOMPARE(TranslateUnprintable("\x02"
                                      "001234\r"),
                 QByteArray("[STX]001234[CR]"));
        // Bytes with a name get that name in brackets and the rest get their decimal code: 0x7F,
        // 0x04 and 0xC8 become [127], [4] and [200], NUL becomes [NUL], and the space stays; the
        // size 5 leaves the tilde out.
        QCOMPARE(TranslateUnprintable(QByteArray("\x7F\x04\xC8\x00 ~", 5)),
                 QByteArray("[127][4][200][NUL] "));
        QCOMPARE(TranslateUnprintable("\x05\x06\x1B\x1D"), QByteArray("[ENQ][ACK][ESC][GS]"));
    }

    void SerialSettingsText() {
        TVtmDevice Device;
        // DeviceToString(false) lists every serial setting, defaults included.
        QCOMPARE(Device.DeviceToString(false),
                 QStringLiteral("BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE= MAXBANDWIDTH=0 SENDBYTESCOUNT=0 "
                                "SENDBYTESINTERVAL=0"));
        // ParamsString lists only the settings that differ from the defaults, so on a new device
        // it is empty.
        QCOMPARE(Device.ParamsString(), QString());
        Device.Baud = 4800;
        Device.Stop = TVtmSerialStop::s1eMeio;
        Device.HardFlow = true;
        // A stop of one and a half bits is written with a comma, and hardware flow control adds
        // the bare word HARDFLOW.
        QCOMPARE(Device.ParamsString(), QStringLiteral("BAUD=4800 STOP=1,5 HARDFLOW"));
    }

    void LogNeverCreatesFolders() {
        TestFolder Folder;
        // WriteLog into a folder that does not exist writes nothing and leaves the folder
        // uncreated.
        WriteLog(QStringLiteral("Nada/Balanca.txt"), "linha", false);
        QVERIFY(!QDir(Folder.Path()).exists(QStringLiteral("Nada")));
        // The last argument true writes the text with unprintable bytes in brackets; the empty
        // line after it adds nothing, so the file holds a single line ending in CR LF.
        WriteLog(QStringLiteral("Log/Balanca.txt"), "\x02x", true);
        WriteLog(QStringLiteral("Log/Balanca.txt"), "", false);
        QFile File(QStringLiteral("Log/Balanca.txt"));
        QVERIFY(File.open(QIODevice::ReadOnly));
        QCOMPARE(File.readAll(), QByteArray("[STX]x\r\n"));
    }

    // Past its limit the log moves aside, the older files one number up and the oldest beyond the
    // count dropped.
    void LogMovesAsideWhenFull() {
        TestFolder Folder;
        const QString Log = QStringLiteral("Log/Balanca.txt");
        // Each line is 8 bytes plus CR LF, 10 in all: after two lines the file holds 20 bytes, and
        // a third would make 30, above 24, so the file is moved aside first.
        const TLimiteLog Limite{24, 2}; // two 10-byte lines a file
        // Tracing a to e: c moves a and b to .1, e moves them on to .2 and c and d to .1, and e
        // starts the file again.
        for (char Linha = 'a'; Linha <= 'e'; ++Linha)
            WriteLog(Log, QByteArray(8, Linha), false, Limite);
        auto Conteudo = [](const QString& Nome) {
            QFile File(Nome);
            return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("(nenhum)");
        };
        QCOMPARE(Conteudo(Log), QByteArray("eeeeeeee\r\n"));
        QCOMPARE(Conteudo(QStringLiteral("Log/Balanca.1.txt")), QByteArray("cccccccc\r\ndddddddd\r\n"));
        QCOMPARE(Conteudo(QStringLiteral("Log/Balanca.2.txt")), QByteArray("aaaaaaaa\r\nbbbbbbbb\r\n"));
        QCOMPARE(Conteudo(QStringLiteral("Log/Balanca.3.txt")), QByteArray("(nenhum)"));
        // f joins e in the file; g pushes a and b out beyond the count of 2, moves c and d to .2
        // and e and f to .1.
        WriteLog(Log, QByteArray(8, 'f'), false, Limite);
        WriteLog(Log, QByteArray(8, 'g'), false, Limite);
        QCOMPARE(Conteudo(QStringLiteral("Log/Balanca.2.txt")), QByteArray("cccccccc\r\ndddddddd\r\n"));
        QCOMPARE(Conteudo(QStringLiteral("Log/Balanca.1.txt")), QByteArray("eeeeeeee\r\nffffffff\r\n"));
        QCOMPARE(Conteudo(QStringLiteral("Log/Balanca.3.txt")), QByteArray("(nenhum)"));
    }

    // A log that fails says so once, and never grows past its limit: one that cannot be moved aside
    // (a file held open, a folder that refuses renaming) starts over, or stops when it cannot be
    // emptied either. Folders stand in for the files in the way, which stops root as well.
    void LogTroubleToldOnce_data() {
        QTest::addColumn<QString>("Arquivo");
        QTest::addColumn<qint64>("Limite");
        // Each folder sits at a file's path, so the log cannot open or rename onto it.
        QTest::addColumn<QStringList>("Pastas"); // made before writing
        QTest::addColumn<QString>("Aviso");
        QTest::addColumn<QByteArray>("Final");
        const QByteArray Nenhum("(nenhum)");
        QTest::newRow("missing folder") << QStringLiteral("Nada/Balanca.txt") << qint64(24) << QStringList()
                                        << QStringLiteral("a pasta %1 não existe") << Nenhum;
        // The folder at the log's own path means the log cannot be opened at all, so nothing is
        // ever written.
        QTest::newRow("cannot be opened") << QStringLiteral("Log/Balanca.txt") << qint64(0)
                                          << QStringList{QStringLiteral("Log/Balanca.txt")}
                                          << QStringLiteral("não foi possível gravar em") << Nenhum;
        // The folder at .1 blocks moving aside, so the log is emptied and started again, ending
        // with only the last line.
        QTest::newRow("cannot be moved aside")
            << QStringLiteral("Log/Balanca.txt") << qint64(24)
            << QStringList{QStringLiteral("Log/Balanca.1.txt")}
            << QStringLiteral("foi esvaziado e recomeçado") << QByteArray("eeeeeeee\r\n");
        // With both paths blocked the log can be neither moved aside nor emptied, and writing
        // stops.
        QTest::newRow("cannot be moved aside nor emptied")
            << QStringLiteral("Log/Balanca.txt") << qint64(24)
            << QStringList{QStringLiteral("Log/Balanca.txt"), QStringLiteral("Log/Balanca.1.txt")}
            << QStringLiteral("deixou de ser gravado") << Nenhum;
    }
    void LogTroubleToldOnce() {
        QFETCH(QString, Arquivo);
        QFETCH(qint64, Limite);
        QFETCH(QStringList, Pastas);
        QFETCH(QString, Aviso);
        QFETCH(QByteArray, Final);
        TestFolder Folder;
        for (const QString& Pasta : Pastas) // not empty, so that it has a size on every file system
            QVERIFY(QDir().mkpath(Pasta + QStringLiteral("/x")));
        TArquivoLog Log;
        Log.SetArquivo(Arquivo);
        // The limit keeps one older file beside the log.
        Log.Limite = {Limite, 1};
        QStringList Avisos;
        Log.OnAviso = [&](const QString& Texto) { Avisos << Texto; };
        for (char Linha = 'a'; Linha <= 'e'; ++Linha) {
            Log.Grava(QByteArray(8, Linha), false);
            // After every write the log, when it is a file, stays within the limit; on failure the
            // message shows the size found.
            QVERIFY2(!QFileInfo(Arquivo).isFile() || QFileInfo(Arquivo).size() <= Limite,
                     qPrintable(QString::number(QFileInfo(Arquivo).size())));
        }
        // All five writes meet the same trouble, but only one warning is raised.
        QCOMPARE(Avisos.size(), 1);
        // The warning names the folder in the platform's separators, and that path replaces %1
        // before the text is searched for.
        const QString Pasta = QDir::toNativeSeparators(QFileInfo(Arquivo).absolutePath());
        QVERIFY2(Avisos[0].contains(Aviso.replace(QStringLiteral("%1"), Pasta)), qPrintable(Avisos[0]));
        QFile File(Arquivo);
        QCOMPARE(File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("(nenhum)"), Final);
        QVERIFY(!QDir(Folder.Path()).exists(QStringLiteral("Nada")));
        // Another file's troubles are its own.
        Log.SetArquivo(QStringLiteral("Outra/Balanca.txt"));
        Log.Grava("linha", false);
        QCOMPARE(Avisos.size(), 2);
    }
};

// The test runs without a GUI application, and the moc file is included because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TestDevice)
#include "tst_device.moc"
