#pragma once

#include "PreparedReport.h"

#include <QDialog>

class QPrintPreviewWidget;
class QPrinter;

// The print preview of a prepared report: pages at 100 %, zoom, page navigation, page setup,
// printing and export to PDF or spreadsheet. The pages cannot be edited. Each print and export done
// is told by a signal once it is done (opening the preview, or giving a dialog up, tells nothing).
class TReportPreview : public QDialog {
    Q_OBJECT
public:
    TReportPreview(const PreparedReport& Report, int Copies, bool Join, QWidget* Parent = nullptr);
    ~TReportPreview() override;

    // Prints onto a printer already chosen: every page Copies times, two to an A4 sheet when
    // joining. The printer's own copy count stays 1, so printers that ignore it still give them all.
    void Imprime(QPrinter& Printer);
    // Writes the report to File as a PDF, or as a spreadsheet.
    void ExportaPdf(const QString& File);
    void ExportaPlanilha(const QString& File);

    QPrintPreviewWidget* Preview;

signals:
    // Printed on Impressora (its name, or the file it printed into), every page Copias times.
    void Impresso(const QString& Impressora, int Copias);
    // Written to Arquivo; Formato is "PDF" or "XLSX".
    void Exportado(const QString& Formato, const QString& Arquivo);

private:
    void Imprimir();
    void ExportarPdf();
    void ExportarPlanilha();
    void ConfigurarPagina();
    void Desenha(QPrinter* Printer) const;

    const PreparedReport& FReport;
    int FCopies;
    bool FJoin;
    std::unique_ptr<QPrinter> FPreviewPrinter;
};
