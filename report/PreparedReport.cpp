/*
 * Turns a report template and an open query into filled pages. Each row of the query yields one
 * page holding the template's output, visible objects, with text objects filled through a
 * ReportExpression that reads fields from the query's current row.
 */
#include "PreparedReport.h"

#include "DbQuery.h"
#include "ReportExpression.h"
#include "uAux.h"

PreparedReport PreparedReport::Prepare(const ReportTemplate& Template, DbQuery& Query) {
    PreparedReport Report;
    Report.PageMm = Template.PageMm;
    Report.MarginMm = Template.MarginMm;
    Report.FontFamily = Template.FontFamily;
    Report.LargePx = Template.LargePx;
    Report.SmallPx = Template.SmallPx;
    // A field naming any dataset other than the template's, compared without letter case, raises
    // EVtmError instead of reading from the query.
    auto CheckDataset = [&](const QString& Dataset) {
        if (Dataset.compare(Template.DatasetName, Qt::CaseInsensitive) != 0)
            throw EVtmError(QStringLiteral("Conjunto de dados desconhecido no relatório: %1").arg(Dataset));
    };
    const ReportExpression Expression(
        [&](const QString& Dataset, const QString& Field) {
            CheckDataset(Dataset);
            return Query.FieldByName(Field).AsVariant();
        },
        [&](const QString&, const QString& Field, const QVariant& Value) {
            // Weights and other decimals read in thousands on paper: 32.000 KG.
            const FieldKind Kind = Query.FieldByName(Field).Kind();
            const bool Decimal =
                Kind == FieldKind::Decimal || Kind == FieldKind::Float || Value.typeId() == QMetaType::Double;
            return Decimal && !Value.isNull() ? FormatDecimal(Value.toDouble(), true)
                                              : FormatValueAsText(Value, Kind);
        });
    // An inactive query gives a report with page settings but no pages.
    if (!Query.Active()) return Report;
    for (Query.First(); !Query.Eof(); Query.Next()) {
        QList<PreparedObject> Page;
        for (const ReportObject& Object : Template.Objects) {
            if (!Object.Output || !Object.Visible) continue;
            QString Text;
            // Only text objects get text; lines and frames are kept with an empty one, and literal
            // texts are copied without evaluating their brackets.
            if (Object.Type == ReportObject::Text)
                Text =
                    Object.Literal ? Object.Content : Expression.Fill(Object.Content, Object.BlankWhenEmpty);
            Page.append({Object, Text});
        }
        Report.Pages.append(Page);
    }
    // Rewinds the query so it is left on its first row again.
    Query.First();
    return Report;
}
