// The indicator models besides Toledo: each one's decoding, request and reading cycle.
#include "LoopbackPeer.h"
#include "TestSupport.h"
#include "VtmBAL.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {
// Answers decoded in turn by one driver; the result of the last one is checked.
void AddRow(const char* Name, TVtmBALModelo Modelo, const QByteArrayList& Answers, double Peso) {
    // The answers are stored as a list and decoded in order by one driver, so an earlier answer
    // can change how a later one is read.
    QTest::newRow(Name) << int(Modelo) << Answers << Peso;
}

// Every decoding table uses these three columns, so each _data slot calls this before its first
// AddRow.
void DecodingColumns() {
    QTest::addColumn<int>("Modelo");
    QTest::addColumn<QByteArrayList>("Answers");
    QTest::addColumn<double>("Peso");
}

// Besides the weight, the check confirms that ModeloStr gives the name NomeModelo lists for the
// same model.
void CheckDecoding() {
    QFETCH(int, Modelo);
    QFETCH(QByteArrayList, Answers);
    QFETCH(double, Peso);
    TVtmBAL Balanca;
    Balanca.SetModelo(TVtmBALModelo(Modelo));
    QCOMPARE(Balanca.ModeloStr(), TVtmBAL::NomeModelo(TVtmBALModelo(Modelo)));
    double Result = 0;
    // Only the result of the last answer is kept; with an empty list the result would stay 0.
    for (const QByteArray& Answer : Answers)
        Result = Balanca.InterpretarRepostaPeso(Answer);
    // QCOMPARE on doubles uses a fuzzy comparison, so decoded values such as 12.345 match without
    // exact binary equality.
    QCOMPARE(Result, Peso);
}

// Prefixes the STX byte, which most framed answers begin with.
QByteArray Stx(const QByteArray& Text) { return '\x02' + Text; }

// A component of one model on a loopback peer, logging to Log/Balanca.txt.
struct Cenario {
    TestFolder Folder;
    LoopbackPeer Peer;
    TVtmBAL Balanca;
    explicit Cenario(TVtmBALModelo Modelo) {
        Balanca.SetModelo(Modelo);
        Balanca.SetPorta(Peer.PortaTCP());
        Balanca.SetArqLOG(QStringLiteral("Log/Balanca.txt"));
    }
    // Reads the lines logged so far, so a test can check what a reading cycle sent and received.
    QStringList Log() const { return LogLines(QStringLiteral("Log/Balanca.txt")); }
};
} // namespace

class TestModelos : public QObject {
    Q_OBJECT
private slots:
    // The Brazilian locale makes the comma the decimal separator, which the Magellan comma row and
    // the logged weights such as 12,345 rely on.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // Weights framed by control bytes, read with a divisor and status letters.
    void Framed_data() {
        DecodingColumns();
        // Six digits without a separator are read as thousandths, so 012345 gives 12.345, while a
        // written comma is kept, so 1234,5 gives 1234.5.
        AddRow("Filizola STX ETX", balFilizola, {Stx(" 012345\x03")}, 12.345);
        AddRow("Filizola CR without ETX", balFilizola, {Stx("1234,5\r")}, 1234.5);
        AddRow("Filizola unstable", balFilizola, {Stx("IIIIII\x03")}, -1);
        AddRow("Filizola overload", balFilizola, {Stx("SSSSSS\x03")}, -10);
        // Only the first six characters after STX count, so 012345 gives 12.345 and the rest of
        // the frame is ignored.
        AddRow("Filizola long frame: first six", balFilizola, {Stx("012345 kg B 0000\x03")}, 12.345);
        AddRow("Filizola empty", balFilizola, {""}, 0);
        AddRow("Digitron hundredths", balDigitron, {Stx("123456\x03")}, 1234.56);
        // Only the first ten characters count, read as hundredths: 1234567890 gives 12345678.9.
        AddRow("Digitron first ten only", balDigitron, {"12345678901234"}, 12345678.9);
        AddRow("Digitron negative", balDigitron, {Stx("NNNN\x03")}, -2);
        AddRow("Digitron unreadable", balDigitron, {Stx("XXXX\x03")}, -9);
        AddRow("Digitron frame empty", balDigitron, {Stx("\x03")}, -9);
        AddRow("Digitron empty", balDigitron, {""}, -9);
        // The status letters are dropped and the digits read as hundredths, so 001234 gives 12.34.
        AddRow("Digitron UL status letters", balDigitron_UL, {"D@001234XX"}, 12.34);
        AddRow("Digitron UL unstable", balDigitron_UL, {"EIIIIIII"}, -1);
        AddRow("Digitron UL only letters", balDigitron_UL, {"DEF"}, -9);
        AddRow("Digitron UL empty", balDigitron_UL, {""}, -9);
        AddRow("Magellan short", balMagellan, {Stx("001234\x03")}, 1.234);
        AddRow("Magellan short with CR", balMagellan, {Stx(" 12.5\r")}, 12.5);
        AddRow("Magellan comma where the system's separator is one", balMagellan, {Stx(" 12,5\r")}, 12.5);
        AddRow("Magellan unstable", balMagellan, {Stx("IIIIII\r")}, -1);
        // A long answer of 21 bytes with the flag byte at the ninth place; its result, 123.45,
        // shows two decimals.
        const QByteArray Longo = QByteArray("AB012345") + char(0x28) + QByteArray(12, '0');
        AddRow("Magellan long with flag", balMagellan, {Longo}, 123.45);
        // After the long answer the same driver reads the short frame 001234 as hundredths, 12.34,
        // where a fresh driver reads 1.234.
        AddRow("Magellan hundredths stick", balMagellan, {Longo, Stx("001234\x03")}, 12.34);
        const QByteArray Cabeca(13, 'A');
        // Decoding starts at the last STX, skips a 13-character head and reads the weight
        // undivided, so 001234 gives 1234.
        AddRow("Marel undivided from the last STX", balMarelCG62XL, {"lixo" + Stx(Cabeca + "   001234")},
               1234);
        AddRow("Marel unstable", balMarelCG62XL, {Stx(Cabeca + "IIIIIIIII")}, -1);
        AddRow("Marel unreadable", balMarelCG62XL, {Stx(Cabeca + "XXXXXXXXX")}, -9);
        AddRow("Marel too short", balMarelCG62XL, {Stx("abc")}, -9);
        AddRow("Marel empty", balMarelCG62XL, {""}, -9);
        // The signed digits are read as thousandths: +012345 gives 12.345.
        AddRow("Precision", balPrecision, {Stx("+012345\r")}, 12.345);
        AddRow("Precision unreadable", balPrecision, {Stx("+IIIIII\r")}, 0);
        AddRow("Precision empty", balPrecision, {""}, 0);
        AddRow("Lenke", balLenkeLK2500, {Stx("0012345GS\r")}, 12.345);
        // GS after the weight marks it stable and a following MN makes it negative; MP and MN
        // without GS give -1 and -2.
        AddRow("Lenke negative sign", balLenkeLK2500, {Stx("0012345GSMN\r")}, -12.345);
        AddRow("Lenke moving", balLenkeLK2500, {Stx("0012345MP\r")}, -1);
        AddRow("Lenke negative", balLenkeLK2500, {Stx("0012345MN\r")}, -2);
        AddRow("Lenke empty", balLenkeLK2500, {""}, 0);
    }
    void Framed() { CheckDecoding(); }

    // Weights written in text, found by labels, units and signs.
    void Text_data() {
        DecodingColumns();
        // Five digits before kg are read as thousandths, 12345 giving 12.345, and the line may
        // begin with the label itself.
        AddRow("Urano", balUrano, {"E PESO L: 12345 kg"}, 12.345);
        AddRow("Urano at the start", balUrano, {"PESO L: 12345 kg"}, 12.345);
        AddRow("Urano unstable mark", balUrano, {"  PESO L: 12345 kg"}, -1);
        AddRow("Urano negative", balUrano, {"E PESO L:-12345 kg"}, -2);
        AddRow("Urano letters I", balUrano, {"E PESO L: IIIII kg"}, -1);
        // The letters S give 0 here, unlike Filizola, where SSSSSS gives -10.
        AddRow("Urano S is no state", balUrano, {"E PESO L: SSSSS kg"}, 0);
        AddRow("Urano POP", balUranoPOP, {"PESO L: 12345 kg"}, 12.345);
        AddRow("Urano POP before kg", balUranoPOP, {"xx 012345 kg"}, 12.345);
        AddRow("Urano POP unstable", balUranoPOP, {"PESO L: IIIII kg"}, -1);
        AddRow("Urano POP nothing", balUranoPOP, {"nada"}, 0);
        AddRow("Magna", balMagna, {"PESO\t 12345kg\r"}, 12.345);
        AddRow("Magna negative", balMagna, {"\t NNNNNkg\r"}, -2);
        // Six characters after the tab count, the space and 01234, so the weight is 1.234.
        AddRow("Magna long: first six", balMagna, {"\t 012345678901kg\r"}, 1.234);
        AddRow("Magna unreadable", balMagna, {"\t XXXXXkg\r"}, 0);
        // The weights are divided by 1000, so 12000 kg gives 12; a liquid of 0 falls back to the
        // gross, and a tare above the gross gives -2.
        AddRow("LucasTec liquid", balLucasTec, {Stx("12000 kg L 3000 kg T 15000 kg B \r")}, 12);
        AddRow("LucasTec gross when no liquid", balLucasTec, {Stx("0 kg L 0 kg T 15000 kg B \r")}, 15);
        AddRow("LucasTec gross below tare", balLucasTec, {Stx("0 kg L 16000 kg T 15000 kg B \r")}, -2);
        AddRow("LucasTec without gross", balLucasTec, {Stx("15000 kg L\r")}, 0);
        // Bytes with the high bit set are read with that bit dropped, 0xB0 as the digit 0 and so
        // on, so the row reads 0123,5, which is 123.5.
        AddRow("Saturno high-bit digits", balSaturno,
               {"\xb0\xb1\xb2\xb3,\xb5"
                "E\r"},
               123.5);
        // Line breaks as a log writes them, in brackets, are accepted as the end of the weight.
        AddRow("Saturno logged line breaks", balSaturno, {"12.5[CR][LF]"}, 12.5);
        AddRow("Saturno unstable, lower case", balSaturno, {"iiiiie"}, -1);
        AddRow("Capital", balCapital, {"PESO E 1234.5kg\r"}, 1234.5);
        AddRow("Capital without CR", balCapital, {"E 12.5"}, 12.5);
        AddRow("Capital unreadable", balCapital, {"E abc\r"}, 0);
        // The digits arrive in reverse order, so 543210 reads as 012345 and 5,4321 as 1234,5.
        AddRow("AFTS backwards", balAFTS, {"X543210 YY"}, 12345);
        AddRow("AFTS decimal", balAFTS, {"X5,4321 YY"}, 1234.5);
        AddRow("AFTS unstable", balAFTS, {"XIIIIIII"}, -1);
        AddRow("Rinnert after +", balRinnert, {"+ 1234.5\x03"}, 1234.5);
        AddRow("Rinnert ETX dropped", balRinnert, {"+ 12345\x03"}, 12345);
        AddRow("Rinnert without +", balRinnert, {" 12,5"}, 12.5);
        AddRow("Rinnert unstable", balRinnert, {"+IIIIII\x03"}, -1);
        AddRow("Muller with ETX", balMuller, {"+ 12345\x03"}, 12345);
        // Without ETX only the digits are kept, so the point in 1234.5 is dropped and the weight
        // is 12345.
        AddRow("Muller digits only", balMuller, {"+ 1234.5X"}, 12345);
        AddRow("Muller letters without ETX", balMuller, {"+IIIIIII"}, 0);
        AddRow("Lider stable", balLider, {"\x01  1234.5E\x02"}, 1234.5);
        // The last complete frame between SOH and STX decides, so 2000.0I gives -1 and the
        // unfinished frame after it is ignored.
        AddRow("Lider last frame", balLider, {"\x01  1000.0E\x02\x01  2000.0I\x02\x01 30"}, -1);
        AddRow("Lider lower case", balLider, {"\x01 12.5e\x02"}, 12.5);
        AddRow("Lider unknown mark", balLider, {"\x01 12.5X\x02"}, 0);
        // The weight follows the backquote mark; without the mark the result is 0.
        AddRow("Toledo 2180", balToledo2180, {"`012345\r"}, 12345);
        AddRow("Toledo 2180 decimal", balToledo2180, {"x` 12.34"}, 12.34);
        AddRow("Toledo 2180 without mark", balToledo2180, {"012345"}, 0);
        AddRow("Toledo Ti420", balToledoTi420, {"`001000"}, 1000);
        AddRow("Tru-Test", balWeighTRUTest, {"12.5"}, 12.5);
        AddRow("Tru-Test unreadable", balWeighTRUTest, {"abc"}, 0);
    }
    void Text() { CheckDecoding(); }

    // Status letters or pairs beside the weight.
    void Status_data() {
        DecodingColumns();
        // The first line is ignored and the weight is read from the second.
        const QByteArray Primeira = "ignorada\r";
        AddRow("Toledo 2090 thousandths", balToledo2090, {Primeira + Stx("ApB0012345") + "00000\r"}, 12.345);
        // The count of trailing zeros sets the decimals: five give thousandths, 12.345, six give
        // hundredths, 123.45, and four are too short and give -9.
        AddRow("Toledo 2090 hundredths", balToledo2090, {Primeira + Stx("ApB0012345") + "000000\r"}, 123.45);
        AddRow("Toledo 2090 STX second", balToledo2090, {Primeira + "\n" + Stx("pB0012345") + "00000\r"},
               12.345);
        AddRow("Toledo 2090 negative", balToledo2090, {Primeira + Stx("ARB0012345") + "00000\r"}, -12.345);
        AddRow("Toledo 2090 overload", balToledo2090, {Primeira + Stx("AsB0012345") + "00000\r"}, -10);
        AddRow("Toledo 2090 short line", balToledo2090, {Primeira + Stx("ApB0012345") + "0000\r"}, -9);
        AddRow("Toledo 2090 one line", balToledo2090, {Stx("ApB0012345") + "00000"}, -9);
        // The six characters after the weight are the tare; a nonzero tare changes what the status
        // letters mean, as the three tare rows show.
        const QByteArray SemTara = "000000\x03", ComTara = "001000\x03";
        AddRow("Toledo 2090N", balToledo2090N, {Stx("ApB012345") + SemTara}, 12.345);
        AddRow("Toledo 2090N moving", balToledo2090N, {Stx("AxB012345") + SemTara}, -1);
        AddRow("Toledo 2090N negative", balToledo2090N, {Stx("ARB012345") + SemTara}, -2);
        AddRow("Toledo 2090N overload", balToledo2090N, {Stx("AsB012345") + SemTara}, -10);
        AddRow("Toledo 2090N tare: y moving", balToledo2090N, {Stx("AyB012345") + ComTara}, -1);
        AddRow("Toledo 2090N tare: s nothing", balToledo2090N, {Stx("AsB012345") + ComTara}, 0);
        AddRow("Toledo 2090N tare: x weight", balToledo2090N, {Stx("AxB012345") + ComTara}, 12.345);
        AddRow("Toledo 2090N empty weight", balToledo2090N, {Stx("ApB      ") + SemTara}, 0);
        // Decoding starts at STX: S with + gives the weight, S with - gives -2, and D gives -1.
        AddRow("BCS21 stable", balToledoBCS21, {"lixo" + Stx("S+ 12.345\r")}, 12.345);
        AddRow("BCS21 negative", balToledoBCS21, {Stx("S- 12.345\r")}, -2);
        AddRow("BCS21 moving", balToledoBCS21, {Stx("D+ 12.345\r")}, -1);
        AddRow("BCS21 unknown", balToledoBCS21, {Stx("XY\r")}, 0);
        AddRow("BCS21 unreadable", balToledoBCS21, {Stx("S+ abc\r")}, -9);
        AddRow("BCS21 empty", balToledoBCS21, {""}, 0);
        AddRow("Libratek stable", balLibratek, {"ST,GS,+0012.345kg\r\n"}, 12.345);
        AddRow("Libratek unstable", balLibratek, {"US,GS,+0012.345kg\r\n"}, -1);
        // On overload the sign decides: - gives -2 and + gives -10.
        AddRow("Libratek overload below", balLibratek, {"OL,GS,-"}, -2);
        AddRow("Libratek overload", balLibratek, {"OL,GS,+"}, -10);
        AddRow("Libratek unreadable", balLibratek, {"ST,GS,+00ab.345kg"}, -9);
        AddRow("Libratek unknown", balLibratek, {"XX"}, 0);
        AddRow("WT3000IR stable", balLibratekWT3000IR, {"ST,GS,+0012.345kg\r\n"}, 12.345);
        AddRow("WT3000IR unstable", balLibratekWT3000IR, {"US,GS,+0012.345kg"}, -1);
        AddRow("WT3000IR overload below", balLibratekWT3000IR, {"OL,GS,-"}, -2);
        // This model gives -9 for an unknown answer where the Libratek gives 0.
        AddRow("WT3000IR unknown", balLibratekWT3000IR, {"XX"}, -9);
        // With kg the six digits are read whole, 12345; any other unit reads them as thousandths,
        // and 999999 gives -10.
        AddRow("WT27R kilograms", balWeightechWT27R_ETH, {"ST,kg,GS 012345\r\n"}, 12345);
        AddRow("WT27R other unit", balWeightechWT27R_ETH, {"ST,lb,GS 012345"}, 12.345);
        AddRow("WT27R decimal", balWeightechWT27R_ETH, {"ST,lb,GS 12.345"}, 12.345);
        AddRow("WT27R unstable", balWeightechWT27R_ETH, {"IT,kg,GS 012345"}, -1);
        AddRow("WT27R negative", balWeightechWT27R_ETH, {"ST,kg,GS-012345"}, -2);
        AddRow("WT27R overload", balWeightechWT27R_ETH, {"ST,kg,GS 999999"}, -10);
        AddRow("WT27R short weight", balWeightechWT27R_ETH, {"ST,kg,GS 0123"}, 0);
        // A 25-character record: the status character, 17 filler characters and the weight
        // 0012.34.
        const QByteArray Registro25 = "0" + QByteArray(17, 'X') + "0012.34";
        AddRow("WT1000", balWeightechWT1000, {"\n" + Registro25}, 12.34);
        // A status of 1 gives -1, and a record one character short gives 0.
        AddRow("WT1000 unstable", balWeightechWT1000, {"\n1" + Registro25.mid(1)}, -1);
        AddRow("WT1000 short record", balWeightechWT1000, {"\n" + Registro25.chopped(1)}, 0);
        // A 16-character record read after the last line feed: status, six filler, the weight
        // 0012.34 and two more.
        const QByteArray Registro16 = "0XXXXXX0012.34XX";
        AddRow("WT3000 ABS", balWeightechWT3000_ABS, {"lixo\n" + Registro16}, 12.34);
        AddRow("WT3000 ABS unstable", balWeightechWT3000_ABS, {"\n1" + Registro16.mid(1)}, -1);
        AddRow("WT3000 ABS short record", balWeightechWT3000_ABS, {"\n" + Registro16.chopped(1)}, 0);
    }
    void Status() { CheckDecoding(); }

    // Weights at fixed places.
    void Positions_data() {
        DecodingColumns();
        AddRow("Micheletti decimal", balMicheletti, {"ABC  12,5 XYZ"}, 12.5);
        AddRow("Micheletti whole number", balMicheletti, {"ABC0001234"}, 1234);
        AddRow("Micheletti letters are no state", balMicheletti, {"ABCIIIIIII"}, 0);
        AddRow("Alfa hundredths", balAlfa, {"ABCD012345"}, 123.45);
        AddRow("Alfa unstable", balAlfa, {" IABCXXXXXX"}, -1);
        // After STX the weight is found whether or not the 4th character is a blank; without STX
        // the result is -9.
        AddRow("9091 blank at 4th", balToledo9091_8530_8540, {Stx("AB 001500")}, 1500);
        AddRow("9091 weight from 4th", balToledo9091_8530_8540, {Stx("AB001500")}, 1500);
        AddRow("9091 without STX", balToledo9091_8530_8540, {"AB 001500"}, -9);
        AddRow("9091 unreadable", balToledo9091_8530_8540, {Stx("AB XXXXXX")}, 0);
    }
    void Positions() { CheckDecoding(); }

    void DriverKeepsItsPositions() {
        TVtmBAL Balanca;
        Balanca.SetModelo(balLibratek);
        // Choosing Libratek sets its own start and end positions, 7 and 9.
        QCOMPARE(Balanca.PosIni(), 7);
        QCOMPARE(Balanca.PosFim(), 9);
        Balanca.SetModelo(balMarte); // the Libratek's positions carry over to the generic decoding
        QCOMPARE(Balanca.InterpretarRepostaPeso("ST,GS,+0012.345kg"), 12.345);
        Balanca.SetPosIni(3);
        Balanca.SetPosFim(6);
        // Positions the operator set survive a change of model and are not overwritten by the
        // driver's.
        Balanca.SetModelo(balLibratek); // positions the operator set win
        QCOMPARE(Balanca.PosIni(), 3);
        QCOMPARE(Balanca.InterpretarRepostaPeso("ST001234"), 1234.0);
    }

    // What each model sends for a reading; a silent peer makes every reading -9.
    void Requests_data() {
        QTest::addColumn<int>("Modelo");
        QTest::addColumn<QByteArray>("Request");
        // TxLines counts the log lines marked TX: Marte writes twice, ENQ and then D05, models
        // with no request only listen, and the Tru-Test request is sent without a log line.
        QTest::addColumn<int>("TxLines");
        QTest::newRow("Filizola") << int(balFilizola) << QByteArray("\x05") << 1;
        QTest::newRow("Toledo 2090") << int(balToledo2090) << QByteArray("\x05") << 1;
        QTest::newRow("Magna") << int(balMagna) << QByteArray("P") << 1;
        QTest::newRow("Magellan") << int(balMagellan) << QByteArray("W") << 1;
        QTest::newRow("Marte") << int(balMarte) << QByteArray("\x05") + "D05" << 2;
        QTest::newRow("Precision") << int(balPrecision) << QByteArray() << 0;
        QTest::newRow("Lenke") << int(balLenkeLK2500) << QByteArray() << 0;
        QTest::newRow("Lider") << int(balLider) << QByteArray() << 0;
        QTest::newRow("Tru-Test, not logged") << int(balWeighTRUTest) << QByteArray("{RW}") << 0;
    }
    void Requests() {
        QFETCH(int, Modelo);
        QFETCH(QByteArray, Request);
        QFETCH(int, TxLines);
        Cenario C{TVtmBALModelo(Modelo)};
        QCOMPARE(C.Balanca.LePeso(300), -9.0);
        // Asking for one byte more than the request, with a 300 ms wait, makes any extra byte show
        // in the comparison.
        QCOMPARE(C.Peer.Received(int(Request.size()) + 1, 300), Request); // and nothing more within 300 ms
        QCOMPARE(C.Log().filter(QStringLiteral(" TX -> ")).size(), TxLines);
    }

    void RepeatCycleAsksAgainWhileUnstable() {
        Cenario C{balFilizola};
        // The first answer decodes as unstable, so the driver asks again, and the peer sees two
        // ENQ bytes.
        C.Peer.SetAnswers({Stx("IIIIII\x03"), Stx("012345\x03")});
        QCOMPARE(C.Balanca.LePeso(3000), 12.345);
        QCOMPARE(C.Peer.Received(), QByteArray("\x05\x05"));
    }

    void WaitCycleReadsWithoutAsking() {
        Cenario C{balLider};
        C.Balanca.Ativar();
        // Lider sends nothing; the unstable frame already waiting is read and the reading goes on
        // until the stable frame arrives 400 ms later.
        C.Peer.Send("\x01  1000.0I\x02");
        C.Peer.SendLater("\x01  2000.0E\x02", 400);
        QCOMPARE(C.Balanca.LePeso(3000), 2000.0);
        QCOMPARE(C.Peer.Received(), QByteArray());
        // The logged answer shows the frame's control bytes by name and the weight without
        // decimals.
        QVERIFY(C.Log().contains(
            QStringLiteral("              UltimoPesoLido: 2000 , Resposta: [SOH]  2000.0E[STX]")));
    }

    void UranoPopPausesLonger() {
        Cenario C{balUranoPOP};
        C.Peer.SetAnswer("PESO L: 12345 kg\r");
        QElapsedTimer Clock;
        Clock.start();
        QCOMPARE(C.Balanca.LePeso(2000), 12.345);
        // A single reading takes at least 600 ms even though the peer answers at once.
        QVERIFY(Clock.elapsed() >= 600);
    }

    void MagellanCommaFollowsTheSystem() {
        TVtmBAL Balanca;
        Balanca.SetModelo(balMagellan);
        // With English as the default locale the comma is not a decimal separator, so 12,5 gives 0
        // while 12.5 still gives 12.5.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const double ComPonto = Balanca.InterpretarRepostaPeso(Stx(" 12.5\r"));
        const double ComVirgula = Balanca.InterpretarRepostaPeso(Stx(" 12,5\r"));
        // The locale is set back before the comparisons, so a failed QCOMPARE cannot leave English
        // in place for the later tests.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(ComPonto, 12.5);
        QCOMPARE(ComVirgula, 0.0);
    }

    // Lines read one by one until the last three agree: five at most for Toledo 2180 and Ti420,
    // four for LucasTec.
    void EqualAnswers_data() {
        QTest::addColumn<int>("Modelo");
        QTest::addColumn<QByteArray>("Lines");
        QTest::addColumn<double>("Peso");
        QTest::addColumn<int>("RxLines");
        // Each LucasTec line gives a gross weight in kilograms, read in tonnes: L gives 1.0 and L2
        // gives 2.0.
        const QByteArray L = Stx("0 kg L 0 kg T 1000 kg B \r"), L2 = Stx("0 kg L 0 kg T 2000 kg B \r");
        QTest::newRow("2180 three equal")
            << int(balToledo2180) << QByteArray("`001000\r`001000\r`001000\r`009999\r") << 1000.0 << 3;
        // The first answer differs, so three more are read before three agree: 4 lines and 2000.
        QTest::newRow("2180 equal from the second")
            << int(balToledo2180) << QByteArray("`001000\r`002000\r`002000\r`002000\r") << 2000.0 << 4;
        // After five lines with no three alike reading stops at -1, although three equal lines
        // follow.
        QTest::newRow("2180 never equal")
            << int(balToledo2180) << QByteArray("`1\r`2\r`3\r`4\r`5\r`5\r`5\r") << -1.0 << 5;
        // Two lines and then silence end the reading at -9.
        QTest::newRow("2180 silence") << int(balToledo2180) << QByteArray("`1\r`1\r") << -9.0 << 2;
        QTest::newRow("Ti420 three equal")
            << int(balToledoTi420) << QByteArray("`001000\r`001000\r`001000\r") << 1000.0 << 3;
        QTest::newRow("LucasTec equal") << int(balLucasTec) << L2 + L + L + L << 1.0 << 4;
        // L, L2, L, L2 hold no three equal answers in a row, so after four lines the result is -1.
        QTest::newRow("LucasTec four at most")
            << int(balLucasTec) << L + L2 + L + L2 + L + L + L << -1.0 << 4;
    }
    void EqualAnswers() {
        QFETCH(int, Modelo);
        QFETCH(QByteArray, Lines);
        QFETCH(double, Peso);
        QFETCH(int, RxLines);
        Cenario C{TVtmBALModelo(Modelo)};
        C.Peer.SetAnswer(Lines);
        QCOMPARE(C.Balanca.LePeso(500), Peso);
        QCOMPARE(C.Log().filter(QStringLiteral(" RX <- ")).size(), RxLines);
    }

    void LucasTecShowsTheError() {
        Cenario C{balLucasTec};
        QCOMPARE(C.Balanca.LePeso(300), -9.0);
        // On silence the socket error text is kept as the last answer, and the log records it
        // beside the weight -9.
        QVERIFY(C.Balanca.UltimaResposta().startsWith("Erro de socket 10060"));
        QVERIFY(
            !C.Log().filter(QStringLiteral("UltimoPesoLido: -9 , Resposta: Erro de socket 10060")).isEmpty());
    }

    void LibratekReadsUntilAWeight() {
        Cenario C{balLibratek};
        // Libratek sends no request; it reads the unstable answer and keeps reading until the
        // stable one arrives 400 ms later.
        C.Balanca.Ativar();
        C.Peer.Send("US,GS,+0012.345kg\r\n");
        C.Peer.SendLater("ST,GS,+0012.345kg\r\n", 400);
        QCOMPARE(C.Balanca.LePeso(3000), 12.345);
        QCOMPARE(C.Peer.Received(), QByteArray());
        const QStringList Log = C.Log();
        QCOMPARE(
            Log.filter(QRegularExpression(QStringLiteral("^- \\d\\d:\\d\\d:\\d\\d:\\d{3} RX <- "))).size(),
            2);
        // The weight is logged with the locale's comma and the answer with its unit and line break
        // removed.
        QVERIFY(Log.contains(QStringLiteral("              UltimoPesoLido: 12,345 , Resposta: +0012.345")));

        QElapsedTimer Clock;
        Clock.start();
        // With nothing sent the reading waits out its 500 ms and gives -9.
        QCOMPARE(C.Balanca.LePeso(500), -9.0);
        QVERIFY(Clock.elapsed() >= 450 && Clock.elapsed() < 2000);

        // An answer that decodes to an error is read past, up to the weight.
        C.Peer.Send("ST,GS,+00ab.345kg\r\n");
        C.Peer.SendLater("ST,GS,+0023.456kg\r\n", 300);
        QCOMPARE(C.Balanca.LePeso(3000), 23.456);
    }

    void TruTestWaitsAFixedTime() {
        Cenario C{balWeighTRUTest};
        // The peer answers each request with the next answer in the list: [U] first, then [12.5],
        // so two {RW} requests are sent.
        C.Peer.SetAnswers({"[U]", "[12.5]"}, '}');
        QCOMPARE(C.Balanca.LePeso(5000), 12.5);
        QCOMPARE(C.Peer.Received(8), QByteArray("{RW}{RW}"));

        // Silence: one request and one 200 ms read, however long the caller would wait.
        C.Peer.SetAnswers({});
        QElapsedTimer Clock;
        Clock.start();
        QCOMPARE(C.Balanca.LePeso(5000), -9.0);
        QVERIFY(Clock.elapsed() < 1500);
        QVERIFY(!C.Log().filter(QStringLiteral("UltimoPesoLido: -9 , Resposta: ")).isEmpty());
    }

    // Every model says in a line what its indicator sends, so that the operator can tell alike
    // names apart ("Urano" twice, the Toledos); only the two generic entries share a driver.
    void EveryModelSaysWhatItReads() {
        // Descriptions are grouped by model name, so two different texts under Urano show that the
        // two models are told apart.
        QMap<QString, QSet<QString>> PorNome;
        for (int Numero = 0; Numero <= UltimoModelo; ++Numero) {
            const QString Quadro = TVtmBAL::QuadroModelo(TVtmBALModelo(Numero));
            QVERIFY2(Quadro.size() > 20 && Quadro[0].isUpper(), qPrintable(QString::number(Numero)));
            PorNome[TVtmBAL::NomeModelo(TVtmBALModelo(Numero))] << Quadro;
        }
        QCOMPARE(PorNome.value(QStringLiteral("Urano")).size(), 2);
        QCOMPARE(TVtmBAL::QuadroModelo(balNenhum), TVtmBAL::QuadroModelo(balGenerica));
        QVERIFY(TVtmBAL::QuadroModelo(balToledo9091_8530_8540) != TVtmBAL::QuadroModelo(balToledo));
        // A model number past the last falls back to the description of balNenhum.
        QCOMPARE(TVtmBAL::QuadroModelo(TVtmBALModelo(UltimoModelo + 1)), TVtmBAL::QuadroModelo(balNenhum));
    }

    // Random and mutated answers through every model: never a crash, always a finite result.
    void RandomAnswers() {
        // The fixed seed draws the same answers on every run, so a failing answer can be
        // reproduced.
        QRandomGenerator Random(20261213);
        const QByteArrayList Seeds = {Stx("   012345000000\r"),
                                      Stx("ApB012345001000\x03"),
                                      "E PESO L: 12345 kg\r",
                                      Stx("0 kg L 0 kg T 1000 kg B \r"),
                                      "\x01  1234.5E\x02",
                                      "ST,GS,+0012.345kg\r\n",
                                      "\n0XXXXXX0012.34XX",
                                      "PESO\t 12345kg\r",
                                      "`001000\r",
                                      "D@001234XX",
                                      "ignorada\r" + Stx("ApB0012345") + "00000\r",
                                      QByteArray("AB012345\x28") + "0000000000000"};
        // The alphabet mixes control bytes, digits, separators and status letters; sizeof minus 1
        // leaves out the final NUL.
        const char Alphabet[] = "\x01\x02\x03\x0a\x0d\x09\x05 0123456789.,-+`:IiNnSsEeUkgBLTMPDO\xb3";
        for (int Modelo = 0; Modelo <= UltimoModelo; ++Modelo) {
            TVtmBAL Balanca;
            Balanca.SetModelo(TVtmBALModelo(Modelo));
            for (int Round = 0; Round < 4000; ++Round) {
                QByteArray Answer = Seeds[Random.bounded(Seeds.size())];
                const int Mutations = Random.bounded(6);
                // Each mutation replaces, removes or inserts one byte, or appends the answer's
                // beginning; the loop stops if the answer becomes empty.
                for (int Index = 0; Index < Mutations && !Answer.isEmpty(); ++Index) {
                    const int At = Random.bounded(int(Answer.size()));
                    switch (Random.bounded(4)) {
                    case 0:
                        Answer[At] = Alphabet[Random.bounded(int(sizeof(Alphabet) - 1))];
                        break;
                    case 1:
                        Answer.remove(At, 1);
                        break;
                    case 2:
                        Answer.insert(At, char(Random.bounded(256)));
                        break;
                    default:
                        Answer += Answer.left(At);
                        break;
                    }
                }
                // Every tenth round the answer is replaced by 0 to 79 random bytes, so empty and
                // fully random answers are tried too.
                if (Round % 10 == 0) {
                    Answer.resize(Random.bounded(80));
                    for (char& Byte : Answer)
                        Byte = char(Random.bounded(256));
                }
                const double Peso = Balanca.InterpretarRepostaPeso(Answer);
                // On failure the message shows the model number and the answer in hex.
                QVERIFY2(std::isfinite(Peso),
                         (QByteArray::number(Modelo) + ": " + Answer.toHex()).constData());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestModelos)
#include "tst_modelos.moc"
