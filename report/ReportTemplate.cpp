/*
 * Reads a ticket template from a JSON file into a ReportTemplate. It fills the page, the band, the
 * fonts and the copy count, then appends one ReportObject per entry of "objects", in file order. A
 * missing key takes the default given at its read: 13 and 9 px fonts, one copy, visible, output, a
 * 1 px line. A kind, size or alignment string that matches none of the known words falls back to a
 * text, the large font, left or top. Only a file that cannot be opened throws.
 */
#include "ReportTemplate.h"

#include "uAux.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

ReportTemplate ReportTemplate::Load(const QString& JsonFile, const QString& Letterhead) {
    QFile File(JsonFile);
    if (!File.open(QIODevice::ReadOnly))
        throw EVtmError(QStringLiteral("Modelo de relatório não encontrado: %1").arg(JsonFile));
    // Content that does not parse gives an empty object here, so the template loads with zero
    // sizes and no objects instead of failing.
    const QJsonObject Root = QJsonDocument::fromJson(File.readAll()).object();
    ReportTemplate Template;
    Template.Name = Root[QLatin1String("name")].toString();
    const QJsonObject Page = Root[QLatin1String("page")].toObject();
    Template.PageMm = {Page[QLatin1String("width")].toDouble(), Page[QLatin1String("height")].toDouble()};
    Template.MarginMm = Page[QLatin1String("margin")].toDouble();
    const QJsonObject Band = Root[QLatin1String("band")].toObject();
    Template.DatasetName = Band[QLatin1String("dataset")].toString();
    Template.BandMm = {Band[QLatin1String("width")].toDouble(), Band[QLatin1String("height")].toDouble()};
    const QJsonObject Fonts = Root[QLatin1String("fonts")].toObject();
    Template.FontFamily = Fonts[QLatin1String("family")].toString();
    Template.LargePx = Fonts[QLatin1String("large_px")].toInt(13);
    Template.SmallPx = Fonts[QLatin1String("small_px")].toInt(9);
    Template.Copies = Root[QLatin1String("copies")].toInt(1);
    for (const QJsonValue& Value : Root[QLatin1String("objects")].toArray()) {
        const QJsonObject Json = Value.toObject();
        ReportObject Object;
        Object.Name = Json[QLatin1String("name")].toString();
        const QString Kind = Json[QLatin1String("kind")].toString();
        // Anything other than "line", "roundrect" or "rect", a missing kind included, becomes a
        // text.
        Object.Type = Kind == QLatin1String("line")        ? ReportObject::Line
                      : Kind == QLatin1String("roundrect") ? ReportObject::RoundRect
                      : Kind == QLatin1String("rect")      ? ReportObject::Rect
                                                           : ReportObject::Text;
        Object.Mm = QRectF(Json[QLatin1String("left")].toDouble(), Json[QLatin1String("top")].toDouble(),
                           Json[QLatin1String("width")].toDouble(), Json[QLatin1String("height")].toDouble());
        Object.Content = Json[QLatin1String("content")].toString();
        // Only an exact "@letterhead" is replaced. Literal keeps brackets in a typed letterhead
        // from being read as expressions, and trimming drops blank lines around it.
        if (Object.Content == QLatin1String("@letterhead")) {
            Object.Content = Letterhead.trimmed();
            Object.Literal = true;
        }
        // Any size but "small", a missing one included, uses the large font.
        Object.Small = Json[QLatin1String("size")].toString() == QLatin1String("small");
        Object.Bold = Json[QLatin1String("bold")].toBool();
        Object.Underline = Json[QLatin1String("underline")].toBool();
        const QString H = Json[QLatin1String("halign")].toString(),
                      V = Json[QLatin1String("valign")].toString();
        // Each axis is chosen on its own and the two are or-ed, e.g. halign "right" with no valign
        // gives AlignRight | AlignTop.
        Object.Align = (H == QLatin1String("center")  ? Qt::AlignHCenter
                        : H == QLatin1String("right") ? Qt::AlignRight
                                                      : Qt::AlignLeft) |
                       (V == QLatin1String("center")   ? Qt::AlignVCenter
                        : V == QLatin1String("bottom") ? Qt::AlignBottom
                                                       : Qt::AlignTop);
        Object.Wrap = Json[QLatin1String("wrap")].toBool();
        Object.BlankWhenEmpty = Json[QLatin1String("blankwhenempty")].toBool();
        Object.Visible = Json[QLatin1String("visible")].toBool(true);
        Object.Output = Json[QLatin1String("output")].toBool(true);
        Object.TopLine = Json[QLatin1String("topline")].toBool();
        Object.CurveMm = Json[QLatin1String("curve")].toDouble();
        Object.LineWidthPx = Json[QLatin1String("linewidthpx")].toDouble(1);
        Template.Objects.append(Object);
    }
    return Template;
}
