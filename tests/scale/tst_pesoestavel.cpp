// The stability rule: the moment each sequence of readings becomes stable.
#include "PesoEstavel.h"
#include "TestSupport.h"

// Drives TPesoEstavel through rows of timed readings and checks its verdict after every reading,
// not only at the end.
class TestPesoEstavel : public QObject {
    Q_OBJECT
private slots:
    // Readings as "weight@ms", and what the rule answers after each: 'E' stable, '.' not.
    void Sequencias_data() {
        QTest::addColumn<QString>("Leituras");
        QTest::addColumn<int>("Quantas");
        QTest::addColumn<double>("Tolerancia");
        QTest::addColumn<int>("Ms");
        QTest::addColumn<QString>("Respostas");
        // Three equal readings spanning exactly 1000 ms are stable at the third, at 1000 ms, so
        // reaching the required span is enough.
        QTest::newRow("steady") << "500@0 500@500 500@1000 500@1500" << 3 << 0.0 << 1000 << "..EE";
        QTest::newRow("steady, too short a time")
            << "500@0 500@100 500@200 500@300" << 3 << 0.0 << 1000 << "....";
        QTest::newRow("steady, too few readings") << "500@0 500@2000" << 3 << 0.0 << 1000 << "..";
        QTest::newRow("rising") << "100@0 200@500 300@1000 400@1500 500@2000" << 3 << 0.0 << 1000 << ".....";
        QTest::newRow("rising, then settles")
            << "100@0 200@500 300@1000 300@1500 300@2000 300@2500" << 3 << 0.0 << 1000 << "....EE";
        QTest::newRow("oscillating beyond tolerance")
            << "500@0 520@500 500@1000 520@1500 500@2000" << 3 << 10.0 << 1000 << ".....";
        QTest::newRow("oscillating within tolerance")
            << "500@0 510@500 500@1000 510@1500" << 3 << 10.0 << 1000 << "..EE";
        QTest::newRow("drifting slowly, the last readings within tolerance")
            << "500@0 505@500 510@1000 515@1500 520@2000" << 3 << 10.0 << 1000 << "..EEE";
        // 500, 506, 512 spread 12, and 506, 512, 518 also spread 12, both above 10, so the
        // sequence never settles.
        QTest::newRow("drifting beyond tolerance")
            << "500@0 506@500 512@1000 518@1500" << 3 << 10.0 << 1000 << "....";
        // After -1 at 700 ms the count starts over: 500 at 1000, 1500 and 2000 spans 1000 ms, so
        // it is stable only at the last reading.
        QTest::newRow("interrupted by unstable")
            << "500@0 500@500 -1@700 500@1000 500@1500 500@2000" << 3 << 0.0 << 1000 << ".....E";
        QTest::newRow("interrupted by a failed reading")
            << "500@0 500@500 500@1000 -9@1200 500@1500 500@2000 500@2500" << 3 << 0.0 << 1000 << "..E...E";
        QTest::newRow("zero is no weight") << "0@0 0@500 0@1000" << 3 << 0.0 << 1000 << "...";
        QTest::newRow("one reading, no time") << "500@0" << 1 << 0.0 << 0 << "E";
        QTest::newRow("a jump starts over")
            << "500@0 500@500 500@1000 800@1100 800@1600 800@2100" << 3 << 0.0 << 1000 << "..E..E";
        // With two readings required, 0 and 1000 ms already suffice, and each later equal reading
        // keeps it stable.
        QTest::newRow("monitored for long stays stable")
            << "500@0 500@1000 500@2000 500@3000 500@4000" << 2 << 0.0 << 1000 << ".EEEE";
    }
    void Sequencias() {
        QFETCH(QString, Leituras);
        QFETCH(int, Quantas);
        QFETCH(double, Tolerancia);
        QFETCH(int, Ms);
        QFETCH(QString, Respostas);
        TPesoEstavel Regra({Quantas, Tolerancia, Ms});
        QString Obtidas;
        for (const QString& Leitura : Leituras.split(QLatin1Char(' '))) {
            const QStringList Partes = Leitura.split(QLatin1Char('@'));
            const bool Estavel = Regra.Acrescenta(Partes[0].toDouble(), Partes[1].toLongLong());
            // The verdict returned must match the state the rule keeps.
            QCOMPARE(Regra.Estavel(), Estavel);
            Obtidas += Estavel ? QLatin1Char('E') : QLatin1Char('.');
        }
        QCOMPARE(Obtidas, Respostas);
        // Reinicia must drop any stability the sequence left behind.
        Regra.Reinicia();
        QVERIFY(!Regra.Estavel());
    }
};

QTEST_GUILESS_MAIN(TestPesoEstavel)
#include "tst_pesoestavel.moc"
