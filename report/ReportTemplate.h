#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// One object of a report band, placed in millimetres from the band's top left corner.
struct ReportObject {
    enum Kind { Text, Line, RoundRect, Rect };
    QString Name;
    Kind Type = Text;
    QRectF Mm;
    QString Content;      // text with [expressions]
    bool Literal = false; // Content prints as it stands, brackets too (the letterhead a site types)
    bool Small = false;   // the small font, else the large one
    bool Bold = false;
    bool Underline = false;
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignTop;
    bool Wrap = false;
    // Prints nothing when all its expressions print empty: a weight not taken yet, no lone " KG".
    bool BlankWhenEmpty = false;
    bool Visible = true;    // hidden objects are never drawn
    bool Output = true;     // false: never output at all
    bool TopLine = false;   // a thin line along the top edge (signature lines)
    double CurveMm = 0;     // corner radius of a rounded rectangle
    double LineWidthPx = 1; // outline width, in pixels at 96 dpi
    // A text drawn as a stamp: large along its object's rising diagonal, outlined in grey over what
    // lies under it, which still reads (a voided weighing's "CANCELADA").
    bool Stamp = false;
};

// A report template: the page, one data band printed once per row of its dataset, the fonts.
struct ReportTemplate {
    QString Name;
    QSizeF PageMm;
    double MarginMm = 0;
    QString DatasetName;
    QSizeF BandMm;
    QString FontFamily;
    int LargePx = 13; // pixels at 96 dpi
    int SmallPx = 9;
    int Copies = 1;
    QList<ReportObject> Objects;

    // Reads a template stored as JSON; "@letterhead" in a text stands for Letterhead, printed as it
    // stands.
    static ReportTemplate Load(const QString& JsonFile, const QString& Letterhead);
};
