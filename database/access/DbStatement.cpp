/*
 * Turns the current row's cells into QVariants: the field's declared kind chooses the conversion,
 * and the stored cell type only when the kind is Unknown. StepToEnd runs a statement through
 * without reading its rows.
 */
#include "DbStatement.h"

void DbStatement::StepToEnd() {
    while (Step()) {
    }
}

QString DbStatement::Text(int Column) const {
    const std::string_view Bytes = Utf8(Column);
    return QString::fromUtf8(Bytes.data(), qsizetype(Bytes.size()));
}

QVariant DbStatement::Value(int Column, FieldKind Kind) const {
    const CellType Stored = Type(Column);
    // A null cell is a null QVariant whatever the field's kind.
    if (Stored == CellType::Null) return {};
    switch (Kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt:
        return QVariant::fromValue<qint64>(Int64(Column));
    case FieldKind::Decimal:
    case FieldKind::Float:
        return QVariant(Double(Column));
    case FieldKind::String:
        return QVariant(Text(Column));
    case FieldKind::DateTime: {
        // A stored text TimestampFromStorage cannot read comes back as that text, not as an
        // invalid date, so the value is kept.
        const QString Kept = Text(Column);
        const QDateTime Value = TimestampFromStorage(Kept);
        return Value.isValid() ? QVariant(Value) : QVariant(Kept);
    }
    case FieldKind::Unknown:
        break;
    }
    switch (Stored) {
    case CellType::Integer:
        return QVariant::fromValue<qint64>(Int64(Column));
    case CellType::Float:
        return QVariant(Double(Column));
    default:
        return QVariant(Text(Column));
    }
}
