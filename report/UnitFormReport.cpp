#include "UnitFormReport.h"

#include <QFile>

TFormReport::TFormReport()
    : Report083(ReportTemplate::Load(QStringLiteral(":/report/Report083.json"), Letterhead())) {
    Report.Name = QStringLiteral("Report");
    Report.PageMm = {210, 297};
    Report.MarginMm = 10;
}

// The four lines of the operating firm, edited for the site before the program is built.
QString TFormReport::Letterhead() {
    QFile File(QStringLiteral(":/report/letterhead.txt"));
    if (!File.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(File.readAll());
}
