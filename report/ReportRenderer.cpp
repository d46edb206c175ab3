#include "ReportRenderer.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// A long name must not run over the ticket's frame: a text too wide for its object is drawn smaller,
// down to this size, and cut to the object beyond it.
constexpr double MinPointSize = 6;

// Makes the painter's font, as chosen for the object, smaller until Text fits Rect or MinPointSize is
// reached. Fitting is the width, and for a wrapped text also the height. A text that fits keeps its size.
void FitText(QPainter& Painter, const QRectF& Rect, int Flags, const QString& Text) {
    const bool Wrap = Flags & Qt::TextWordWrap;
    QFont Font = Painter.font();
    QRectF Bounds = Painter.boundingRect(Rect, Flags, Text);
    auto Fits = [&] { return Bounds.width() <= Rect.width() && (!Wrap || Bounds.height() <= Rect.height()); };
    while (!Fits() && Font.pointSizeF() > MinPointSize) {
        // A line's width goes with the size, so the ratio gives the next size to try; hinting, or a
        // wrapped text still too tall, takes smaller steps after it.
        const double Ratio = Bounds.width() > Rect.width() ? Rect.width() / Bounds.width() : 1;
        const double Size = Font.pointSizeF();
        Font.setPointSizeF(std::max(MinPointSize, std::min(Size * Ratio, Size - 0.25)));
        Painter.setFont(Font);
        Bounds = Painter.boundingRect(Rect, Flags, Text);
    }
}

// Text as a stamp across Rect: along its rising diagonal, filling most of it, a grey outline over a
// light tint. Measured in the device's pixels, whatever its resolution.
void DrawStamp(QPainter& Painter, const QRectF& Rect, const QString& Text, const QString& Family,
               double PxPerScreenPx) {
    QFont Font(Family);
    Font.setStyleHint(QFont::SansSerif);
    Font.setBold(true);
    Font.setPixelSize(200);
    QPainterPath Path;
    Path.addText(0, 0, Font, Text);
    const QRectF Bounds = Path.boundingRect();
    if (Bounds.isEmpty()) return;
    const double Scale = 0.7 * std::hypot(Rect.width(), Rect.height()) / Bounds.width();
    Painter.save();
    Painter.translate(Rect.center());
    Painter.rotate(-std::atan2(Rect.height(), Rect.width()) * 180 / M_PI);
    Painter.scale(Scale, Scale);
    Painter.translate(-Bounds.center());
    QPen Pen(QColor(0x60, 0x60, 0x60), 2 * PxPerScreenPx);
    Pen.setCosmetic(true);
    Painter.setPen(Pen);
    Painter.setBrush(QColor(0, 0, 0, 36));
    Painter.drawPath(Path);
    Painter.restore();
}

} // namespace

void ReportRenderer::DrawPage(QPainter& Painter, int Page, QPointF OriginMm) const {
    const double PxPerMm = Painter.device()->logicalDpiX() / 25.4;
    const double PxPerScreenPx = Painter.device()->logicalDpiX() / 96.0; // sizes given at 96 dpi
    const QPointF BandMm = OriginMm + QPointF(FReport.MarginMm, FReport.MarginMm);
    auto Device = [&](const QRectF& Mm) {
        return QRectF((BandMm.x() + Mm.x()) * PxPerMm, (BandMm.y() + Mm.y()) * PxPerMm, Mm.width() * PxPerMm,
                      Mm.height() * PxPerMm);
    };
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PreparedObject& Prepared : FReport.Pages.value(Page)) {
        const ReportObject& Object = Prepared.Object;
        const QRectF Rect = Device(Object.Mm);
        switch (Object.Type) {
        case ReportObject::Line:
            Painter.setPen(QPen(Qt::black, PxPerScreenPx));
            Painter.drawLine(Rect.topLeft(), Rect.topRight());
            break;
        case ReportObject::RoundRect: {
            Painter.setPen(QPen(Qt::black, Object.LineWidthPx * PxPerScreenPx));
            Painter.setBrush(Qt::NoBrush);
            const double Radius = Object.CurveMm * PxPerMm;
            Painter.drawRoundedRect(Rect, Radius, Radius);
            break;
        }
        case ReportObject::Rect:
            break;
        case ReportObject::Text: {
            if (Object.Stamp) {
                DrawStamp(Painter, Rect, Prepared.Text, FReport.FontFamily, PxPerScreenPx);
                break;
            }
            QFont Font(FReport.FontFamily);
            Font.setStyleHint(QFont::SansSerif);
            Font.setPointSizeF((Object.Small ? FReport.SmallPx : FReport.LargePx) * 72.0 / 96.0);
            Font.setBold(Object.Bold);
            Font.setUnderline(Object.Underline);
            Painter.setFont(Font);
            Painter.setPen(Qt::black);
            if (Object.TopLine) {
                Painter.setPen(QPen(Qt::black, PxPerScreenPx));
                Painter.drawLine(Rect.topLeft(), Rect.topRight());
            }
            // Line breaks written into a text (the letterhead's four lines) always break. Without
            // Qt::TextDontClip, Qt cuts what still does not fit to the object: nothing lands outside it.
            const int Flags = int(Object.Align) | (Object.Wrap ? Qt::TextWordWrap : 0);
            FitText(Painter, Rect, Flags, Prepared.Text);
            Painter.drawText(Rect, Flags, Prepared.Text);
            break;
        }
        }
    }
    Painter.restore();
}

void ReportRenderer::Print(QPagedPaintDevice& Device, int Copies, bool Join) const {
    QPainter Painter(&Device);
    bool First = true;
    int Slot = 0; // which half of the sheet, when joining
    for (int Page = 0; Page < FReport.Pages.size(); ++Page)
        for (int Copy = 0; Copy < Copies; ++Copy) {
            if (!First && (!Join || Slot == 0)) Device.newPage();
            First = false;
            DrawPage(Painter, Page, QPointF(0, Join ? Slot * FReport.PageMm.height() : 0));
            if (Join) Slot = 1 - Slot;
        }
}
