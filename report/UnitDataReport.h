#pragma once

#include "DbQuery.h"
#include "PreparedReport.h"
#include "UnitFormReport.h"

#include <QDateTime>
#include <QJsonObject>

class TDataLocal;

// The ticket module: reads one weighing from the grid view, prepares its ticket and shows it in
// the print preview, from which the operator prints it (two copies on one A4 sheet) or exports it.
// It reads through the database module Local, the letterhead in force too. Each print and export
// is recorded in the trail, and a ticket printed before shows its template's "2ª Via" caption
// counting the prints: "2ª Via" on the second, "3ª Via" on the third.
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
    // A print from it is recorded, and the ticket is prepared anew for the next one.
    bool PreparaPesagem(int FIdcPesagem);
    // The preparation alone, without the preview, for tests.
    void Prepara(int FIdcPesagem);

private:
    // How many times the weighing's ticket was printed, as the trail counts.
    int Impressoes(int FIdcPesagem);
    void Registra(int FIdcPesagem, bool Impressao, const QJsonObject& Depois);

    TDataLocal& FLocal;
    qint64 FNumero = 0; // the weighing's number, of the last preparation
};
