// Decoding the indicator's answers: the Toledo layouts and the generic positions.
#include "TestSupport.h"
#include "VtmBAL.h"
#include "VtmBALToledo.h"

#include <QLocale>

namespace {
// Builds a P03 frame: STX, the status byte, two blanks, the weight field, six zeros and CR. With
// the default status 0x20, "012345" is expected to read 12.345 (12345 / 1000); with 0x28 it is
// expected to read 123.45 (12345 / 100).
QByteArray P03(const QByteArray& Peso, char Status = 0x20) {
    return QByteArray("\x02") + Status + "  " + Peso + "000000\r";
}
// Builds a layout A frame: STX, a blank, the weight field, the flag byte, twelve '0' characters
// and CR.
QByteArray LayoutA(const QByteArray& Peso, char Flag = 0x20) {
    return QByteArray("\x02 ") + Peso + Flag + QByteArray(12, '0') + '\r';
}
QByteArray Eth(const QByteArray& Peso) {
    // The literal is split so that the \x02 escape ends there; written as one literal, the hex
    // digits 0, 2, a, b and c would be absorbed into the escape. The frame is 61 bytes: 6 of
    // header, 6 of weight, 48 filler bytes and ETX.
    return QByteArray("\x02"
                      "02abc") +
           Peso + QByteArray(48, '7') + '\x03';
}
} // namespace

class TestToledo : public QObject {
    Q_OBJECT
private slots:
    // Sets the default locale to Brazilian Portuguese before any test, so rows that read a comma
    // decimal such as "500,25" get the same result on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void Layouts_data() {
        QTest::addColumn<QByteArrayList>("Answers"); // decoded in turn by one driver; the last is checked
        QTest::addColumn<double>("Peso");
        QTest::addColumn<QByteArray>("Protocolo");
        // Adds one row. The expected protocol name is written in UTF-8 here and is compared in
        // Latin-1 by Layouts.
        auto Row = [](const char* Name, const QByteArrayList& Answers, double Peso, const char* Protocolo) {
            QTest::newRow(Name) << Answers << Peso << QByteArray(Protocolo);
        };
        Row("P03", {P03("012345")}, 12.345, "Protocolo P03");
        Row("P03 decimal flag", {P03("012345", 0x28)}, 123.45, "Protocolo P03");
        // The first frame's 0x28 status chooses the divisor 100. The second frame has a plain
        // status but still gives 12345 / 100 = 123.45, not 12.345, so the divisor must carry over
        // between answers to the same driver.
        Row("P03 divisor 100 sticks", {P03("000001", 0x28), P03("012345")}, 123.45, "Protocolo P03");
        // Unstable, negative and overload readings come back as the sentinels -1, -2 and -10
        // rather than as weights.
        Row("P03 unstable", {P03("IIIIII")}, -1, "Protocolo P03");
        Row("P03 negative", {P03("NNNNNN")}, -2, "Protocolo P03");
        Row("P03 overload", {P03("SSSSSS")}, -10, "Protocolo P03");
        Row("P03 blanks", {P03("      ")}, 0, "Protocolo P03");
        // Leading blanks count as zeros: "  1234" reads 1234 / 1000 = 1.234.
        Row("P03 leading blanks", {P03("  1234")}, 1.234, "Protocolo P03");
        // When one answer holds two whole P03 frames, the first frame's weight is taken (12.345,
        // not 99.999).
        Row("two P03 frames: the first", {P03("012345") + P03("099999")}, 12.345, "Protocolo P03");
        // A trailing partial frame does not spoil the whole frame before it: 2000 / 1000 = 2.0.
        Row("P03 and a half", {P03("002000") + QByteArray("\x02   0099")}, 2.0, "Protocolo P03");
        Row("C with kg",
            {QByteArray("\x02"
                        "1234.5kg\r")},
            1234.5, "Protocolo C");
        // For protocol C, unlike P03, the last of two frames in one answer wins.
        Row("two C frames: the last",
            {QByteArray("\x02"
                        " 1.5kg\r\x02"
                        " 2.5kg\r")},
            2.5, "Protocolo C");
        // A C frame without its CR still yields 500.25, but the driver does not take the protocol
        // name.
        Row("C without CR keeps the name",
            {QByteArray("\x02"
                        "500,25")},
            500.25, "Não Definido");
        // The protocol B weight "500" is read as 500 / 1000 = 0.5.
        Row("B",
            {QByteArray("\x02"
                        "500\x03")},
            0.5, "Protocolo B");
        Row("A", {LayoutA("012345")}, 12.345, "Protocolo A");
        Row("A decimal flag", {LayoutA("012345", 0x28)}, 123.45, "Protocolo A");
        Row("Eth", {Eth("001500")}, 1.5, "Protocolo Eth");
        // A weight with both '.' and ',' is refused entirely: it returns 0 and no protocol is
        // recognised.
        Row("both separators", {QByteArray("1.234,5")}, 0, "Não Definido");
        Row("garbage", {QByteArray("x\x7f\xff")}, 0, "Não Definido");
        Row("empty", {QByteArray()}, 0, "Não Definido");
    }
    void Layouts() {
        QFETCH(QByteArrayList, Answers);
        QFETCH(double, Peso);
        QFETCH(QByteArray, Protocolo);
        // A fresh driver for each row, so state such as the P03 divisor comes only from that row's
        // own answers.
        TVtmBAL Balanca;
        Balanca.SetModelo(balToledo);
        double Result = 0;
        for (const QByteArray& Answer : Answers)
            Result = Balanca.InterpretarRepostaPeso(Answer);
        QCOMPARE(Result, Peso);
        // The cast relies on SetModelo(balToledo) having installed the Toledo driver behind BAL().
        QCOMPARE(static_cast<TVtmBALToledo*>(Balanca.BAL())->Protocolo(),
                 QString::fromUtf8(Protocolo).toLatin1());
    }

    void EthCutsTheAnswer() {
        TVtmBAL Balanca;
        Balanca.SetModelo(balToledo);
        // Bytes around the Ethernet frame are ignored; the weight is 1500 / 1000 = 1.5.
        QCOMPARE(Balanca.InterpretarRepostaPeso(QByteArray("lixo") + Eth("001500") + "resto"), 1.5);
        // The kept answer is 60 bytes from the STX onward, so the leading "lixo" and the trailing
        // "resto" are both cut off.
        QCOMPARE(Balanca.UltimaResposta().size(), 60);
        QVERIFY(Balanca.UltimaResposta().startsWith("\x02"
                                                    "02abc001500"));
    }

    void Generic_data() {
        QTest::addColumn<QByteArray>("Answer");
        QTest::addColumn<double>("Peso");
        // Each row wraps the weight in two bytes before and two after. A field with no separator
        // is divided by 1000: 1234 gives 1.234.
        QTest::newRow("whole number / 1000") << QByteArray("ab001234xy") << 1.234;
        QTest::newRow("decimal") << QByteArray("ab  12.5xy") << 12.5;
        QTest::newRow("comma") << QByteArray("ab 12,5 xy") << 12.5;
        // The generic reading shares the -1 sentinel for an unstable weight; letters that match no
        // marker give 0.
        QTest::newRow("unstable") << QByteArray("abIIIIIIxy") << -1.0;
        QTest::newRow("letters") << QByteArray("abXXXXXXxy") << 0.0;
        // An answer too short to reach the positions gives 0 instead of failing.
        QTest::newRow("short answer") << QByteArray("ab") << 0.0;
        QTest::newRow("empty") << QByteArray() << 0.0;
    }
    void Generic() {
        QFETCH(QByteArray, Answer);
        QFETCH(double, Peso);
        // No model is set, so the answer is read by the configured positions alone.
        TVtmBAL Balanca;
        Balanca.SetPosIni(3);
        Balanca.SetPosFim(6);
        QCOMPARE(Balanca.InterpretarRepostaPeso(Answer), Peso);
        // With both positions reset to 0 nothing is read, and every row, including the valid ones,
        // gives 0.
        Balanca.SetPosIni(0);
        Balanca.SetPosFim(0);
        QCOMPARE(Balanca.InterpretarRepostaPeso(Answer), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestToledo)
#include "tst_toledo.moc"
