// The scale component: activation, reading on request, monitoring, model changes, the log.
#include "LoopbackPeer.h"
#include "TestSupport.h"
#include "VtmBAL.h"
#include "VtmDeviceTCP.h"

#include <QElapsedTimer>
#include <QLocale>

namespace {
// The loopback peer's canned answer. The tests expect LePeso to turn it into 12.345, and expect
// the log to show it as "[STX]   012345000000[CR]".
const QByteArray FrameP03 = QByteArray("\x02   012345000000\r");

// One record per OnLePeso call. Ativo and Monitorar are captured at the moment of the call, so a
// test can tell a reading on request from one taken by the monitor.
struct Leitura {
    double Peso;
    QByteArray Resposta;
    bool Ativo;
    bool Monitorar;
};

// A Toledo component on a loopback peer that answers every request with a P03 frame.
struct Cenario {
    // Declared before Balanca, so it is built before the component and destroyed after it,
    // together with the log the component writes under Log/.
    TestFolder Folder;
    Recorder Record;
    LoopbackPeer Peer;
    TVtmBAL Balanca;
    QList<Leitura> Leituras;
    Cenario() {
        Peer.SetAnswer(FrameP03);
        Balanca.SetModelo(balToledo);
        Balanca.SetPorta(Peer.PortaTCP());
        Balanca.SetArqLOG(QStringLiteral("Log/Balanca.txt"));
        // The callback captures this. Balanca is a member of the same object, so the callback
        // cannot outlive the Leituras list it appends to.
        Balanca.OnLePeso = [this](double Peso, const QByteArray& Resposta) {
            Leituras << Leitura{Peso, Resposta, Balanca.Ativo(), Balanca.MonitorarBalanca()};
        };
    }
    QStringList Log() const { return LogLines(QStringLiteral("Log/Balanca.txt")); }
};
} // namespace

class TestBalanca : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void Construction() {
        TVtmBAL Balanca;
        // These are the values before any setter runs. Later tests change each of them and rely on
        // starting from here.
        QCOMPARE(Balanca.Modelo(), balNenhum);
        QCOMPARE(Balanca.ModeloStr(), QStringLiteral("Generica"));
        QCOMPARE(Balanca.Porta(), QStringLiteral("COM1"));
        QCOMPARE(Balanca.Device()->TimeOutMilissegundos(), 1000);
        QCOMPARE(Balanca.Intervalo(), 200);
        QVERIFY(!Balanca.Ativo() && !Balanca.MonitorarBalanca());
    }

    void ReadOnRequestOpensAndCloses() {
        Cenario C;
        // The argument is a time limit in milliseconds. The weight comes back as the return value,
        // and OnLePeso also fires exactly once.
        QCOMPARE(C.Balanca.LePeso(2000), 12.345);
        QCOMPARE(C.Leituras.size(), 1);
        QCOMPARE(C.Leituras[0].Peso, 12.345);
        QCOMPARE(C.Leituras[0].Resposta, FrameP03);
        // Active inside the callback but inactive afterwards. A reading on an inactive component
        // activates it only for the request and then deactivates it again, device included.
        QVERIFY(C.Leituras[0].Ativo);
        QVERIFY(!C.Leituras[0].Monitorar);
        QVERIFY(!C.Balanca.Ativo());
        QVERIFY(!C.Balanca.Device()->Ativo());
        // The peer received the single byte 0x05, which the log records as [ENQ].
        QCOMPARE(C.Peer.Received(1), QByteArray("\x05"));

        const QStringList Log = C.Log();
        // The ATIVAR line carries the model and the port, followed by the device settings on the
        // same line.
        QVERIFY(Log.filter(QStringLiteral("ATIVAR - "))
                    .value(0)
                    .contains(QStringLiteral(" - Modelo: Toledo - Porta: %1         Device: BAUD=9600 DATA=8")
                                  .arg(C.Peer.PortaTCP())));
        QVERIFY(Log.filter(QStringLiteral(" TX -> [ENQ]")).size() == 1);
        QVERIFY(Log.filter(QStringLiteral(" RX <- [STX]   012345000000[CR]")).size() == 1);
        // The weight is written with a decimal comma because of the pt-BR default set in
        // initTestCase, so 12.345 appears as "12,345".
        QVERIFY(Log.contains(
            QStringLiteral("              UltimoPesoLido: 12,345 - Resposta: [STX]   012345000000[CR]"
                           " - Protocolo: Protocolo P03")));
    }

    void TimeOutGivesMinusNine() {
        Cenario C;
        // An empty answer keeps the peer silent, so the request goes out and nothing comes back.
        C.Peer.SetAnswer({});
        QElapsedTimer Timer;
        Timer.start();
        // Silence gives the value -9. The elapsed time under 1500 ms shows the 300 ms limit bounds
        // the wait, with some slack for a slow machine.
        QCOMPARE(C.Balanca.LePeso(300), -9.0);
        QVERIFY(Timer.elapsed() < 1500);
        QCOMPARE(C.Leituras.size(), 1);
        QCOMPARE(C.Leituras[0].Peso, -9.0);
        const QStringList Log = C.Log();
        QCOMPARE(Log.filter(QStringLiteral(" TX -> [ENQ]")).size(), 1);
        QCOMPARE(Log.filter(QStringLiteral(" RX <- ")).size(), 0);
        QVERIFY(Log.contains(
            QStringLiteral("              UltimoPesoLido: -9 - Resposta:  - Protocolo: N[227]o Definido")));
    }

    void ALimitAlreadyPassedAsksNothing() {
        Cenario C;
        C.Balanca.SetModelo(balNenhum); // the generic driver waits for a stable answer
        // The weight returned is the limit passed in, -1, and no request is sent for it.
        QCOMPARE(C.Balanca.LePeso(-1), -1.0);
        QCOMPARE(C.Peer.Received(1, 300), QByteArray()); // 300 ms in which no request may arrive
    }

    void UnreachableScaleRaisesAndStaysInactive() {
        Cenario C;
        // A loopback address on a port the test expects to refuse the connection, so activation
        // itself fails.
        C.Balanca.SetPorta(QStringLiteral("TCP:127.0.0.1:1"));
        try {
            C.Balanca.LePeso(300);
            QFAIL("reading an unreachable scale must raise");
        } catch (const EVtmError& E) {
            QVERIFY(E.Message().startsWith(QStringLiteral("Erro de socket")));
        }
        // The failed connection fires no callback and leaves both the component and its device
        // inactive.
        QVERIFY(C.Leituras.isEmpty());
        QVERIFY(!C.Balanca.Ativo());
        QVERIFY(!C.Balanca.Device()->Ativo());
    }

    void ModelChanges() {
        TVtmBAL Balanca;
        Balanca.SetArqLOG(QStringLiteral("Log/x.txt"));
        // PosIni and PosFim are set before the model and must survive the model change, as must
        // the log file.
        Balanca.SetPosIni(3);
        Balanca.SetPosFim(6);
        Balanca.SetModelo(balToledo);
        QCOMPARE(Balanca.ModeloStr(), QStringLiteral("Toledo"));
        QCOMPARE(Balanca.ArqLOG(), QStringLiteral("Log/x.txt"));
        QCOMPARE(Balanca.PosIni(), 3);
        QCOMPARE(Balanca.PosFim(), 6);

        // With port "NULL" Ativar completes without any peer, which lets the test reach the active
        // state cheaply.
        Balanca.SetPorta(QStringLiteral("NULL"));
        Balanca.Ativar();
        // The driver is kept so the test can show that the rejected change left the same driver
        // object in place.
        TVtmBALClass* Driver = Balanca.BAL();
        Balanca.SetModelo(balToledo); // the same model: nothing happens
        try {
            Balanca.SetModelo(balFilizola);
            QFAIL("changing the model while active must raise");
        } catch (const EVtmError& E) {
            QCOMPARE(E.Message(), QStringLiteral("Não é possível mudar o Modelo com VtmBAL Ativo"));
        }
        QCOMPARE(Balanca.BAL(), Driver);
        QCOMPARE(Balanca.Modelo(), balToledo);
    }

    void MonitorRules() {
        TVtmBAL Balanca;
        Balanca.SetPorta(QStringLiteral("NULL"));
        Balanca.SetMonitorarBalanca(true);
        // MonitorAtivo needs the flag, an active component and an interval above zero. Turning the
        // flag on while inactive is not enough, and an interval of 0 stops the monitor without
        // clearing the flag.
        QVERIFY(!Balanca.MonitorAtivo()); // inactive
        Balanca.Ativar();
        QVERIFY(Balanca.MonitorAtivo());
        Balanca.SetIntervalo(0);
        QVERIFY(!Balanca.MonitorAtivo());
        Balanca.SetIntervalo(50);
        QVERIFY(Balanca.MonitorAtivo());
        // Ticks with nothing waiting report nothing.
        int Reports = 0;
        // Installed only after activation on the "NULL" port, where nothing can arrive.
        Balanca.OnLePeso = [&](double, const QByteArray&) { ++Reports; };
        QTest::qWait(200); // a few ticks' time, in which none may report
        QCOMPARE(Reports, 0);
        Balanca.Desativar();
        QVERIFY(!Balanca.MonitorAtivo());
        // Desativar stops the monitor but keeps the flag, so the next Ativar starts it again.
        QVERIFY(Balanca.MonitorarBalanca());
    }

    void MonitorTakesWhatTheScaleSends() {
        Cenario C;
        // A 20 ms interval makes the monitor check often enough for the 2-second wait below.
        C.Balanca.SetIntervalo(20);
        C.Balanca.SetMonitorarBalanca(true);
        C.Balanca.Ativar();
        // The peer sends the frame without being asked, and the monitor picks it up on its own.
        C.Peer.Send(FrameP03);
        QTRY_COMPARE_WITH_TIMEOUT(C.Leituras.size(), 1, 2000);
        QCOMPARE(C.Leituras[0].Peso, 12.345);
        QVERIFY(C.Leituras[0].Monitorar);
        QCOMPARE(C.Peer.Received(0, 0), QByteArray()); // the monitor never asks

        // A reading on request pauses the monitor and resumes it.
        QCOMPARE(C.Balanca.LePeso(2000), 12.345);
        // The reading on request reports Monitorar false, and afterwards the component is still
        // active and the monitor still running.
        QVERIFY(!C.Leituras.last().Monitorar);
        QVERIFY(C.Balanca.Ativo() && C.Balanca.MonitorAtivo());

        // An error in a tick is reported and leaves the monitor stopped.
        C.Balanca.OnLePeso = [](double, const QByteArray&) {
            throw EVtmError(QStringLiteral("falha no relatório"));
        };
        C.Peer.Send(FrameP03);
        QTRY_COMPARE_WITH_TIMEOUT(C.Record.Messages, QStringList{QStringLiteral("falha no relatório")}, 2000);
        QVERIFY(!C.Balanca.MonitorAtivo());
        QVERIFY(C.Balanca.MonitorarBalanca());
        C.Balanca.SetMonitorarBalanca(true);
        QVERIFY(C.Balanca.MonitorAtivo());
    }

    void PeerTroubles_data() {
        QTest::addColumn<int>("Trouble");
        QTest::addColumn<double>("Peso");
        // The first column picks a fault in the switch below. The second is the weight LePeso must
        // return, which is unused for row 0 because that case must raise.
        QTest::newRow("closed: the request cannot be sent") << 0 << 0.0;
        // Bytes that never make a whole frame are no answer, never a weight.
        QTest::newRow("sends garbage") << 1 << -9.0;
        QTest::newRow("sends half a frame") << 2 << -9.0;
        QTest::newRow("floods") << 3 << 12.345;
        QTest::newRow("stays silent") << 4 << -9.0;
    }
    void PeerTroubles() {
        QFETCH(int, Trouble);
        QFETCH(double, Peso);
        Cenario C;
        switch (Trouble) {
        case 0:
            C.Peer.SetAnswer({});
            break;
        case 1:
            C.Peer.SetAnswer(QByteArray("\xff\xfe garbage \x01", 13));
            break;
        case 2:
            // The first nine bytes of the frame, so the closing CR never arrives.
            C.Peer.SetAnswer(FrameP03.left(9));
            break;
        case 3:
            // Four thousand frames in a row. The reading must still give 12.345 within the time
            // checked at the end.
            C.Peer.SetAnswer(FrameP03.repeated(4000));
            break;
        default:
            C.Peer.SetAnswer({});
            break;
        }
        // The monitor is switched on so the final check can show that none of these faults stopped
        // it or deactivated the component.
        C.Balanca.SetMonitorarBalanca(true);
        C.Balanca.Ativar();
        QElapsedTimer Timer;
        Timer.start();
        if (Trouble == 0) {
            // The test waits until the socket itself reports the loss before reading. The request
            // then meets a closed connection instead of racing the close.
            C.Peer.CloseClient();
            auto* Tcp = static_cast<TVtmDeviceTCP*>(C.Balanca.Device()->DeviceAtivo());
            QTRY_COMPARE_WITH_TIMEOUT(Tcp->Socket()->state(), QAbstractSocket::UnconnectedState, 2000);
            try {
                C.Balanca.LePeso(500);
                QFAIL("a request to a closed connection must raise");
            } catch (const EVtmError& E) {
                QVERIFY(E.Message().startsWith(QStringLiteral("Erro de socket 10054")));
            }
            QVERIFY(C.Leituras.isEmpty());
        } else {
            QCOMPARE(C.Balanca.LePeso(500), Peso);
        }
        // Each case, flooding included, must finish within 2 s with a 500 ms reading limit.
        QVERIFY(Timer.elapsed() < 2000);
        QVERIFY(C.Balanca.Ativo() && C.Balanca.MonitorAtivo());
    }
};

QTEST_GUILESS_MAIN(TestBalanca)
#include "tst_balanca.moc"
