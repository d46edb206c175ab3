/*
 * Loads the ticket template from resources with the letterhead, and sets up an empty A4 report.
 */
#include "UnitFormReport.h"

TFormReport::TFormReport(const QString& Letterhead)
    : Report083(ReportTemplate::Load(QStringLiteral(":/report/Report083.json"), Letterhead)) {
    Report.Name = QStringLiteral("Report");
    Report.PageMm = {210, 297};
    Report.MarginMm = 10;
}
