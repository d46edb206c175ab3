// CSV files as spreadsheets save them, read as a stream: separators, quotes, encodings line by
// line, line numbers, and the files and lines refused.
#include "LeitorCsv.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QTest>

using Linhas = QList<QStringList>;
using Numeros = QList<qint64>;

namespace {
struct TLido {
    QStringList Cabecalho;
    Linhas Registros;
    Numeros Onde;
    QStringList Recusas;
    qint64 Windows1252 = 0;
};

// Reads Arquivo whole; the reader's error, if it raises one, in Erro.
TLido Le(QByteArray Arquivo, QString* Erro = nullptr) {
    // The buffer reads Le's own copy of the bytes, which lives until the function returns.
    QBuffer Buffer(&Arquivo);
    Buffer.open(QIODevice::ReadOnly);
    TLido Lido;
    // Falha gets the text of the error the reader raised, and stays empty when the lambda runs to
    // its end.
    const QString Falha = ErrorOf([&] {
        TLeitorCsv Csv(Buffer);
        Lido.Cabecalho = Csv.Cabecalho();
        // Proximo returns refused records too, with Recusa filled in, so they still take a slot in
        // Registros and Onde.
        for (TLeitorCsv::TRegistro R; Csv.Proximo(R);) {
            Lido.Registros << R.Campos;
            Lido.Onde << R.Linha;
            if (!R.Recusa.isEmpty()) Lido.Recusas << QStringLiteral("%1: %2").arg(R.Linha).arg(R.Recusa);
        }
        Lido.Windows1252 = Csv.LinhasWindows1252();
        // After the last record, the reader's position must equal the stream's size, so every byte
        // was consumed.
        QCOMPARE(Csv.Posicao(), Csv.Tamanho());
    });
    // With no Erro to receive it, a reader error fails the test. QCOMPARE returns from the
    // function it is in, so it runs inside a lambda here, because Le must return a TLido.
    if (Erro)
        *Erro = Falha;
    else
        [&] { QCOMPARE(Falha, QString()); }();
    return Lido;
}
} // namespace

class TestLeitorCsv : public QObject {
    Q_OBJECT
private slots:
    void Reads_data() {
        QTest::addColumn<QByteArray>("Arquivo");
        QTest::addColumn<QStringList>("Cabecalho");
        QTest::addColumn<Linhas>("Registros");
        QTest::addColumn<Numeros>("Linha");
        QTest::addColumn<qint64>("Windows1252");
        const QStringList NomeCpf = {QStringLiteral("NOME"), QStringLiteral("CPF")};
        QTest::newRow("UTF-8 with BOM, semicolons, CRLF")
            << QByteArray("\xEF\xBB\xBFNOME;CPF\r\nJOSÉ;123\r\nJOÃO;456\r\n") << NomeCpf
            << Linhas{{QStringLiteral("JOSÉ"), QStringLiteral("123")},
                      {QStringLiteral("JOÃO"), QStringLiteral("456")}}
            << Numeros{2, 3} << qint64(0);
        // The two data lines are not valid UTF-8 and are decoded as Windows-1252, including the en
        // dash and euro bytes; the ASCII header does not count toward the 2.
        QTest::newRow("Windows-1252 with commas")
            << QByteArray("NOME,CPF\nJOS\xC9,123\nCONCEI\xC7\xC3O \x96 \x80,456") << NomeCpf
            << Linhas{{QStringLiteral("JOSÉ"), QStringLiteral("123")},
                      {QStringLiteral("CONCEIÇÃO – €"), QStringLiteral("456")}}
            << Numeros{2, 3} << qint64(2);
        // One line saved by another program garbles neither the lines before nor those after it.
        QTest::newRow("one Windows-1252 line among UTF-8 ones")
            << QByteArray("NOME;CPF\nJOSÉ;1\nCONCEI\xC7\xC3O;2\r\nJOÃO;3\n") << NomeCpf
            << Linhas{{QStringLiteral("JOSÉ"), QStringLiteral("1")},
                      {QStringLiteral("CONCEIÇÃO"), QStringLiteral("2")},
                      {QStringLiteral("JOÃO"), QStringLiteral("3")}}
            << Numeros{2, 3, 4} << qint64(1);
        QTest::newRow("quoted separators, quotes and line breaks")
            << QByteArray("NOME;OBS\n\"SILVA; FILHOS\";\"diz \"\"oi\"\"\nem duas linhas\"\nX;\n")
            << QStringList{QStringLiteral("NOME"), QStringLiteral("OBS")}
            << Linhas{{QStringLiteral("SILVA; FILHOS"), QStringLiteral("diz \"oi\"\nem duas linhas")},
                      {QStringLiteral("X"), QString()}}
            << Numeros{2, 4} << qint64(0);
        // An editor shows a lone CR as a line break, inside quotes too.
        QTest::newRow("a lone CR inside quotes is a line")
            << QByteArray("NOME;OBS\nA;\"um\rdois\r\ntr\xEAs\"\nB;x\n")
            << QStringList{QStringLiteral("NOME"), QStringLiteral("OBS")}
            << Linhas{{QStringLiteral("A"), QStringLiteral("um\ndois\ntrês")},
                      {QStringLiteral("B"), QStringLiteral("x")}}
            << Numeros{2, 5} << qint64(1);
        QTest::newRow("lone CRs end lines")
            << QByteArray("NOME\rA\r\rB\r") << QStringList{QStringLiteral("NOME")}
            << Linhas{{QStringLiteral("A")}, {QStringLiteral("B")}} << Numeros{2, 4} << qint64(0);
        // The header holds both a semicolon and a comma; with semicolons chosen, "CIDADE, UF"
        // stays one column.
        QTest::newRow("semicolons win over commas in the header")
            << QByteArray("NOME;CIDADE, UF\nA;B, GO\n")
            << QStringList{QStringLiteral("NOME"), QStringLiteral("CIDADE, UF")}
            << Linhas{{QStringLiteral("A"), QStringLiteral("B, GO")}} << Numeros{2} << qint64(0);
        QTest::newRow("blank lines skipped, numbers kept")
            << QByteArray(" NOME \n\nA\n\r\nB") << QStringList{QStringLiteral("NOME")}
            << Linhas{{QStringLiteral("A")}, {QStringLiteral("B")}} << Numeros{3, 5} << qint64(0);
        // The file is read in blocks: a CR LF split between two of them is still one line break.
        QByteArray Bloco = "NOME\n" + QByteArray(64 * 1024 - 6, 'A') + "\r\nB\n";
        QTest::newRow("CR LF across the reading's blocks")
            << Bloco << QStringList{QStringLiteral("NOME")}
            << Linhas{{QString(64 * 1024 - 6, QLatin1Char('A'))}, {QStringLiteral("B")}} << Numeros{2, 3}
            << qint64(0);
        // A file with only a header yields the header and no records.
        QTest::newRow("header only") << QByteArray("NOME;CPF\n") << NomeCpf << Linhas{} << Numeros{}
                                     << qint64(0);
        // An empty file yields no header and no error.
        QTest::newRow("empty file") << QByteArray() << QStringList{} << Linhas{} << Numeros{} << qint64(0);
    }
    // Le already fails the test on a reader error; here no record may be refused either.
    void Reads() {
        QFETCH(QByteArray, Arquivo);
        QFETCH(QStringList, Cabecalho);
        QFETCH(Linhas, Registros);
        QFETCH(Numeros, Linha);
        QFETCH(qint64, Windows1252);
        const TLido Lido = Le(Arquivo);
        QCOMPARE(Lido.Cabecalho, Cabecalho);
        QCOMPARE(Lido.Registros, Registros);
        QCOMPARE(Lido.Onde, Linha);
        QCOMPARE(Lido.Windows1252, Windows1252);
        QCOMPARE(Lido.Recusas, QStringList());
    }

    // Nothing of these files is read.
    void RefusesTheFile_data() {
        QTest::addColumn<QByteArray>("Arquivo");
        QTest::addColumn<QString>("Erro");
        // Each row's error text is compared whole with the one the reader raises.
        const QString Utf16 = QStringLiteral(
            "O arquivo está em UTF-16, que a importação não lê: salve o arquivo como UTF-8 ou Windows-1252.");
        const QString Texto = QStringLiteral("NOME;CPF\nJOSÉ;1\n");
        // FF FE is followed by Texto's UTF-16 code units as raw bytes.
        QTest::newRow("UTF-16 LE with its mark")
            << QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char*>(Texto.utf16()), Texto.size() * 2)
            << Utf16;
        // The length is given because the bytes hold zeros, which would otherwise end the literal.
        QTest::newRow("UTF-16 BE with its mark") << QByteArray("\xFE\xFF\0N\0O", 6) << Utf16;
        QTest::newRow("UTF-16 LE without it")
            << QByteArray(reinterpret_cast<const char*>(Texto.utf16()), Texto.size() * 2) << Utf16;
        // With no mark, the file is still recognised as UTF-16 and refused.
        QTest::newRow("UTF-16 BE without it") << QByteArray("\0N\0O\0M\0E", 8) << Utf16;
        // Today's swallowing of the rest of the file into one field.
        QByteArray Aberta("NOME;OBS\nA;1\nB;\"2\n");
        for (int Linha = 0; Linha < 990; ++Linha)
            Aberta += "C;" + QByteArray::number(Linha) + '\n';
        QTest::newRow("a quote left open")
            << Aberta
            << QStringLiteral(
                   "As aspas abertas na linha 3 não se fecham até o fim do arquivo: feche-as e importe o "
                   "arquivo de novo.");
        QTest::newRow("a quote left open in the header")
            << QByteArray("NOME;\"OBS\n")
            << QStringLiteral(
                   "As aspas abertas na linha 1 não se fecham até o fim do arquivo: feche-as e importe o "
                   "arquivo de novo.");
        // The header is TamanhoMaximo + 1 semicolons before its line break.
        QTest::newRow("a header over the limit")
            << QByteArray(TLeitorCsv::TamanhoMaximo + 1, ';') + "\nA\n"
            << QStringLiteral(
                   "O cabeçalho do arquivo tem mais de 1 MB: confira se o arquivo é mesmo um CSV de "
                   "cadastro.");
    }
    void RefusesTheFile() {
        QFETCH(QByteArray, Arquivo);
        QFETCH(QString, Erro);
        QString Falha;
        // Falha receives the error instead of failing the test.
        Le(Arquivo, &Falha);
        QCOMPARE(Falha, Erro);
    }

    // A record over the limit is refused by itself, followed to its end through its quotes, and
    // the records after it are read; one at the limit is read.
    void RefusesALongRecord() {
        // Lines: 1 is the header; 2 is A; 3 is over the limit; 4 to 6 are B's record, which opens
        // a quote, holds Limite x's, and closes and reopens quotes across two breaks; 7 is C,
        // exactly at the limit; 8 is D, with no final newline.
        const qsizetype Limite = TLeitorCsv::TamanhoMaximo;
        QByteArray Arquivo("NOME;OBS\nA;1\n");
        Arquivo += QByteArray(Limite + 10, ';') + '\n';
        Arquivo += "B;\"" + QByteArray(Limite, 'x') + "\n;\";\"\n\"\n";
        // "C;" plus Limite - 2 y's makes a record of exactly Limite bytes before its CRLF, so it
        // is read.
        Arquivo += "C;" + QByteArray(Limite - 2, 'y') + "\r\n";
        Arquivo += "D;4";
        const TLido Lido = Le(Arquivo);
        const QString Longa = QStringLiteral(
            "A linha tem mais de 1 MB: confira se as aspas se fecham e se os separadores estão certos.");
        QCOMPARE(Lido.Recusas, (QStringList{QStringLiteral("3: ") + Longa, QStringLiteral("4: ") + Longa}));
        QCOMPARE(Lido.Onde, (Numeros{2, 3, 4, 7, 8}));
        // Indexes 1 and 2 are the refused records, so C is at index 3.
        QCOMPARE(Lido.Registros[3],
                 (QStringList{QStringLiteral("C"), QString(Limite - 2, QLatin1Char('y'))}));
        QCOMPARE(Lido.Registros[4], (QStringList{QStringLiteral("D"), QStringLiteral("4")}));
    }
};

QTEST_GUILESS_MAIN(TestLeitorCsv)
#include "tst_leitorcsv.moc"
