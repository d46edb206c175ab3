#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// Fills a report text: everything in [square brackets] is an expression, the rest prints as it
// stands. Expressions: a dataset field, DBDataset01."FIELD" (in angle brackets inside a larger
// expression; dataset names in any letter case), 'string literals', numbers, comparisons
// (> < = <> >= <=), IIF(condition, a, b) and ABS(a), a number without its sign (a field's printed as
// the field prints). An empty date-time compares as 0.
class ReportExpression {
public:
    // The value of a field of the dataset's current row, and its text as the report prints it.
    using FieldReader = std::function<QVariant(const QString& Dataset, const QString& Field)>;
    using Formatter =
        std::function<QString(const QString& Dataset, const QString& Field, const QVariant& Value)>;

    ReportExpression(FieldReader Reader, Formatter Format)
        : FReader(std::move(Reader)), FFormat(std::move(Format)) {}

    // Raises EVtmError for an expression it cannot read. BlankWhenEmpty: when every expression
    // prints empty, the fixed words print neither (a weight not taken yet leaves no lone " KG").
    QString Fill(const QString& Content, bool BlankWhenEmpty) const;

private:
    FieldReader FReader;
    Formatter FFormat;
};
