#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Field kinds the program works with, taken from a column's declared type.
enum class FieldKind { Unknown, Integer, SmallInt, String, Decimal, Float, DateTime };

struct FieldDef {
    QString Name;
    FieldKind Kind = FieldKind::Unknown;
    int Size = 0;          // characters of a sized text
    int Precision = 0;     // digits of a decimal
    int Scale = 0;         // decimal places of a decimal
    QString DisplayFormat; // "000000000": at least that many digits, zero-filled
    bool Required = false; // a record is not posted while this field is empty
};

// "varchar(64)" -> String of 64; "Decimal(18,4)" -> Decimal 18/4; "timestamp" -> DateTime...
FieldDef FieldDefFromDeclaredType(const QString& Name, const char* DeclaredType);

// Values live in memory as: null QVariant, qint64, double, QString or QDateTime; decimals are
// kept to four places.
double RoundToFourPlaces(double Value);
QVariant NormalizeValue(const QVariant& Value, FieldKind Kind);
// A number without its sign, of the same type; null and other values as they are.
QVariant AbsoluteValue(const QVariant& Value);

// The text a value shows as: empty for null; date and long time (date alone at midnight);
// decimals with the locale's separator, no grouping, at most four places, no trailing zeros.
QString FormatValueAsText(const QVariant& Value, FieldKind Kind);
// The text a control shows: FormatValueAsText, or the number in the field's display format.
QString FormatDisplayText(const QVariant& Value, const FieldDef& Def);
// At most four places, no trailing zeros; the locale's thousands separator when GroupThousands.
QString FormatDecimal(double Value, bool GroupThousands = false);
QString FormatDateTime(const QDateTime& Value);

// The reverse of FormatValueAsText for a text typed by the operator; raises EVtmError.
QVariant ParseValueText(const QString& Text, FieldKind Kind);

// Storage form of timestamps: sortable text read back exactly.
QString TimestampToStorage(const QDateTime& Value);
QDateTime TimestampFromStorage(const QString& Text);
