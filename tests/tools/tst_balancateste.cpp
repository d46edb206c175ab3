// The scale test utility against the Toledo simulator and a serial indicator, as the technician
// runs them.
#include "LoopbackPeer.h"
#include "PtyPair.h"
#include "TestSupport.h"
#include "ToledoSimulator.h"

#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {
// Port 0 makes the system pick a free port. The server closes when this function returns, so
// nothing listens on the port it gives.
quint16 FreePort() {
    QTcpServer Server;
    Server.listen(QHostAddress::LocalHost, 0);
    return Server.serverPort();
}

struct Run {
    int Status;
    QStringList Lines;
    QString Errors;
};

// Runs the scale utility and waits up to ten seconds. stdout is split into non-empty lines; stderr
// is kept whole.
Run Utility(const QStringList& Arguments) {
    QProcess Process;
    Process.start(QStringLiteral(VTM_BALANCA_TESTE), Arguments);
    Process.waitForFinished(10000);
    return {Process.exitCode(),
            QString::fromUtf8(Process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QString::fromUtf8(Process.readAllStandardError())};
}
} // namespace

class TestBalancaTeste : public QObject {
    Q_OBJECT
private slots:
    void ReadsTheSimulatorsWeight() {
        const quint16 Port = FreePort();
        QProcess Simulator;
        Simulator.start(QStringLiteral(VTM_TOLEDO_SIM),
                        {QStringLiteral("--port"), QString::number(Port), QStringLiteral("--layout"),
                         QStringLiteral("p03"), QStringLiteral("--peso"), QStringLiteral("12.345")});
        // Waiting for the simulator's first output keeps the utility from connecting before the
        // simulator listens.
        QVERIFY(Simulator.waitForReadyRead(5000)); // its "listening" line
        const Run Result = Utility({QStringLiteral("--porta"), QStringLiteral("TCP:127.0.0.1:%1").arg(Port),
                                    QStringLiteral("--ler"), QStringLiteral("2")});
        // The separate simulator process is killed before the checks so that a failing comparison
        // never leaves it running.
        Simulator.kill();
        Simulator.waitForFinished();
        QCOMPARE(Result.Status, 0);
        // --ler 2 asks for two readings, and each must give the same line.
        QCOMPARE(Result.Lines,
                 QStringList(2, QStringLiteral("peso=12.345 resposta=[STX]   012345000000[CR]")));
    }

    void MonitorsAContinuousIndicator() {
        ToledoSimulator::Options Options;
        Options.Layout = Toledo::Layout::C;
        Options.Weight = 30000;
        Options.ContinuousMs = 100;
        // The simulator runs in a thread in this process, sending a weight every 100 ms.
        ToledoSimulatorThread Simulator(Options);
        QVERIFY(Simulator.IsListening());
        const Run Result =
            Utility({QStringLiteral("--porta"), QStringLiteral("TCP:127.0.0.1:%1").arg(Simulator.Port()),
                     QStringLiteral("--monitorar"), QStringLiteral("1")});
        QCOMPARE(Result.Status, 0);
        // Monitoring prints a line per weight received, so the count is not fixed: at least two
        // are expected.
        QVERIFY(Result.Lines.size() >= 2);
        for (const QString& Line : Result.Lines)
            QVERIFY2(Line.startsWith(QStringLiteral("peso=30000 resposta=")), qPrintable(Line));
    }

    void ReadsASerialIndicator() {
        PtyPair Pty;
        QVERIFY2(Pty.Erro().isEmpty(), qPrintable(Pty.Erro()));
        Pty.SetAnswer("ABC 12.345"); // Micheletti: characters 4 to 10
        QTemporaryDir Dir;
        const QString Log = Dir.filePath(QStringLiteral("Balanca.txt"));
        // The pseudo-terminal's own name: the settings take a serial device, not a link to one.
        const QString Porta = QFileInfo(Pty.Balanca()).canonicalFilePath();
        const Run Result =
            Utility({QStringLiteral("--porta"), Porta, QStringLiteral("--modelo"), QStringLiteral("18"),
                     QStringLiteral("--ler"), QStringLiteral("2"), QStringLiteral("--baud"),
                     QStringLiteral("4800"), QStringLiteral("--parada"), QStringLiteral("2"),
                     QStringLiteral("--controle"), QStringLiteral("rts"), QStringLiteral("--log"), Log});
        QCOMPARE(Result.Status, 0);
        QCOMPARE(Result.Lines, QStringList(2, QStringLiteral("peso=12.345 resposta=ABC 12.345")));
        // Exactly these two bytes reached the indicator's side, one per reading requested.
        QCOMPARE(Pty.Received(2), QByteArray("\x05\x05"));
        // The options took the place of the model's defaults.
        QVERIFY(!LogLines(Log)
                     .filter(QStringLiteral("Device: BAUD=4800 DATA=8 PARITY=N STOP=2 HANDSHAKE=RTS/CTS "))
                     .isEmpty());
    }

    void UnknownOptionValue_data() {
        QTest::addColumn<QString>("Option");
        QTest::addColumn<QString>("Value");
        QTest::newRow("stop bits") << QStringLiteral("parada") << QStringLiteral("3");
        QTest::newRow("speed") << QStringLiteral("baud") << QStringLiteral("rapido");
        QTest::newRow("model not a number") << QStringLiteral("modelo") << QStringLiteral("Toledo");
        QTest::newRow("model beyond the table") << QStringLiteral("modelo") << QStringLiteral("35");
        // The same port without the leading zero would be valid, so the zero alone must cause the
        // refusal.
        QTest::newRow("TCP port with a leading zero")
            << QStringLiteral("porta") << QStringLiteral("TCP:127.0.0.1:019001");
#ifndef Q_OS_WIN
        // An existing file that is not a serial device, checked only off Windows.
        QTest::newRow("a file for a serial port") << QStringLiteral("porta") << QStringLiteral("/etc/passwd");
#endif
    }
    void UnknownOptionValue() {
        QFETCH(QString, Option);
        QFETCH(QString, Value);
        // --porta COM3 makes the command complete, so the only fault is the option under test:
        // status 2 and the value quoted in stderr.
        const Run Result = Utility(
            {QStringLiteral("--porta"), QStringLiteral("COM3"), QStringLiteral("--") + Option, Value});
        QCOMPARE(Result.Status, 2);
        QVERIFY2(Result.Errors.contains(QLatin1Char('"') + Value + QLatin1Char('"')),
                 qPrintable(Result.Errors));
    }

    // A log the technician asked for and that cannot be written is told once, and the readings go on.
    void LogThatCannotBeWrittenToldOnce() {
        QTemporaryDir Dir;
        LoopbackPeer Peer;
        Peer.SetAnswer("\x02 012345\x03"); // Filizola
        const Run Result =
            Utility({QStringLiteral("--porta"), Peer.PortaTCP(), QStringLiteral("--modelo"),
                     QStringLiteral("1"), QStringLiteral("--ler"), QStringLiteral("2"),
                     QStringLiteral("--log"), Dir.filePath(QStringLiteral("Nada/Balanca.txt"))});
        QCOMPARE(Result.Status, 0);
        QCOMPARE(Result.Lines.size(), 2);
        // Two readings are made, yet the message appears once, and both readings still print.
        QCOMPARE(Result.Errors.count(QStringLiteral("O log da balança não é gravado: a pasta ")), 1);
        QVERIFY2(Result.Errors.contains(QStringLiteral(" não existe.")), qPrintable(Result.Errors));
    }

    // The scale as the program sets it up from a station's file; an option given takes the place
    // of the stored setting.
    void StationSettings() {
        QTemporaryDir Dir;
        const QString Base = Dir.filePath(QStringLiteral("LOCAL.DB"));
        LoopbackPeer Peer;
        Peer.SetAnswer("\x02 012345\x03"); // Filizola
        // The station file stores the model and the peer's TCP port the way the program keeps its
        // settings.
        const QString Grava = QStringLiteral(
            "CREATE TABLE CONFIGURACAO (CHAVE VARCHAR(64) NOT NULL PRIMARY KEY, VALOR VARCHAR(1024));"
            "INSERT OR REPLACE INTO CONFIGURACAO VALUES ('balanca.modelo', '1'), ('balanca.porta', '%1');");
        ExecOnFile(Base, Grava.arg(Peer.PortaTCP()));
        const QString Lida = QStringLiteral("peso=12.345 resposta=[STX] 012345[ETX]");
        Run Result = Utility({QStringLiteral("--base"), Base, QStringLiteral("--ler"), QStringLiteral("2")});
        QCOMPARE(Result.Status, 0);
        QCOMPARE(Result.Lines, QStringList(2, Lida));

        // The stored port now points where nothing listens. The next run succeeds only because
        // --porta overrides the stored one.
        ExecOnFile(Base, QStringLiteral("UPDATE CONFIGURACAO SET VALOR = 'TCP:127.0.0.1:%1' WHERE CHAVE = "
                                        "'balanca.porta';")
                             .arg(FreePort()));
        // Without --ler, a single reading is made, so one line is expected.
        Result = Utility({QStringLiteral("--base"), Base, QStringLiteral("--porta"), Peer.PortaTCP()});
        QCOMPARE(Result.Status, 0);
        QCOMPARE(Result.Lines, QStringList{Lida});

        // A missing station file is a usage error with status 2, not a failed reading.
        Result = Utility({QStringLiteral("--base"), Dir.filePath(QStringLiteral("OUTRO.DB"))});
        QCOMPARE(Result.Status, 2);
        QVERIFY2(Result.Errors.contains(QStringLiteral("Banco de dados não encontrado")),
                 qPrintable(Result.Errors));
    }

    // --estavel reads until the stability rule accepts a weight and says so last, or says it did not.
    void StableWeight_data() {
        QTest::addColumn<bool>("Estavel");
        QTest::addColumn<bool>("Monitorado");
        QTest::addColumn<QString>("Ultima");
        QTest::newRow("asked, steady") << true << false << QStringLiteral("estavel=30000");
        QTest::newRow("asked, unstable") << false << false << QStringLiteral("estavel=nao");
        QTest::newRow("monitored, steady") << true << true << QStringLiteral("estavel=30000");
        QTest::newRow("monitored, unstable") << false << true << QStringLiteral("estavel=nao");
    }
    void StableWeight() {
        QFETCH(bool, Estavel);
        QFETCH(bool, Monitorado);
        QFETCH(QString, Ultima);
        ToledoSimulator::Options Options;
        Options.Layout = Toledo::Layout::C;
        Options.Weight = 30000;
        Options.State = Estavel ? Toledo::State::Stable : Toledo::State::Unstable;
        // ContinuousMs 0 when not monitored, so each weight is asked of the simulator.
        Options.ContinuousMs = Monitorado ? 100 : 0;
        ToledoSimulatorThread Simulator(Options);
        QVERIFY(Simulator.IsListening());
        // The station's rule: 4 readings over at least 500 ms.
        QTemporaryDir Dir;
        const QString Base = Dir.filePath(QStringLiteral("LOCAL.DB"));
        ExecOnFile(Base,
                   QStringLiteral("CREATE TABLE CONFIGURACAO (CHAVE VARCHAR(64) NOT NULL PRIMARY KEY, VALOR "
                                  "VARCHAR(1024)); INSERT INTO CONFIGURACAO VALUES ('balanca.porta', "
                                  "'TCP:127.0.0.1:%1'), ('balanca.estavel.leituras', '4'), "
                                  "('balanca.estavel.ms', '500');")
                       .arg(Simulator.Port()));
        QStringList Argumentos = {QStringLiteral("--base"), Base, QStringLiteral("--estavel"),
                                  QStringLiteral("--estavel-timeout"), QStringLiteral("3000")};
        if (Monitorado) Argumentos << QStringLiteral("--monitorar") << QStringLiteral("1");
        const Run Result = Utility(Argumentos);
        // Status 0 when the rule accepted a weight, 1 when it did not.
        QCOMPARE(Result.Status, Estavel ? 0 : 1);
        QVERIFY(!Result.Lines.isEmpty());
        QCOMPARE(Result.Lines.last(), Ultima);
        // Every line before the final verdict is a reading. An unstable indicator reads as
        // peso=-1.
        const QStringList Leituras = Result.Lines.mid(0, Result.Lines.size() - 1);
        for (const QString& Line : Leituras)
            QVERIFY2(Line.startsWith(Estavel ? QStringLiteral("peso=30000 ") : QStringLiteral("peso=-1 ")),
                     qPrintable(Line));
        // Asked, a reading takes over 200 ms: the fourth is the stable one. Monitored, the reading goes
        // on until the rule or the wait ends it.
        if (Estavel && !Monitorado)
            QCOMPARE(Leituras.size(), 4);
        else
            QVERIFY(Leituras.size() >= 4);
    }

    // FreePort leaves nothing listening, so the connection fails: status 1, the error on stderr
    // and no readings.
    void UnreachableScale() {
        const Run Result =
            Utility({QStringLiteral("--porta"), QStringLiteral("TCP:127.0.0.1:%1").arg(FreePort())});
        QCOMPARE(Result.Status, 1);
        QVERIFY(Result.Errors.contains(
            QStringLiteral("Não foi possível ativar a balança: Erro de socket 10061")));
        QVERIFY(Result.Lines.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBalancaTeste)
#include "tst_balancateste.moc"
