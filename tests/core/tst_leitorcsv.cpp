// CSV files as spreadsheets save them.
#include "LeitorCsv.h"

#include <QTest>

using Linhas = QList<QStringList>;
using Numeros = QList<int>;

class TestLeitorCsv : public QObject {
    Q_OBJECT
private slots:
    void Reads_data() {
        QTest::addColumn<QByteArray>("Arquivo");
        QTest::addColumn<QStringList>("Cabecalho");
        QTest::addColumn<Linhas>("Registros");
        QTest::addColumn<Numeros>("Linha");
        QTest::addColumn<bool>("Utf8");
        const QStringList NomeCpf = {QStringLiteral("NOME"), QStringLiteral("CPF")};
        QTest::newRow("UTF-8 with BOM, semicolons, CRLF")
            << QByteArray("\xEF\xBB\xBFNOME;CPF\r\nJOSÉ;123\r\nJOÃO;456\r\n") << NomeCpf
            << Linhas{{QStringLiteral("JOSÉ"), QStringLiteral("123")},
                      {QStringLiteral("JOÃO"), QStringLiteral("456")}}
            << Numeros{2, 3} << true;
        QTest::newRow("Windows-1252 with commas")
            << QByteArray("NOME,CPF\nJOS\xC9,123\nCONCEI\xC7\xC3O \x96 \x80,456") << NomeCpf
            << Linhas{{QStringLiteral("JOSÉ"), QStringLiteral("123")},
                      {QStringLiteral("CONCEIÇÃO – €"), QStringLiteral("456")}}
            << Numeros{2, 3} << false;
        QTest::newRow("quoted separators, quotes and line breaks")
            << QByteArray("NOME;OBS\n\"SILVA; FILHOS\";\"diz \"\"oi\"\"\nem duas linhas\"\nX;\n")
            << QStringList{QStringLiteral("NOME"), QStringLiteral("OBS")}
            << Linhas{{QStringLiteral("SILVA; FILHOS"), QStringLiteral("diz \"oi\"\nem duas linhas")},
                      {QStringLiteral("X"), QString()}}
            << Numeros{2, 4} << true;
        QTest::newRow("semicolons win over commas in the header")
            << QByteArray("NOME;CIDADE, UF\nA;B, GO\n")
            << QStringList{QStringLiteral("NOME"), QStringLiteral("CIDADE, UF")}
            << Linhas{{QStringLiteral("A"), QStringLiteral("B, GO")}} << Numeros{2} << true;
        QTest::newRow("blank lines skipped, numbers kept")
            << QByteArray(" NOME \n\nA\n\r\nB") << QStringList{QStringLiteral("NOME")}
            << Linhas{{QStringLiteral("A")}, {QStringLiteral("B")}} << Numeros{3, 5} << true;
        QTest::newRow("header only") << QByteArray("NOME;CPF\n") << NomeCpf << Linhas{} << Numeros{} << true;
        QTest::newRow("empty file") << QByteArray() << QStringList{} << Linhas{} << Numeros{} << true;
    }
    void Reads() {
        QFETCH(QByteArray, Arquivo);
        QFETCH(QStringList, Cabecalho);
        QFETCH(Linhas, Registros);
        QFETCH(Numeros, Linha);
        QFETCH(bool, Utf8);
        TLeitorCsv Csv(Arquivo);
        QCOMPARE(Csv.Cabecalho(), Cabecalho);
        Linhas Lidos;
        Numeros Onde;
        for (TLeitorCsv::TRegistro R; Csv.Proximo(R);) {
            Lidos << R.Campos;
            Onde << R.Linha;
        }
        QCOMPARE(Lidos, Registros);
        QCOMPARE(Onde, Linha);
        QCOMPARE(Csv.Utf8(), Utf8);
        QCOMPARE(Csv.Posicao(), Csv.Tamanho());
    }
};

QTEST_GUILESS_MAIN(TestLeitorCsv)
#include "tst_leitorcsv.moc"
