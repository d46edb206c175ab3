// Frames as networks deliver them: split across packets, late, or never completed. Only a whole
// frame is ever read as a weight.
#include "LoopbackPeer.h"
#include "TestSupport.h"
#include "ToledoSimulator.h"
#include "VtmBAL.h"

#include <QLocale>

namespace {
using Toledo::Layout;

// A Toledo component on a loopback peer, keeping every weight it reports.
struct Cenario {
    TestFolder Folder;
    LoopbackPeer Peer;
    TVtmBAL Balanca;
    QList<double> Pesos;
    Cenario() {
        Balanca.SetModelo(balToledo);
        Balanca.SetPorta(Peer.PortaTCP());
        Balanca.OnLePeso = [this](double Peso, const QByteArray&) { Pesos << Peso; };
    }
    void Monitora() {
        Balanca.SetIntervalo(10);
        Balanca.SetMonitorarBalanca(true);
        Balanca.Ativar();
    }
    bool AguardaLeituras(int Quantas) {
        return QTest::qWaitFor([&] { return Pesos.size() >= Quantas; }, 3000);
    }
};

QByteArray Quadro(Layout Forma, double Kg) { return Toledo::Frame(Forma, Kg, Toledo::State::Stable, false); }

void LayoutColumn() {
    QTest::addColumn<Layout>("Forma");
    for (Layout Forma : {Layout::P03, Layout::A, Layout::B, Layout::C, Layout::Eth})
        QTest::newRow(qPrintable(Toledo::LayoutName(Forma))) << Forma;
}
} // namespace

class TestQuadros : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // An indicator transmitting by itself, each frame cut after a different byte and its tail
    // arriving together with the next frame's head: every report is a whole frame's weight.
    void MonitorSplitAtEveryByte_data() { LayoutColumn(); }
    void MonitorSplitAtEveryByte() {
        QFETCH(Layout, Forma);
        Cenario C;
        C.Monitora();
        const qsizetype Tamanho = Quadro(Forma, 100).size();
        QList<double> Esperados;
        QByteArray Resto;
        for (qsizetype Corte = 1; Corte < Tamanho; ++Corte) {
            const double Peso = 100 + double(Corte);
            const QByteArray Inteiro = Quadro(Forma, Peso);
            if (Corte == 1)
                C.Peer.Send(Inteiro.left(Corte));
            else
                C.Peer.SendLater(Resto + Inteiro.left(Corte), 5);
            Resto = Inteiro.mid(Corte);
            if (Corte > 1) QVERIFY2(C.AguardaLeituras(int(Corte) - 1), qPrintable(QString::number(Corte)));
            Esperados << Peso;
        }
        C.Peer.SendLater(Resto, 5);
        QVERIFY(C.AguardaLeituras(int(Esperados.size())));
        QCOMPARE(C.Pesos, Esperados);
    }

    // An answer to a request cut in two: the reading waits for the rest within its time-out.
    void RequestSplit_data() {
        QTest::addColumn<Layout>("Forma");
        QTest::addColumn<int>("Corte");
        for (Layout Forma : {Layout::P03, Layout::A, Layout::B, Layout::C, Layout::Eth}) {
            const int Tamanho = int(Quadro(Forma, 123.456).size());
            for (int Corte : {1, Tamanho / 2, Tamanho - 1})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1 after byte %2").arg(Toledo::LayoutName(Forma)).arg(Corte)))
                    << Forma << Corte;
        }
    }
    void RequestSplit() {
        QFETCH(Layout, Forma);
        QFETCH(int, Corte);
        Cenario C;
        C.Peer.SetAnswer(Quadro(Forma, 123.456));
        C.Peer.SetAnswerSplit(Corte, 30);
        QCOMPARE(C.Balanca.LePeso(2000), 123.456);
    }

    void AnswersBelongToTheirRequest() {
        Cenario C;
        C.Balanca.Ativar();
        // A late answer already waiting when the request goes out is not its answer.
        C.Peer.Send(Quadro(Layout::C, 999));
        QTRY_VERIFY_WITH_TIMEOUT(C.Balanca.Device()->BytesParaLer() > 0, 2000);
        C.Peer.SetAnswer(Quadro(Layout::C, 123.5));
        QCOMPARE(C.Balanca.LePeso(2000), 123.5);
        // The tail of a frame that began before the request is no frame of its own.
        C.Peer.SetAnswer("5000kg\r" + Quadro(Layout::C, 321.5));
        QCOMPARE(C.Balanca.LePeso(2000), 321.5);
        C.Peer.SetAnswer("5000kg\r");
        QCOMPARE(C.Balanca.LePeso(500), -9.0);
    }

    void NeverCompletedIsNoAnswer() {
        Cenario C;
        C.Monitora();
        C.Peer.Send(Quadro(Layout::C, 30000).left(4));
        QVERIFY(C.AguardaLeituras(1));
        QCOMPARE(C.Pesos, QList<double>{-9});
        // What was kept of it does not spoil the next request.
        C.Peer.SetAnswer(Quadro(Layout::P03, 12.345));
        QCOMPARE(C.Balanca.LePeso(2000), 12.345);
    }

    // The simulator splitting each frame in two, asked and transmitting by itself.
    void SimulatorSplittingFrames_data() { LayoutColumn(); }
    void SimulatorSplittingFrames() {
        QFETCH(Layout, Forma);
        ToledoSimulator::Options Opcoes;
        Opcoes.Layout = Forma;
        Opcoes.Weight = 123.456;
        Opcoes.Split = true;
        ToledoSimulatorThread Simulador(Opcoes);
        TestFolder Folder;
        TVtmBAL Balanca;
        Balanca.SetModelo(balToledo);
        Balanca.SetPorta(QStringLiteral("TCP:127.0.0.1:%1").arg(Simulador.Port()));
        QList<double> Pesos;
        Balanca.OnLePeso = [&](double Peso, const QByteArray&) { Pesos << Peso; };
        QCOMPARE(Balanca.LePeso(2000), 123.456);
        QCOMPARE(Balanca.LePeso(2000), 123.456);

        Pesos.clear();
        Simulador->SetContinuousMs(60);
        Balanca.SetIntervalo(10);
        Balanca.SetMonitorarBalanca(true);
        Balanca.Ativar();
        QVERIFY(QTest::qWaitFor([&] { return Pesos.size() >= 4; }, 5000));
        for (double Peso : Pesos)
            QCOMPARE(Peso, 123.456);
    }

    // The simulator as started without a layout: a truck's weight reaches the station's driver as
    // sent, not as overload.
    void SimulatorDefaultCarriesATruck_data() {
        QTest::addColumn<double>("Kg");
        QTest::newRow("32000 kg") << 32000.0;
        QTest::newRow("80000 kg") << 80000.0;
        QTest::newRow("80000.5 kg") << 80000.5;
    }
    void SimulatorDefaultCarriesATruck() {
        QFETCH(double, Kg);
        ToledoSimulatorThread Simulador;
        Simulador->SetWeight(Kg);
        TestFolder Folder;
        TVtmBAL Balanca;
        Balanca.SetModelo(balToledo);
        Balanca.SetPorta(QStringLiteral("TCP:127.0.0.1:%1").arg(Simulador.Port()));
        QCOMPARE(Balanca.LePeso(2000), Kg);
    }
};

QTEST_GUILESS_MAIN(TestQuadros)
#include "tst_quadros.moc"
