#pragma once

#include "PreparedReport.h"

#include <QDialog>

class QPrintPreviewWidget;
class QPrinter;

// The print preview of a prepared report: pages at 100 %, zoom, page navigation, page setup,
// printing and export to PDF or spreadsheet. The pages cannot be edited.
class TReportPreview : public QDialog {
    Q_OBJECT
public:
    TReportPreview(const PreparedReport& Report, int Copies, bool Join, QWidget* Parent = nullptr);
    ~TReportPreview() override;

    // Prints onto a printer already chosen: every page Copies times, two to an A4 sheet when
    // joining. The printer's own copy count stays 1, so printers that ignore it still give them all.
    void Imprime(QPrinter& Printer) const;

    QPrintPreviewWidget* Preview;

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
