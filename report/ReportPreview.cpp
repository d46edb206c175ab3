/*
 * The preview dialog of a prepared report, which also prints and exports it. A QPrintPreviewWidget
 * asks Desenha to paint every page once; printing goes through Imprime with ReportRenderer::Print,
 * and export calls ExportPdf or ExportXlsx. Impresso and Exportado are emitted only after the work
 * returns, so a raised error or a cancelled dialog emits nothing.
 */
#include "ReportPreview.h"

#include "Protegido.h"
#include "ReportExport.h"
#include "ReportRenderer.h"
#include "uAux.h"

#include <functional>

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A portrait layout of exactly PageMm with no margins, since the renderer places everything from
// the paper's corner.
QPageLayout Layout(const QSizeF& PageMm) {
    return QPageLayout(QPageSize(PageMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
} // namespace

// FReport is kept as a reference, so the report must outlive the dialog.
TReportPreview::TReportPreview(const PreparedReport& Report, int Copies, bool Join, QWidget* Parent)
    : QDialog(Parent), FReport(Report), FCopies(Copies), FJoin(Join),
      FPreviewPrinter(std::make_unique<QPrinter>()) {
    setWindowTitle(QStringLiteral("Visualizar - %1").arg(Report.Name));
    resize(1000, 690); // within a 1024x768 screen less its taskbar, title bar included
    // Full-page mode puts the drawing origin at the paper's corner, matching the zero margins.
    FPreviewPrinter->setFullPage(true);
    FPreviewPrinter->setPageLayout(Layout(Report.PageMm));
    Preview = new QPrintPreviewWidget(FPreviewPrinter.get(), this);
    // The preview calls Desenha whenever it needs its pages drawn again.
    connect(Preview, &QPrintPreviewWidget::paintRequested, this, &TReportPreview::Desenha);

    auto* Barra = new QHBoxLayout;
    // Buttons are not auto-default, so Enter in the dialog does not press one; each action is
    // connected through Protegido.
    auto Botao = [&](const QString& Text, std::function<void()> Acao) {
        auto* Button = new QPushButton(Text, this);
        Button->setAutoDefault(false);
        connect(Button, &QPushButton::clicked, this, Protegido(std::move(Acao)));
        Barra->addWidget(Button);
        return Button;
    };
    Botao(QStringLiteral("Imprimir"), [this] { Imprimir(); });
    auto* Exportar = new QToolButton(this);
    Exportar->setText(QStringLiteral("Exportar"));
    Exportar->setPopupMode(QToolButton::InstantPopup);
    auto* Menu = new QMenu(Exportar);
    Menu->addAction(QStringLiteral("Arquivo PDF..."), this, Protegido(this, &TReportPreview::ExportarPdf));
    Menu->addAction(QStringLiteral("Planilha Excel..."), this,
                    Protegido(this, &TReportPreview::ExportarPlanilha));
    Exportar->setMenu(Menu);
    Barra->addWidget(Exportar);
    Botao(QStringLiteral("Zoom +"), [this] { Preview->zoomIn(); });
    Botao(QStringLiteral("Zoom -"), [this] { Preview->zoomOut(); });
    Botao(QStringLiteral("100 %"), [this] { Preview->setZoomFactor(1.0); });
    Botao(QStringLiteral("Configurar página"), [this] { ConfigurarPagina(); });
    // The preview numbers its pages from 1.
    Botao(QStringLiteral("|<"), [this] { Preview->setCurrentPage(1); });
    Botao(QStringLiteral("<"), [this] { Preview->setCurrentPage(Preview->currentPage() - 1); });
    Botao(QStringLiteral(">"), [this] { Preview->setCurrentPage(Preview->currentPage() + 1); });
    Botao(QStringLiteral(">|"), [this] { Preview->setCurrentPage(Preview->pageCount()); });
    Barra->addStretch(1);
    Botao(QStringLiteral("Fechar"), [this] { accept(); });

    auto* Principal = new QVBoxLayout(this);
    Principal->addLayout(Barra);
    Principal->addWidget(Preview, 1);
    Preview->setZoomFactor(1.0);
}

TReportPreview::~TReportPreview() = default;

// The preview always shows each page once and unjoined, whatever Copies and Join say.
void TReportPreview::Desenha(QPrinter* Printer) const {
    // The preview shows the report's own pages, one ticket each.
    QPainter Painter(Printer);
    const ReportRenderer Renderer(FReport);
    for (int Page = 0; Page < FReport.Pages.size(); ++Page) {
        if (Page > 0) Printer->newPage();
        Renderer.DrawPage(Painter, Page);
    }
}

void TReportPreview::Imprime(QPrinter& Printer) {
    // Copies are drawn by ReportRenderer::Print, so the printer itself is told to make only one.
    Printer.setCopyCount(1);
    Printer.setFullPage(true);
    Printer.setDocName(FReport.Name);
    Printer.setCreator(FReport.Author);
    // Joined pages go onto A4 sheets; without joining each page keeps its own size.
    Printer.setPageLayout(FJoin ? Layout({210, 297}) : Layout(FReport.PageMm));
    ReportRenderer(FReport).Print(Printer, FCopies, FJoin);
    // When printing to a file, the signal names the file rather than the printer.
    emit Impresso(Printer.outputFileName().isEmpty() ? Printer.printerName() : Printer.outputFileName(),
                  FCopies);
}

void TReportPreview::Imprimir() {
    QPrinter Printer(QPrinter::HighResolution);
    QPrintDialog Dialog(&Printer, this);
    // Page ranges are turned off because Print always prints every page.
    Dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (Dialog.exec() != QDialog::Accepted) return;
    // Some drivers reset the layout in their dialog: Imprime sets it again.
    Imprime(Printer);
}

// Page setup changes only the preview's printer; Imprime sets its own layout each time it prints.
void TReportPreview::ConfigurarPagina() {
    QPageSetupDialog Dialog(FPreviewPrinter.get(), this);
    if (Dialog.exec() == QDialog::Accepted) Preview->updatePreview();
}

void TReportPreview::ExportarPdf() {
    const QString File = QFileDialog::getSaveFileName(
        this, QStringLiteral("Exportar PDF"), FReport.Name + QStringLiteral(".pdf"),
        QStringLiteral("Arquivos PDF (*.pdf)"), nullptr, QFileDialog::DontConfirmOverwrite);
    // An empty name means the dialog was cancelled: nothing is written and no signal is emitted.
    if (!File.isEmpty()) ExportaPdf(File);
}

void TReportPreview::ExportaPdf(const QString& File) {
    // An EVtmError from the export leaves this method before the signal, so Exportado is emitted
    // only for a file fully written.
    ExportPdf(FReport, File);
    emit Exportado(QStringLiteral("PDF"), File);
}

void TReportPreview::ExportarPlanilha() {
    const QString File = QFileDialog::getSaveFileName(
        this, QStringLiteral("Exportar planilha"), FReport.Name + QStringLiteral(".xlsx"),
        QStringLiteral("Planilhas Excel (*.xlsx)"), nullptr, QFileDialog::DontConfirmOverwrite);
    // As with the PDF, cancelling writes nothing and emits nothing.
    if (!File.isEmpty()) ExportaPlanilha(File);
}

void TReportPreview::ExportaPlanilha(const QString& File) {
    ExportXlsx(FReport, File);
    emit Exportado(QStringLiteral("XLSX"), File);
}
