#pragma once

#include "DbQuery.h"
#include "PreparedReport.h"
#include "UnitFormReport.h"

#include <QDateTime>

class TDataLocal;

// The ticket module: reads one weighing from the grid view, prepares its ticket and shows it in
// the print preview, from which the operator prints it (two copies on one A4 sheet) or exports it.
// It reads through the database module Local, the letterhead in force too.
class TDataReport {
public:
    explicit TDataReport(TDataLocal& Local);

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
    // The preparation alone, without the preview, for tests.
    void Prepara(int FIdcPesagem);

private:
    TDataLocal& FLocal;
};
