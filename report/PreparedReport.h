#pragma once

#include "ReportTemplate.h"

class DbQuery;

// One object of a prepared page, its text filled from the row it was printed for.
struct PreparedObject {
    ReportObject Object;
    QString Text;
};

// A prepared report: one page per row of the dataset, each holding the band's objects that are
// output (hidden captions and never-output objects are left out).
struct PreparedReport {
    QString Name;
    QString Author;
    QString Subject; // what the exported file says it holds
    QString Description;
    QSizeF PageMm;
    double MarginMm = 0;
    QString FontFamily;
    int LargePx = 13;
    int SmallPx = 9;
    QList<QList<PreparedObject>> Pages;

    // Prepares Template once per row of Query (which the template names by its dataset name).
    static PreparedReport Prepare(const ReportTemplate& Template, DbQuery& Query);
};
