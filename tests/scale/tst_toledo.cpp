// Decoding the indicator's answers: the Toledo layouts and the generic positions.
#include "TestSupport.h"
#include "VtmBAL.h"
#include "VtmBALToledo.h"

#include <QLocale>
#include <QRandomGenerator>

#include <cmath>

namespace {
QByteArray P03(const QByteArray& Peso, char Status = 0x20) {
    return QByteArray("\x02") + Status + "  " + Peso + "000000\r";
}
QByteArray LayoutA(const QByteArray& Peso, char Flag = 0x20) {
    return QByteArray("\x02 ") + Peso + Flag + QByteArray(12, '0') + '\r';
}
QByteArray Eth(const QByteArray& Peso) {
    return QByteArray("\x02" "02abc") + Peso + QByteArray(48, '7') + '\x03';
}
} // namespace

class TestToledo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void Layouts_data() {
        QTest::addColumn<QByteArrayList>("Answers"); // decoded in turn by one driver; the last is checked
        QTest::addColumn<double>("Peso");
        QTest::addColumn<QByteArray>("Protocolo");
        auto Row = [](const char* Name, const QByteArrayList& Answers, double Peso, const char* Protocolo) {
            QTest::newRow(Name) << Answers << Peso << QByteArray(Protocolo);
        };
        Row("P03", {P03("012345")}, 12.345, "Protocolo P03");
        Row("P03 decimal flag", {P03("012345", 0x28)}, 123.45, "Protocolo P03");
        Row("P03 divisor 100 sticks", {P03("000001", 0x28), P03("012345")}, 123.45, "Protocolo P03");
        Row("P03 unstable", {P03("IIIIII")}, -1, "Protocolo P03");
        Row("P03 negative", {P03("NNNNNN")}, -2, "Protocolo P03");
        Row("P03 overload", {P03("SSSSSS")}, -10, "Protocolo P03");
        Row("P03 blanks", {P03("      ")}, 0, "Protocolo P03");
        Row("P03 leading blanks", {P03("  1234")}, 1.234, "Protocolo P03");
        Row("two P03 frames: the first", {P03("012345") + P03("099999")}, 12.345, "Protocolo P03");
        Row("P03 and a half", {P03("002000") + QByteArray("\x02   0099")}, 2.0, "Protocolo P03");
        Row("C with kg", {QByteArray("\x02" "1234.5kg\r")}, 1234.5, "Protocolo C");
        Row("two C frames: the last", {QByteArray("\x02" " 1.5kg\r\x02" " 2.5kg\r")}, 2.5, "Protocolo C");
        Row("C without CR keeps the name", {QByteArray("\x02" "500,25")}, 500.25, "Não Definido");
        Row("B", {QByteArray("\x02" "500\x03")}, 0.5, "Protocolo B");
        Row("A", {LayoutA("012345")}, 12.345, "Protocolo A");
        Row("A decimal flag", {LayoutA("012345", 0x28)}, 123.45, "Protocolo A");
        Row("Eth", {Eth("001500")}, 1.5, "Protocolo Eth");
        Row("both separators", {QByteArray("1.234,5")}, 0, "Não Definido");
        Row("garbage", {QByteArray("x\x7f\xff")}, 0, "Não Definido");
        Row("empty", {QByteArray()}, 0, "Não Definido");
    }
    void Layouts() {
        QFETCH(QByteArrayList, Answers);
        QFETCH(double, Peso);
        QFETCH(QByteArray, Protocolo);
        TVtmBAL Balanca;
        Balanca.SetModelo(balToledo);
        double Result = 0;
        for (const QByteArray& Answer : Answers) Result = Balanca.InterpretarRepostaPeso(Answer);
        QCOMPARE(Result, Peso);
        QCOMPARE(static_cast<TVtmBALToledo*>(Balanca.BAL())->Protocolo(), QString::fromUtf8(Protocolo).toLatin1());
    }

    void EthCutsTheAnswer() {
        TVtmBAL Balanca;
        Balanca.SetModelo(balToledo);
        QCOMPARE(Balanca.InterpretarRepostaPeso(QByteArray("lixo") + Eth("001500") + "resto"), 1.5);
        QCOMPARE(Balanca.UltimaResposta().size(), 60);
        QVERIFY(Balanca.UltimaResposta().startsWith("\x02" "02abc001500"));
    }

    void Generic_data() {
        QTest::addColumn<QByteArray>("Answer");
        QTest::addColumn<double>("Peso");
        QTest::newRow("whole number / 1000") << QByteArray("ab001234xy") << 1.234;
        QTest::newRow("decimal") << QByteArray("ab  12.5xy") << 12.5;
        QTest::newRow("comma") << QByteArray("ab 12,5 xy") << 12.5;
        QTest::newRow("unstable") << QByteArray("abIIIIIIxy") << -1.0;
        QTest::newRow("letters") << QByteArray("abXXXXXXxy") << 0.0;
        QTest::newRow("short answer") << QByteArray("ab") << 0.0;
        QTest::newRow("empty") << QByteArray() << 0.0;
    }
    void Generic() {
        QFETCH(QByteArray, Answer);
        QFETCH(double, Peso);
        TVtmBAL Balanca;
        Balanca.SetPosIni(3);
        Balanca.SetPosFim(6);
        QCOMPARE(Balanca.InterpretarRepostaPeso(Answer), Peso);
        Balanca.SetPosIni(0);
        Balanca.SetPosFim(0);
        QCOMPARE(Balanca.InterpretarRepostaPeso(Answer), 0.0);
    }

    void OtherModels_data() {
        QTest::addColumn<int>("Modelo");
        QTest::addColumn<QByteArray>("Answer");
        QTest::addColumn<double>("Peso");
        const int Micheletti = balMicheletti, Alfa = balAlfa, Toledo9091 = balToledo9091_8530_8540;
        QTest::newRow("Micheletti decimal") << Micheletti << QByteArray("ABC  12,5 XYZ") << 12.5;
        QTest::newRow("Micheletti whole number") << Micheletti << QByteArray("ABC0001234") << 1234.0;
        QTest::newRow("Micheletti letters are no state") << Micheletti << QByteArray("ABCIIIIIII") << 0.0;
        QTest::newRow("Alfa hundredths") << Alfa << QByteArray("ABCD012345") << 123.45;
        QTest::newRow("Alfa unstable") << Alfa << QByteArray(" IABCXXXXXX") << -1.0;
        QTest::newRow("9091 blank at 4th") << Toledo9091 << QByteArray("" "AB 001500") << 1500.0;
        QTest::newRow("9091 weight from 4th") << Toledo9091 << QByteArray("" "AB001500") << 1500.0;
        QTest::newRow("9091 without STX") << Toledo9091 << QByteArray("AB 001500") << -9.0;
        QTest::newRow("9091 unreadable") << Toledo9091 << QByteArray("" "AB XXXXXX") << 0.0;
    }
    void OtherModels() {
        QFETCH(int, Modelo);
        QFETCH(QByteArray, Answer);
        QFETCH(double, Peso);
        TVtmBAL Balanca;
        Balanca.SetModelo(TVtmBALModelo(Modelo));
        QCOMPARE(Balanca.ModeloStr(), TVtmBAL::NomeModelo(TVtmBALModelo(Modelo)));
        QCOMPARE(Balanca.InterpretarRepostaPeso(Answer), Peso);
    }

    // Random and mutated answers: never a crash, always a finite result of the known kinds.
    void RandomAnswers() {
        QRandomGenerator Random(20261213);
        const QByteArrayList Seeds = {P03("012345"), P03("IIIIII", 0x28), LayoutA("001000"), Eth("001500"),
                                      QByteArray("\x02" "1234.5kg\r"), QByteArray("\x02" "500\x03")};
        const char Alphabet[] = "\x02\x03\x0d\x05 0123456789.,-+IiNnSskgE";
        TVtmBAL Balanca;
        for (int Model : {int(balToledo), int(balNenhum), int(balMicheletti), int(balAlfa), int(balToledo9091_8530_8540)}) {
            Balanca.SetModelo(TVtmBALModelo(Model));
            Balanca.SetPosIni(2);
            Balanca.SetPosFim(7);
            for (int Round = 0; Round < 20000; ++Round) {
                QByteArray Answer = Seeds[Random.bounded(Seeds.size())];
                const int Mutations = Random.bounded(6);
                for (int Index = 0; Index < Mutations && !Answer.isEmpty(); ++Index) {
                    const int At = Random.bounded(int(Answer.size()));
                    switch (Random.bounded(4)) {
                    case 0: Answer[At] = Alphabet[Random.bounded(int(sizeof(Alphabet) - 1))]; break;
                    case 1: Answer.remove(At, 1); break;
                    case 2: Answer.insert(At, char(Random.bounded(256))); break;
                    default: Answer += Answer.left(At); break;
                    }
                }
                if (Round % 10 == 0) {
                    Answer.resize(Random.bounded(80));
                    for (char& Byte : Answer) Byte = char(Random.bounded(256));
                }
                const double Peso = Balanca.InterpretarRepostaPeso(Answer);
                QVERIFY2(std::isfinite(Peso), Answer.toHex().constData());
            }
        }
    }
};

VTM_TEST_MAIN(TestToledo)
#include "tst_toledo.moc"
