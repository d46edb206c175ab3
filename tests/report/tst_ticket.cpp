// The weighing ticket: texts filled from the view, options, where everything lands on the page,
// and the printed sheet with two tickets.
#include "BancoDeTeste.h"
#include "Configuracao.h"
#include "ReportExport.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "TopoTicket.h"
#include "UnitDataLocal.h"
#include "UnitDataReport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace {
const char* const Pesagens = R"SQL(
INSERT INTO PESAGEM (IDC_PESAGEM, DATAHORA, NUMERO, TIPO) VALUES (1, '2026-12-01 08:00:00.000', 42, 1);
INSERT INTO PESAGEM_EMPRESA (IDC_PESAGEM, NOME) VALUES (1, 'CEREAIS SÃO JOÃO');
INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (1, 'ABC1D23', 'GO');
INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME, CPF) VALUES (1, 'JOÃO DA SILVA', '123.456.789-01');
INSERT INTO PESAGEM_LOCAL (IDC_PESAGEM, NOME) VALUES (1, 'ARMAZÉM CENTRAL');
INSERT INTO PESAGEM_PESSOA (IDC_PESAGEM, NOME, CNPJCPF) VALUES (1, 'FAZENDA BOA VISTA', '98.765.432/0001-10');
INSERT INTO PESAGEM_PRODUTO (IDC_PESAGEM, NOME) VALUES (1, 'SOJA');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (1, 0, 30000, '2026-12-01 08:00:00.000');
INSERT INTO PESAGEM (IDC_PESAGEM, DATAHORA, NUMERO, TIPO) VALUES (2, '2026-12-02 10:00:00.000', 43, 1);
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (2, 0, 31000, '2026-12-02 10:00:00.000');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA, MENSAGEM, CONECTADO)
  VALUES (2, 1, 12000.5, '2026-12-02 11:15:30.000', 'Peso digitado', 0);
)SQL";

struct Ticket : BancoDeTeste {
    std::unique_ptr<TDataReport> Report;
    Ticket() {
        ExecOnFile(Folder.DatabasePath(), QString::fromUtf8(Pesagens));
        Report = std::make_unique<TDataReport>(*Local);
    }
    QString Texto(const char* Name) const {
        for (const PreparedObject& Object : Report->Prepared.Pages.value(0))
            if (Object.Object.Name == QLatin1String(Name)) return Object.Text;
        return QStringLiteral("<ausente>");
    }
};

// Darkness at a point, 0 white to 255 black: the darkest of the pixel and its two neighbours
// above and below, since a thin antialiased line may fall between two rows.
int Escuro(const QImage& Image, double XMm, double YMm, double PxPerMm) {
    const int X = int(XMm * PxPerMm), Y = int(YMm * PxPerMm);
    int Darkest = 0;
    for (int Row = qMax(0, Y - 1); Row <= qMin(Image.height() - 1, Y + 1); ++Row)
        Darkest = qMax(Darkest, 255 - qGray(Image.pixel(X, Row)));
    return Darkest;
}

// A white sheet of the given size in millimetres, at PxPerMm pixels per millimetre.
QImage FolhaBranca(double LarguraMm, double AlturaMm, double PxPerMm) {
    QImage Folha(int(LarguraMm * PxPerMm), int(AlturaMm * PxPerMm), QImage::Format_RGB32);
    Folha.setDotsPerMeterX(int(PxPerMm * 1000));
    Folha.setDotsPerMeterY(int(PxPerMm * 1000));
    Folha.fill(Qt::white);
    return Folha;
}

void SalvaArtefato(const QImage& Image, const QString& Nome) {
    QDir().mkpath(QStringLiteral(VTM_ARTIFACTS_DIR));
    Image.save(QStringLiteral(VTM_ARTIFACTS_DIR "/") + Nome);
}

// The smallest rectangle holding every pixel that is not white inside Within (empty when none).
QRect AreaComTinta(const QImage& Image, QRect Within = {}) {
    Within = Within.isNull() ? Image.rect() : Within & Image.rect();
    QRect Area;
    for (int Y = Within.top(); Y <= Within.bottom(); ++Y) {
        const QRgb* Line = reinterpret_cast<const QRgb*>(Image.constScanLine(Y)); // RGB32, as FolhaBranca
        for (int X = Within.left(); X <= Within.right(); ++X)
            if (Line[X] != qRgb(255, 255, 255)) Area |= QRect(X, Y, 1, 1);
    }
    return Area;
}

constexpr double PxPorMm = 10; // 254 dpi, so whole millimetres fall on whole pixels

// The first page of a prepared ticket on a white half sheet.
QImage Pagina(const PreparedReport& Report) {
    QImage Page = FolhaBranca(210, 148.5, PxPorMm);
    QPainter Painter(&Page);
    ReportRenderer(Report).DrawPage(Painter, 0);
    return Page;
}

// Where the letterhead prints on the page: TextEmpresa's 180 x 20 mm, 16 mm down, between the
// border's top and the first line across.
const QRect AreaCabecalho(150, 160, 1800, 200);

// A bold text alone on a white sheet, its object of SizeMm placed 10 mm from the corner, the large
// font LargePx high (13 on the ticket; 8 is 6 pt).
QImage TextoSozinho(const QString& Text, QSizeF SizeMm, bool Wrap, int LargePx = 13) {
    PreparedObject Prepared;
    Prepared.Object.Mm = QRectF(QPointF(10, 10), SizeMm);
    Prepared.Object.Bold = true;
    Prepared.Object.Wrap = Wrap;
    Prepared.Text = Text;
    PreparedReport Report;
    Report.FontFamily = QStringLiteral("Arial");
    Report.LargePx = LargePx;
    Report.Pages = {{Prepared}};
    QImage Sheet = FolhaBranca(SizeMm.width() + 20, SizeMm.height() + 20, PxPorMm);
    QPainter Painter(&Sheet);
    ReportRenderer(Report).DrawPage(Painter, 0);
    return Sheet;
}
} // namespace

class TestTicket : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void TextsOfAnEntryOnlyWeighing() {
        Ticket T;
        T.Report->Prepara(1);
        QCOMPARE(T.Report->Prepared.Pages.size(), 1);
        QCOMPARE(T.Texto("TextPsgEntrada"), QStringLiteral("ENTRADA: 01/12/2026 08:00:00 - Oper.: "));
        QCOMPARE(T.Texto("TextPsgSaida"), QStringLiteral("SAÍDA: ___/___/______ - Oper.: "));
        QCOMPARE(T.Texto("TextPsgNumero"), QStringLiteral("42"));
        QCOMPARE(T.Texto("TextVeicPlaca"), QStringLiteral("ABC1D23 - GO"));
        QCOMPARE(T.Texto("TextMotorista"), QStringLiteral("JOÃO DA SILVA - 123.456.789-01"));
        QCOMPARE(T.Texto("TextPessoa"), QStringLiteral("FAZENDA BOA VISTA - 98.765.432/0001-10"));
        QCOMPARE(T.Texto("TextLocal"), QStringLiteral("ARMAZÉM CENTRAL"));
        QCOMPARE(T.Texto("TextProduto"), QStringLiteral("SOJA"));
        QCOMPARE(T.Texto("TextPesoInicial"), QStringLiteral("30.000 KG"));
        QCOMPARE(T.Texto("TextPesoFinal"), QString()); // not taken yet: no lone " KG"
        QCOMPARE(T.Texto("TextPesoLiquido"), QString());
        QCOMPARE(T.Texto("TextTipoOperacao"), QString());
        QCOMPARE(T.Texto("TextPesoInicialDigitado"), QString());
        QCOMPARE(T.Texto("TextLote"), QString());
        QCOMPARE(T.Texto("TextObservacoes"), QStringLiteral("Obs.:"));
        QCOMPARE(T.Texto("TextEmpresa").count(QLatin1Char('\n')), 3);
        // Hidden captions and the never-output rectangle are not on the page.
        for (const char* Name : {"CaptTicket", "Capt2Via", "Rect01"})
            QCOMPARE(T.Texto(Name), QStringLiteral("<ausente>"));
        // Options: name with nine digits, author from the company snapshot, two copies joined.
        QCOMPARE(T.Report->Prepared.Name, QStringLiteral("Ticket000000042"));
        QCOMPARE(T.Report->Prepared.Author, QStringLiteral("CEREAIS SÃO JOÃO"));
        QCOMPARE(T.Report->Copies, 2);
        QVERIFY(T.Report->Join);
        QVERIFY(T.Report->Prepared.Description.isEmpty());
    }

    void CompleteWeighingAndMissingKey() {
        Ticket T;
        T.Report->Prepara(2);
        QCOMPARE(T.Texto("TextPsgSaida"), QStringLiteral("SAÍDA: 02/12/2026 11:15:30 - Oper.: "));
        QCOMPARE(T.Texto("TextPesoFinal"), QStringLiteral("12.000,5 KG"));
        QCOMPARE(T.Texto("TextPesoLiquido"), QStringLiteral("18.999,5 KG"));
        QCOMPARE(T.Texto("TextTipoOperacao"), QStringLiteral("Operação: Recebimento"));
        // The exit weight was typed by hand: the ticket says so beside it.
        QCOMPARE(T.Texto("TextPesoInicialDigitado"), QString());
        QCOMPARE(T.Texto("TextPesoFinalDigitado"), QStringLiteral("PESO DIGITADO"));
        QCOMPARE(T.Report->Prepared.Author, QString()); // no company name in the snapshot
        // Prepared anew: a second call never adds to the first.
        T.Report->Prepara(2);
        QCOMPARE(T.Report->Prepared.Pages.size(), 1);
        T.Report->Prepara(999);
        QCOMPARE(T.Report->Prepared.Pages.size(), 0);
    }

    // The net weight is the load carried, whichever way it went; the operation says which way, and
    // nothing when there is no way to tell. The stored net weight keeps its sign.
    void OperationAndNetWeight_data() {
        QTest::addColumn<int>("Tipo");
        QTest::addColumn<QVariantList>("Pesos"); // entry, then exit
        QTest::addColumn<QString>("Liquido");
        QTest::addColumn<QString>("Operacao");
        QTest::addColumn<QString>("Guardado");
        QTest::newRow("entry heavier: unloading")
            << 1 << QVariantList{31000, 13000} << QStringLiteral("18.000 KG")
            << QStringLiteral("Operação: Recebimento") << QStringLiteral("-18000");
        QTest::newRow("exit heavier: loading")
            << 1 << QVariantList{13000, 31000.5} << QStringLiteral("18.000,5 KG")
            << QStringLiteral("Operação: Expedição") << QStringLiteral("18000.5");
        QTest::newRow("still open") << 1 << QVariantList{31000} << QString() << QString()
                                    << QStringLiteral("NULL");
        QTest::newRow("single weighing")
            << 0 << QVariantList{31000} << QString() << QString() << QStringLiteral("NULL");
        QTest::newRow("single weighing with two readings")
            << 0 << QVariantList{31000, 13000} << QStringLiteral("18.000 KG") << QString()
            << QStringLiteral("-18000");
        QTest::newRow("nets 0") << 1 << QVariantList{20000, 20000} << QStringLiteral("0 KG") << QString()
                                << QStringLiteral("0");
    }
    void OperationAndNetWeight() {
        QFETCH(int, Tipo);
        QFETCH(QVariantList, Pesos);
        QFETCH(QString, Liquido);
        QFETCH(QString, Operacao);
        QFETCH(QString, Guardado);
        Ticket T;
        // A single weighing with two readings comes from a file written before the file refused a
        // second reading on it; the ticket still reads it.
        QString Sql =
            Tipo == 0 && Pesos.size() > 1 ? QStringLiteral("DROP TRIGGER TR_PESAGLEITURA_BI;") : QString();
        Sql +=
            QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO) VALUES (9, 50, %1);").arg(Tipo);
        for (int Leitura = 0; Leitura < Pesos.size(); ++Leitura)
            Sql += QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA)"
                                  " VALUES (9, %1, %2, '2026-12-05 0%1:00:00.000');")
                       .arg(Leitura)
                       .arg(Pesos[Leitura].toDouble());
        ExecOnFile(T.Folder.DatabasePath(), Sql);
        T.Report->Prepara(9);
        QCOMPARE(T.Texto("TextPesoLiquido"), Liquido);
        QCOMPARE(T.Texto("TextTipoOperacao"), Operacao);
        QCOMPARE(
            ValueFromFile(T.Folder.DatabasePath(),
                          QStringLiteral("SELECT quote(PESO_LIQUIDO) FROM PESAGEM WHERE IDC_PESAGEM = 9")),
            Guardado);
        if (QByteArray(QTest::currentDataTag()).startsWith("entry heavier"))
            SalvaArtefato(Pagina(T.Report->Prepared), QStringLiteral("ticket_recebimento.png"));
    }

    // Weights read in thousands, as the locale writes them, with their decimals; a weight not taken
    // yet prints nothing, not a lone " KG".
    void WeightTexts_data() {
        QTest::addColumn<QVariant>("Peso"); // the entry reading; none when invalid
        QTest::addColumn<QString>("Texto");
        QTest::newRow("thousands") << QVariant(32000) << QStringLiteral("32.000 KG");
        QTest::newRow("decimals") << QVariant(18000.5) << QStringLiteral("18.000,5 KG");
        QTest::newRow("millions") << QVariant(1234567.25) << QStringLiteral("1.234.567,25 KG");
        QTest::newRow("under a thousand") << QVariant(950) << QStringLiteral("950 KG");
        QTest::newRow("not taken") << QVariant() << QString();
    }
    void WeightTexts() {
        QFETCH(QVariant, Peso);
        QFETCH(QString, Texto);
        Ticket T;
        QString Sql = QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO) VALUES (9, 1234, 1);");
        if (Peso.isValid())
            Sql += QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA)"
                                  " VALUES (9, 0, %1, '2026-12-05 08:00:00.000');")
                       .arg(Peso.toDouble(), 0, 'f', 2);
        ExecOnFile(T.Folder.DatabasePath(), Sql);
        T.Report->Prepara(9);
        QCOMPARE(T.Texto("TextPesoInicial"), Texto);
        QCOMPARE(T.Texto("TextPsgNumero"), QStringLiteral("1234")); // a number, not a quantity
    }

    // The captions as they read, each weight a space clear of its caption, and the lines across the
    // band ending where the border does, on the page too.
    void CaptionsAndLines() {
        Ticket T;
        T.Report->Prepara(2);
        QCOMPARE(T.Texto("CaptLocal"), QStringLiteral("Destino/Procedência:"));
        const ReportTemplate& Modelo = T.Report->FormReport.Report083;
        auto Objeto = [&](const QString& Nome) {
            for (const ReportObject& Object : Modelo.Objects)
                if (Object.Name == Nome) return Object;
            return ReportObject();
        };
        for (const char* Peso : {"Inicial", "Final", "Liquido"}) {
            const ReportObject Legenda = Objeto(QStringLiteral("CaptPeso") + QLatin1String(Peso));
            const ReportObject Valor = Objeto(QStringLiteral("TextPeso") + QLatin1String(Peso));
            QVERIFY2(Legenda.Align & Qt::AlignRight, Peso);
            QVERIFY2(Valor.Mm.left() - Legenda.Mm.right() >= 1, Peso);
        }
        const QRectF Borda = Objeto(QStringLiteral("BordaPesagem")).Mm;
        const QImage Page = Pagina(T.Report->Prepared);
        int Linhas = 0;
        for (const ReportObject& Object : Modelo.Objects) {
            if (Object.Type != ReportObject::Line) continue;
            ++Linhas;
            QCOMPARE(Object.Mm.left(), Borda.left());
            QCOMPARE(Object.Mm.right(), Borda.right());
            // The page's margin is 5 mm; half a millimetre past the border on either side is blank.
            const double Y = 5 + Object.Mm.top();
            QVERIFY2(Escuro(Page, 100, Y, PxPorMm) > 100, qPrintable(Object.Name));
            QVERIFY2(Escuro(Page, 5 + Borda.right() + 0.5, Y, PxPorMm) < 30, qPrintable(Object.Name));
            QVERIFY2(Escuro(Page, 5 + Borda.left() - 0.5, Y, PxPorMm) < 30, qPrintable(Object.Name));
        }
        QCOMPARE(Linhas, 3);
    }

    void ObjectsWhereTheTemplatePutsThem() {
        Ticket T;
        T.Report->Prepara(1);
        constexpr double PxPerMm = 10; // 254 dpi
        QImage Page = FolhaBranca(210, 148.5, PxPerMm);
        {
            QPainter Painter(&Page);
            ReportRenderer(T.Report->Prepared).DrawPage(Painter, 0);
        }
        SalvaArtefato(Page, QStringLiteral("ticket_pagina.png"));
        // The rounded border's left side (band 0.5 mm + margin 5 mm) half-way down it.
        QVERIFY(Escuro(Page, 5.5, 5 + 60, PxPerMm) > 100);
        QVERIFY(Escuro(Page, 8, 5 + 60, PxPerMm) < 30);
        // The three horizontal lines at 32, 40 and 77 mm of the band.
        for (double Y : {32.0, 40.0, 77.0}) {
            QVERIFY2(Escuro(Page, 100, 5 + Y, PxPerMm) > 100, qPrintable(QString::number(Y)));
            QVERIFY(Escuro(Page, 100, 5 + Y + 1.5, PxPerMm) < 30 || Y == 40.0);
        }
        // "TICKET Nº:" inside its box (10, 42, 30 x 5 mm), nothing just left of it.
        auto Tinta = [&](double X0, double Y0, double X1, double Y1) {
            int Count = 0;
            for (int Y = int(Y0 * PxPerMm); Y < int(Y1 * PxPerMm); ++Y)
                for (int X = int(X0 * PxPerMm); X < int(X1 * PxPerMm); ++X)
                    Count += qGray(Page.pixel(X, Y)) < 128;
            return Count;
        };
        QVERIFY(Tinta(15, 47, 45, 52) > 50);
        QVERIFY(Tinta(6, 47, 14.5, 52) == 0);
        // The hidden "2ª Via" would stand at 170..190 mm, 11 mm: the letterhead does not reach it.
        QCOMPARE(Tinta(180, 16, 195, 21), 0);
    }

    void LongSupplierStaysInsideTheBorder() {
        Ticket T;
        ExecOnFile(T.Folder.DatabasePath(), QStringLiteral(R"SQL(
INSERT INTO PESAGEM (IDC_PESAGEM, DATAHORA, NUMERO, TIPO) VALUES (3, '2026-12-03 09:00:00.000', 44, 1);
INSERT INTO PESAGEM_PESSOA (IDC_PESAGEM, NOME, CNPJCPF) VALUES (3,
  'COOPERATIVA AGROINDUSTRIAL DOS PRODUTORES RURAIS DO VALE DO RIO VERDE LTDA', '12.345.678/0001-90');
)SQL"));
        T.Report->Prepara(3);
        QImage Page = FolhaBranca(210, 148.5, PxPorMm);
        {
            QPainter Painter(&Page);
            ReportRenderer(T.Report->Prepared).DrawPage(Painter, 0);
        }
        SalvaArtefato(Page, QStringLiteral("ticket_fornecedor_longo.png"));
        // TextPessoa stands at 140..205 x 57..62 mm on the page, the border's right side at 204.5 mm.
        auto Tinta = [&](double X, double Y, double Largura, double Altura) {
            return !AreaComTinta(Page, QRect(int(X * PxPorMm), int(Y * PxPorMm), int(Largura * PxPorMm),
                                             int(Altura * PxPorMm)))
                        .isEmpty();
        };
        QVERIFY(Tinta(140, 57, 65, 5));
        // Nothing right of the border, the lines that cross the band included.
        QVERIFY2(!Tinta(205, 30, 5, 60), "texto além da borda");
    }

    // A text drawn alone compared with the same text in a roomy object, at its own size and at 6 pt.
    void TextsFitTheirObjects_data() {
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<QSizeF>("Tamanho");
        QTest::addColumn<bool>("Quebra");
        QTest::addColumn<QString>("Esperado");
        const QString Longo =
            QStringLiteral("COOPERATIVA AGROINDUSTRIAL DOS PRODUTORES RURAIS DO VALE DO RIO "
                           "VERDE LTDA - 12.345.678/0001-90");
        QTest::newRow("cabe") << QStringLiteral("FAZENDA BOA VISTA - 123.456.789-01") << QSizeF(65, 5)
                              << false << QStringLiteral("igual");
        QTest::newRow("reduzido") << QStringLiteral("FAZENDA BOA VISTA - 98.765.432/0001-10") << QSizeF(65, 5)
                                  << false << QStringLiteral("menor");
        QTest::newRow("cortado em 6 pt") << Longo << QSizeF(65, 5) << false << QStringLiteral("6 pt");
        QTest::newRow("linhas do cabeçalho")
            << QStringLiteral("BALANÇA MODELO LTDA\nRODOVIA BR-000, KM 0, ZONA RURAL - GO\n(00) 0000-0000")
            << QSizeF(60, 20) << false << QStringLiteral("menor");
        QTest::newRow("quebrado e cabe") << QStringLiteral("Obs.: carga conferida na portaria pelo operador")
                                         << QSizeF(60, 10) << true << QStringLiteral("igual");
        QTest::newRow("quebrado e cortado em 6 pt") << QStringLiteral("Obs.: ") + Longo.repeated(3)
                                                    << QSizeF(60, 10) << true << QStringLiteral("6 pt");
    }

    void TextsFitTheirObjects() {
        QFETCH(QString, Texto);
        QFETCH(QSizeF, Tamanho);
        QFETCH(bool, Quebra);
        QFETCH(QString, Esperado);
        const QImage Desenho = TextoSozinho(Texto, Tamanho, Quebra);
        SalvaArtefato(Desenho,
                      QStringLiteral("texto_%1.png").arg(QTest::currentDataTag()).replace(u' ', u'_'));
        // Roomy: four times as wide (the same width when wrapping, so the lines break alike), four as tall.
        const QSizeF Folgado(Quebra ? Tamanho.width() : 4 * Tamanho.width(), 4 * Tamanho.height());
        const QRect Sheet = Desenho.rect();
        const QImage Normal = TextoSozinho(Texto, Folgado, Quebra).copy(Sheet);
        const QImage Minimo = TextoSozinho(Texto, Folgado, Quebra, 8).copy(Sheet);
        const QRect Objeto(100, 100, int(Tamanho.width() * PxPorMm), int(Tamanho.height() * PxPorMm));

        const QRect Tinta = AreaComTinta(Desenho);
        QVERIFY(!Tinta.isEmpty());
        QVERIFY2(Objeto.contains(Tinta), "desenhado fora do objeto");
        if (Esperado == u"igual") {
            QVERIFY(Desenho == Normal);
        } else if (Esperado == u"menor") { // the whole text, smaller, above 6 pt
            QVERIFY(Tinta.height() < AreaComTinta(Normal).height());
            QVERIFY(Tinta.height() > AreaComTinta(Minimo).height());
        } else { // at 6 pt, cut at the object's edge
            QImage Cortado = FolhaBranca(Sheet.width() / PxPorMm, Sheet.height() / PxPorMm, PxPorMm);
            QPainter(&Cortado).drawImage(Objeto, Minimo, Objeto);
            QVERIFY(Desenho == Cortado);
        }
    }

    void PrintedSheetHoldsTwoTickets() {
        Ticket T;
        T.Report->Prepara(1);
        TReportPreview Preview(T.Report->Prepared, T.Report->Copies, T.Report->Join);
        QDir().mkpath(QStringLiteral(VTM_ARTIFACTS_DIR));
        const QString Arquivo = QStringLiteral(VTM_ARTIFACTS_DIR "/ticket_impresso.pdf");
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Arquivo);
        Printer.setCopyCount(5); // the printer's own count is not relied on
        Preview.Imprime(Printer);
        QCOMPARE(Printer.copyCount(), 1);
        QFile File(Arquivo);
        QVERIFY(File.open(QIODevice::ReadOnly));
        const QByteArray Pdf = File.readAll();
        QCOMPARE(Pdf.count("/Type /Page\n") + Pdf.count("/Type /Page\r") + Pdf.count("/Type /Page "), 1);
        QVERIFY(Pdf.contains("/MediaBox [0 0 595"));

        // The same sheet as an image, for review: the ticket on the top half and again below.
        constexpr double PxPerMm = 5; // 127 dpi
        QImage Sheet = FolhaBranca(210, 297, PxPerMm);
        {
            QPainter Painter(&Sheet);
            ReportRenderer Renderer(T.Report->Prepared);
            Renderer.DrawPage(Painter, 0, {0, 0});
            Renderer.DrawPage(Painter, 0, {0, 148.5});
        }
        SalvaArtefato(Sheet, QStringLiteral("ticket_folha_a4.png"));
        QVERIFY(Escuro(Sheet, 100, 5 + 32, PxPerMm) > 100);
        QVERIFY(Escuro(Sheet, 100, 148.5 + 5 + 32, PxPerMm) > 100);
    }

    // The stored letterhead is printed as it was typed, brackets too; an empty one leaves its place
    // blank; the rest of the ticket stays as it was.
    void StoredLetterheadPrints() {
        Ticket T;
        T.Report->Prepara(1);
        const QImage Exemplo = Pagina(T.Report->Prepared);
        QVERIFY(!AreaComTinta(Exemplo, AreaCabecalho).isEmpty());
        const QString Cabecalho = QStringLiteral("CEREAIS SÃO JOÃO [MATRIZ]\nRODOVIA GO-060, KM 12");
        TConfiguracao Config(T.Local->Conexao);
        Config.Grava({{ChaveConfig::TicketCabecalho, Cabecalho}});
        T.Report = std::make_unique<TDataReport>(*T.Local);
        T.Report->Prepara(1);
        QCOMPARE(T.Texto("TextEmpresa"), Cabecalho);
        const QImage Armazenado = Pagina(T.Report->Prepared);
        SalvaArtefato(Armazenado, QStringLiteral("ticket_cabecalho.png"));
        QVERIFY(!AreaComTinta(Armazenado, AreaCabecalho).isEmpty());
        QVERIFY(Armazenado.copy(AreaCabecalho) != Exemplo.copy(AreaCabecalho));
        const QRect AbaixoDoCabecalho(0, 365, Exemplo.width(), Exemplo.height() - 365);
        QVERIFY(Armazenado.copy(AbaixoDoCabecalho) == Exemplo.copy(AbaixoDoCabecalho));

        Config.Grava({{ChaveConfig::TicketCabecalho, QString()}});
        T.Report = std::make_unique<TDataReport>(*T.Local);
        T.Report->Prepara(1);
        QVERIFY(AreaComTinta(Pagina(T.Report->Prepared), AreaCabecalho).isEmpty());
    }

    // The top the letterhead's editor shows is the newest weighing's ticket as it prints; without
    // weighings it is drawn all the same.
    void TopOfTheTicketAsItPrints() {
        Ticket T;
        const QString Cabecalho = QStringLiteral("ARMAZÉNS GERAIS\nFONE (62) 3333-4444");
        const QImage Topo = TTopoTicket(T.Local->Conexao).Desenha(Cabecalho, PxPorMm);
        TConfiguracao(T.Local->Conexao).Grava({{ChaveConfig::TicketCabecalho, Cabecalho}});
        T.Report = std::make_unique<TDataReport>(*T.Local);
        T.Report->Prepara(2);
        const QImage Page = Pagina(T.Report->Prepared);
        QCOMPARE(Topo.size(), QSize(2040, 400));
        QVERIFY(Topo == Page.copy(QRect(30, 130, 2040, 400)));

        BancoDeTeste Vazio;
        const QImage SemPesagem = TTopoTicket(Vazio.Local->Conexao).Desenha(Cabecalho, PxPorMm);
        QVERIFY(!AreaComTinta(SemPesagem, AreaCabecalho.translated(-30, -130)).isEmpty());
        QVERIFY(Vazio.Record.Messages.isEmpty());
    }

    // The exported files say who issued them, what they hold and which program wrote them.
    void ExportsOfAFullWeighing() {
        Ticket T;
        ExecOnFile(
            T.Folder.DatabasePath(),
            QStringLiteral("INSERT INTO PESAGEM_EMPRESA (IDC_PESAGEM, NOME) VALUES (2, 'CEREAIS SÃO JOÃO');"
                           "INSERT INTO PESAGEM_PESSOA (IDC_PESAGEM, NOME, CNPJCPF)"
                           " VALUES (2, 'NOVA LTDA', '12.ABC.345/01DE-35');"));
        T.Report->Prepara(2);
        QCOMPARE(T.Texto("TextPessoa"), QStringLiteral("NOVA LTDA - 12.ABC.345/01DE-35"));
        QCOMPARE(T.Report->Prepared.Subject, QStringLiteral("Ticket de pesagem 000000043"));
        QDir().mkpath(QStringLiteral(VTM_ARTIFACTS_DIR));
        const QString Pdf = QStringLiteral(VTM_ARTIFACTS_DIR "/Ticket000000043.pdf");
        const QString Planilha = QStringLiteral(VTM_ARTIFACTS_DIR "/Ticket000000043.xlsx");
        ExportPdf(T.Report->Prepared, Pdf);
        ExportXlsx(T.Report->Prepared, Planilha);
        QFile File(Pdf);
        QVERIFY(File.open(QIODevice::ReadOnly));
        QVERIFY(File.read(8).startsWith("%PDF-1.7"));
        QVERIFY(QFileInfo(Planilha).size() > 1000);
        QPDF Lido;
        Lido.processFile(QFile::encodeName(Pdf).constData());
        QPDFObjectHandle Info = Lido.getTrailer().getKey("/Info");
        auto Chave = [&](const char* Nome) {
            return QString::fromStdString(Info.getKey(Nome).getUTF8Value());
        };
        QCOMPARE(Chave("/Author"), QStringLiteral("CEREAIS SÃO JOÃO"));
        QCOMPARE(Chave("/Subject"), QStringLiteral("Ticket de pesagem 000000043"));
        QCOMPARE(Chave("/Title"), QStringLiteral("Ticket000000043"));
        const QRegularExpression Programa(QStringLiteral("^VortimBalanca \\d+\\.\\d+"));
        QVERIFY2(Programa.match(Chave("/Creator")).hasMatch(), qPrintable(Chave("/Creator")));
        QCOMPARE(Chave("/Producer"), Chave("/Creator"));
    }
};

QTEST_MAIN(TestTicket)
#include "tst_ticket.moc"
