#pragma once

#include "PreparedReport.h"

class QPainter;

// Draws prepared pages with a painter on any device (screen, printer, PDF, image), measuring in
// millimetres; the device's resolution gives the scale. The one renderer for preview, printing
// and export.
class ReportRenderer {
public:
    explicit ReportRenderer(const PreparedReport& Report) : FReport(Report) {}

    // Draws one page with its top left corner at OriginMm on the device. A text too wide for its object
    // is drawn smaller, down to 6 pt, and cut to its object beyond that.
    void DrawPage(QPainter& Painter, int Page, QPointF OriginMm = {}) const;
    // Prints every page Copies times, two half-sheet pages joined on each A4 sheet when Join.
    void Print(class QPagedPaintDevice& Device, int Copies, bool Join) const;

private:
    const PreparedReport& FReport;
};
