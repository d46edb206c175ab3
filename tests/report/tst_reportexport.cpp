// Export of a prepared report: the PDF the station archives, and the spreadsheet whose weights
// stay numbers.
#include "PreparedReport.h"
#include "ReportExport.h"
#include "SheetLayout.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace {

// Builds a text object at a rectangle given in millimetres as x, y, width and height; only the
// type, rectangle, bold flag and text are set, so every other field keeps PreparedObject's
// defaults.
PreparedObject Texto(const QString& Text, QRectF Mm, bool Bold = false) {
    PreparedObject Prepared;
    Prepared.Object.Type = ReportObject::Text;
    Prepared.Object.Mm = Mm;
    Prepared.Object.Bold = Bold;
    Prepared.Text = Text;
    return Prepared;
}

// Builds a shape with no text. CurveMm is set to 2 for every shape, lines included.
PreparedObject Forma(ReportObject::Kind Type, QRectF Mm) {
    PreparedObject Prepared;
    Prepared.Object.Type = Type;
    Prepared.Object.Mm = Mm;
    Prepared.Object.CurveMm = 2;
    return Prepared;
}

// One ticket page. Its texts sit on three rows, at y = 0, 10 and 20 mm. The row at y = 20 holds an
// empty text, and a line and a rounded rectangle follow below the texts. Only the ticket number
// and the first weight change from page to page.
QList<PreparedObject> Pagina(const QString& Numero, const QString& Peso) {
    return {Texto(QStringLiteral("TICKET Nº:"), {0, 0, 30, 6}, true),
            Texto(Numero, {32, 0, 20, 6}),
            Texto(Peso, {0, 10, 30, 6}),
            Texto(QStringLiteral("12,345 KG"), {32, 10, 30, 6}),
            Texto(QStringLiteral("Obs.:"), {0, 20, 20, 6}),
            Texto(QString(), {60, 20, 20, 6}),
            Forma(ReportObject::Line, {0, 30, 190, 0}),
            Forma(ReportObject::RoundRect, {0, 35, 100, 20})};
}

// Any count above 1 gives exactly two pages, the second with a negative weight. The weights are
// written with a dot for thousands and a comma for decimals, so "30.000 KG" stands for 30000 and
// "12,345 KG" for 12.345.
PreparedReport Relatorio(int Paginas) {
    PreparedReport Report;
    Report.Name = QStringLiteral("Ticket de pesagem nº 42");
    Report.Author = QStringLiteral("Balança");
    Report.Subject = QStringLiteral("Ticket de pesagem 000000042");
    Report.PageMm = {210, 148.5};
    Report.MarginMm = 5;
    Report.FontFamily = QStringLiteral("Liberation Sans");
    Report.Pages.append(Pagina(QStringLiteral("42"), QStringLiteral("30.000 KG")));
    if (Paginas > 1) Report.Pages.append(Pagina(QStringLiteral("43"), QStringLiteral("-18.000 KG")));
    return Report;
}

// One member of a zip file, read with the unzip command (Qt has no zip reader).
QByteArray Membro(const QString& Zip, const QString& Name) {
    // `unzip -p` writes the member to standard output. A run that takes over 10 seconds, or that
    // exits with a non-zero code, yields an empty array, which the callers treat as a failed read.
    QProcess Unzip;
    Unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), Zip, Name});
    if (!Unzip.waitForFinished(10000) || Unzip.exitCode() != 0) return {};
    return Unzip.readAllStandardOutput();
}

// A cell holding Value as a number: no t="s" (shared string) or t="str".
bool CelulaNumero(const QByteArray& Sheet, const QString& Value) {
    // The pattern allows only the r and s attributes, so a cell carrying any t attribute cannot
    // match. The value is escaped, so the dot in "12.345" matches only a literal dot. For example,
    // `<c r="B2" s="1"><v>12.345</v></c>` matches, but `<c r="B2" t="s"><v>0</v></c>` does not.
    return QString::fromUtf8(Sheet).contains(
        QRegularExpression(QStringLiteral("<c r=\"[A-Z]+\\d+\"(?: s=\"\\d+\")?><v>%1</v></c>")
                               .arg(QRegularExpression::escape(Value))));
}

// Creates the artifacts directory if it is missing. Files written here are not removed with FDir
// when the test ends.
QString Artefato(const QString& Name) {
    QDir().mkpath(QStringLiteral(VTM_ARTIFACTS_DIR));
    return QDir(QStringLiteral(VTM_ARTIFACTS_DIR)).filePath(Name);
}

} // namespace

class TestReportExport : public QObject {
    Q_OBJECT

private:
    // Holds every export these tests write; initTestCase fails if the directory could not be
    // created.
    QTemporaryDir FDir;

private slots:
    void initTestCase() {
        QVERIFY(FDir.isValid());
        // Makes Brazilian Portuguese the default locale before any test runs; that locale uses a
        // dot for thousands and a comma for decimals, as the weight texts do.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void PdfCarriesTheStationsInfoAndPages() {
        const PreparedReport Report = Relatorio(2);
        const QString File = FDir.filePath(QStringLiteral("ticket.pdf"));
        {
            // The old file starts with 'x', so the "%PDF-1.7" header read below holds only if the
            // export rewrote the file from its start.
            QFile Old(File); // an older export is replaced without asking
            QVERIFY(Old.open(QIODevice::WriteOnly));
            Old.write(QByteArray(100000, 'x'));
        }
        ExportPdf(Report, File);
        ExportPdf(Report, Artefato(QStringLiteral("reportexport.pdf")));

        QFile Written(File);
        QVERIFY(Written.open(QIODevice::ReadOnly));
        QVERIFY(Written.read(8) == "%PDF-1.7");

        // qpdf parses the written file, and the document information dictionary is read from the
        // trailer's /Info key. getUTF8Value turns each PDF string into UTF-8, so texts with "º" or
        // "ç" can compare equal to the report's QStrings.
        QPDF Pdf;
        Pdf.processFile(QFile::encodeName(File).constData());
        QPDFObjectHandle Info = Pdf.getTrailer().getKey("/Info");
        auto Chave = [&](const char* Nome) {
            return QString::fromStdString(Info.getKey(Nome).getUTF8Value());
        };
        QCOMPARE(Chave("/Author"), Report.Author);
        QCOMPARE(Chave("/Subject"), Report.Subject);
        QCOMPARE(Chave("/Title"), Report.Name);
        // The program that wrote it, never a report engine it does not use nor the library it draws with.
        for (const char* Programa : {"/Creator", "/Producer"})
            QVERIFY2(QRegularExpression(QStringLiteral("^VortimBalanca \\d+\\.\\d+$"))
                         .match(Chave(Programa))
                         .hasMatch(),
                     qPrintable(Chave(Programa)));
        // Rewinds past the 8 header bytes already read, so that readAll scans the whole file for
        // the engine's name.
        Written.seek(0);
        QVERIFY(!Written.readAll().contains("FastReport"));
        const std::vector<QPDFObjectHandle>& Pages = Pdf.getAllPages();
        QCOMPARE(int(Pages.size()), 2);
        for (QPDFObjectHandle Page : Pages) {
            const QPDFObjectHandle::Rectangle Box =
                QPDFPageObjectHelper(Page).getMediaBox().getArrayAsRectangle();
            // The media box is in points: 210 mm × 72 / 25.4 ≈ 595.28, and 148.5 mm ≈ 420.94. Half
            // a point of rounding is allowed.
            QVERIFY(qAbs(Box.urx - Box.llx - 210 * 72 / 25.4) < 0.5);
            QVERIFY(qAbs(Box.ury - Box.lly - 148.5 * 72 / 25.4) < 0.5);
        }

        // A weighing without the company's name names no author.
        PreparedReport SemAutor = Relatorio(1);
        // With the author cleared, the /Author key must be left out, not written empty. The
        // /Subject check shows the Info dictionary itself is still written.
        SemAutor.Author.clear();
        const QString OutroArquivo = FDir.filePath(QStringLiteral("sem-autor.pdf"));
        ExportPdf(SemAutor, OutroArquivo);
        QPDF Outro;
        Outro.processFile(QFile::encodeName(OutroArquivo).constData());
        QVERIFY(!Outro.getTrailer().getKey("/Info").hasKey("/Author"));
        QVERIFY(Outro.getTrailer().getKey("/Info").hasKey("/Subject"));
    }

    void PdfFailureKeepsNoFileAndSaysWhy() {
        // The folder "sem-pasta" is never created inside FDir, so the export has to throw. QFAIL
        // is reached only if ExportPdf returns normally.
        const QString File = FDir.filePath(QStringLiteral("sem-pasta/ticket.pdf"));
        try {
            ExportPdf(Relatorio(1), File);
            QFAIL("exportou para uma pasta que não existe");
        } catch (const EVtmError& E) {
            QVERIFY2(E.Message().startsWith(QStringLiteral("Não foi possível exportar o PDF: ")),
                     qPrintable(E.Message()));
        }
        QVERIFY(!QFile::exists(File));
    }

    void XlsxWritesWeightsAsNumbersAndBreaksPages() {
        const QString File = FDir.filePath(QStringLiteral("ticket.xlsx"));
        ExportXlsx(Relatorio(2), File);
        ExportXlsx(Relatorio(2), Artefato(QStringLiteral("reportexport.xlsx")));

        QFile Written(File);
        QVERIFY(Written.open(QIODevice::ReadOnly));
        // An xlsx file is a zip package, and every zip starts with the local file header "PK\3\4".
        QVERIFY(Written.read(4) == QByteArray("PK\x03\x04", 4));
        const QByteArray Sheet = Membro(File, QStringLiteral("xl/worksheets/sheet1.xml"));
        const QString Strings = QString::fromUtf8(Membro(File, QStringLiteral("xl/sharedStrings.xml")));
        QVERIFY2(!Sheet.isEmpty(), "unzip -p falhou");

        // 30000 and -18000 come from the two pages' weights, 12.345 from "12,345 KG", and 42 from
        // the ticket number. Each must be a numeric cell, and no shared string may keep the "KG"
        // unit.
        QVERIFY(CelulaNumero(Sheet, QStringLiteral("30000")));
        QVERIFY(CelulaNumero(Sheet, QStringLiteral("-18000")));
        QVERIFY(CelulaNumero(Sheet, QStringLiteral("12.345")));
        QVERIFY(CelulaNumero(Sheet, QStringLiteral("42")));
        QVERIFY(!Strings.contains(QStringLiteral("KG")));
        // Weights keep the ticket's thousands in the sheet.
        QVERIFY(Membro(File, QStringLiteral("xl/styles.xml")).contains("#,##0 &quot;KG&quot;"));

        // Labels that are not numbers are stored as shared strings, so at least one cell must
        // carry t="s".
        QVERIFY(Strings.contains(QStringLiteral("<t>TICKET Nº:</t>")));
        QVERIFY(Strings.contains(QStringLiteral("<t>Obs.:</t>")));
        QVERIFY(Sheet.contains(" t=\"s\""));

        // Page 1 has three lines of text, so page 2 starts on the fourth row.
        QVERIFY(Sheet.contains("<rowBreaks"));
        QVERIFY(Sheet.contains("<brk id=\"3\""));
    }

    void XlsxKeepsCodesAsTextAndOnePageUnbroken() {
        PreparedReport Report = Relatorio(1);
        // Codes must stay text: stored as a number, "00123" would read back as 123.
        Report.Pages[0].append(Texto(QStringLiteral("00123"), {80, 0, 20, 6}));
        Report.Pages[0].append(Texto(QStringLiteral("123.456.789-01"), {80, 10, 30, 6}));
        Report.Pages[0].append(
            Texto(QStringLiteral("conferido"), {16, 20, 20, 6})); // a column inside "30.000 KG"
        const QString File = FDir.filePath(QStringLiteral("um.xlsx"));
        ExportXlsx(Report, File);

        const QByteArray Sheet = Membro(File, QStringLiteral("xl/worksheets/sheet1.xml"));
        const QString Strings = QString::fromUtf8(Membro(File, QStringLiteral("xl/sharedStrings.xml")));
        // The weight spans the column that starts under it, so it is not shown as "###".
        QVERIFY(CelulaNumero(Sheet, QStringLiteral("30000")));
        // The weight starts at x 0 and is 30 mm wide, so it covers the column that "conferido"
        // opens at x 16 mm; columns A and B of row 2 are therefore merged.
        QVERIFY(Sheet.contains("<mergeCell ref=\"A2:B2\"/>"));
        QVERIFY(Strings.contains(QStringLiteral("<t>00123</t>")));
        QVERIFY(Strings.contains(QStringLiteral("<t>123.456.789-01</t>")));
        // A report of one page gets no row breaks at all.
        QVERIFY(!Sheet.contains("<rowBreaks"));
    }

    void XlsxCellTakesAnyText_data() {
        QTest::addColumn<QString>("Escrito");
        QTest::addColumn<QString>("Lido");
        // Longo has 40,000 characters, more than the 32767 characters a spreadsheet cell holds.
        // Longer text is cut to 32766 characters plus "…", for 32767 in all, while text of exactly
        // 32767 characters is kept whole. A NUL character is dropped from the text.
        const QString Longo = QStringLiteral("0123456789").repeated(4000);
        QTest::newRow("NUL no nome") << QStringLiteral("CEREAIS") + QChar(u'\0') + QStringLiteral(" SÃO JOÃO")
                                     << QStringLiteral("CEREAIS SÃO JOÃO");
        QTest::newRow("40.000 caracteres") << Longo << Longo.left(32767 - 1) + QStringLiteral("…");
        QTest::newRow("no limite") << Longo.left(32767) << Longo.left(32767);
    }

    void XlsxCellTakesAnyText() {
        QFETCH(QString, Escrito);
        QFETCH(QString, Lido);
        PreparedReport Report = Relatorio(1);
        // Placed at x 80 mm on the first row, past every other text there, so the cell holds only
        // this text.
        Report.Pages[0].append(Texto(Escrito, {80, 0, 60, 6}));
        const QString File = FDir.filePath(QStringLiteral("texto.xlsx"));
        ExportXlsx(Report, File);
        const QString Strings = QString::fromUtf8(Membro(File, QStringLiteral("xl/sharedStrings.xml")));
        // Wrapping the text in `<t>` and `</t>` requires the whole text to appear as a single
        // string element.
        QVERIFY(Strings.contains(QStringLiteral("<t>%1</t>").arg(Lido)));
    }

    // Texts that share a cell are joined, a merge stops short of the next text on its row, and a
    // page without texts still takes a row before the next page's break.
    void SheetLayoutKeepsEveryTextInPlace() {
        // On page 1, ABC1D23 starts 0.1 mm from PLACA and shares its cell. PLACA's 60 mm width
        // would reach past Motorista at 40 mm, so its merge must stop short of that column. Page 2
        // holds only a line. Page 3 has one text.
        PreparedReport Report = Relatorio(1);
        Report.Pages = {{Texto(QStringLiteral("PLACA"), {0, 0, 60, 6}),
                         Texto(QStringLiteral("ABC1D23"), {0.1, 0.1, 20, 6}),
                         Texto(QStringLiteral("Motorista"), {40, 0, 20, 6})},
                        {Forma(ReportObject::Line, {0, 30, 190, 0})},
                        {Texto(QStringLiteral("42"), {40, 0, 20, 6})}};
        // LayOutSheet builds the grid without writing a file. PageBreaks {1, 2} puts page 2 at row
        // 1 and page 3 at row 2, even though page 2 has no text.
        const SheetLayout Layout = LayOutSheet(Report);
        QCOMPARE(Layout.RowHeights.size(), 3);
        QCOMPARE(Layout.PageBreaks, QList<int>({1, 2}));
        QCOMPARE(Layout.Cells.size(), 3);
        QCOMPARE(Layout.Cells[0].Text, QStringLiteral("PLACA\nABC1D23"));
        QVERIFY(Layout.Cells[0].Style.Wrap);
        QCOMPARE(Layout.Cells[0].LastColumn, 0);
        QCOMPARE(Layout.Cells[2].Row, 2);
    }

    void XlsxFailureSaysWhy() {
        try {
            // The missing folder makes the spreadsheet export throw, just as the PDF export does.
            ExportXlsx(Relatorio(1), FDir.filePath(QStringLiteral("sem-pasta/ticket.xlsx")));
            QFAIL("exportou para uma pasta que não existe");
        } catch (const EVtmError& E) {
            QVERIFY2(E.Message().startsWith(QStringLiteral("Não foi possível exportar a planilha: ")),
                     qPrintable(E.Message()));
        }
    }
};

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
