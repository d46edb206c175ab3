#include "DbField.h"

bool DbField::IsNull() const {
    const QVariant Value = AsVariant();
    return !Value.isValid() || Value.isNull();
}

qint64 DbField::AsLargeInt() const {
    const QVariant Value = AsVariant();
    if (IsNull()) return 0;
    if (Value.typeId() == QMetaType::Double) return qint64(Value.toDouble());
    return Value.toLongLong();
}

double DbField::AsFloat() const { return IsNull() ? 0.0 : AsVariant().toDouble(); }

QString DbField::AsString() const { return FormatValueAsText(AsVariant(), Kind()); }

QDateTime DbField::AsDateTime() const { return IsNull() ? QDateTime() : AsVariant().toDateTime(); }

void DbField::SetAsString(const QString& Value) {
    // A text field keeps what was given, also empty; other kinds read an empty text as null.
    FSource->SetFieldValue(FIndex, ParseValueText(Value, Kind()));
}
