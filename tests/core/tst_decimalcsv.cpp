// The numbers of an imported file, read by the convention chosen for it and never by the PC's
// language.
#include "DecimalCsv.h"

#include <QLocale>
#include <QTest>

using Numero = std::optional<double>;

class TestDecimalCsv : public QObject {
    Q_OBJECT
private slots:
    // An English PC's language, which took "12.500" for 12.5.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Each row holds a text and what NumeroCsv returns for it, first when the file's decimal mark
    // is the comma and then when it is the dot; an empty optional is a refusal.
    void Reads_data() {
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<Numero>("Virgula");
        QTest::addColumn<Numero>("Ponto");
        // The empty optional is the expected result for a text that must be refused.
        const Numero Recusa;
        const auto Linha = [](const char* Texto, Numero Virgula, Numero Ponto) {
            QTest::newRow(Texto) << QString::fromUtf8(Texto) << Virgula << Ponto;
        };
        Linha("12500", 12500, 12500);
        // Under the comma convention a dot only groups thousands, so "12.500" is 12500 and "1.23",
        // "12.5" or "1234.567" are refused; under the dot convention every text with a comma is
        // refused.
        Linha("12.500", 12500, 12.5);
        Linha("12.500,5", 12500.5, Recusa);
        Linha("12500,5", 12500.5, Recusa);
        Linha("1.234.567,89", 1234567.89, Recusa);
        Linha("12500.5", Recusa, 12500.5);
        Linha("12.5", Recusa, 12.5);
        Linha("12,500", 12.5, Recusa);
        Linha("1.23", Recusa, 1.23);
        Linha("1234.567", Recusa, 1234.567);
        Linha("1.234.56", Recusa, Recusa);
        Linha("0,25", 0.25, Recusa);
        Linha("-3", -3, -3);
        Linha("-1.500,5", -1500.5, Recusa);
        // A decimal mark needs digits on both sides; exponents, inner spaces, words, the empty
        // text and digits of another script are refused under both conventions.
        Linha(",5", Recusa, Recusa);
        Linha("5,", Recusa, Recusa);
        Linha("1e3", Recusa, Recusa);
        Linha("12 500", Recusa, Recusa);
        Linha("dez", Recusa, Recusa);
        Linha("", Recusa, Recusa);
        Linha("\u0661\u0662", Recusa, Recusa); // digits of another script
    }
    void Reads() {
        QFETCH(QString, Texto);
        QFETCH(Numero, Virgula);
        QFETCH(Numero, Ponto);
        // Both conventions read the same text, with English as the default locale since
        // initTestCase.
        QCOMPARE(NumeroCsv(Texto, TDecimalCsv::Virgula), Virgula);
        QCOMPARE(NumeroCsv(Texto, TDecimalCsv::Ponto), Ponto);
    }
};

QTEST_GUILESS_MAIN(TestDecimalCsv)
#include "tst_decimalcsv.moc"
