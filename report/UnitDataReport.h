#pragma once

#include "DbQuery.h"
#include "PreparedReport.h"
#include "UnitFormReport.h"

#include <QDateTime>

// The ticket module: reads one weighing from the grid view, prepares its ticket and shows it in
// the print preview, from which the operator prints it (two copies on one A4 sheet) or exports it.
class TDataReport {
public:
    TDataReport();

    DbQuery QryPrintPesagem;
    TFormReport FormReport;

    // Print options of the ticket.
    int Copies = 1;
    bool Join = false;
    // Report options of the last preparation.
    QDateTime Created;
    PreparedReport Prepared;

    // Prepares the ticket of the weighing and shows it in the preview until the operator closes it.
    bool PreparaPesagem(int FIdcPesagem);
    // The preparation alone (steps 1 to 5), for the preview and for tests.
    void Prepara(int FIdcPesagem);
};
