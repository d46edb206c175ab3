#pragma once

#include "ReportTemplate.h"

// Holds the report templates: the weighing ticket Report083, whose band prints once per row of
// the dataset named "DBDataset01", and an empty A4 report that nothing uses yet.
class TFormReport {
public:
    // Letterhead: the lines the ticket prints at its top (CabecalhoTicket.h).
    explicit TFormReport(const QString& Letterhead);

    ReportTemplate Report083;
    ReportTemplate Report; // one empty A4 page, margins 10 mm
};
