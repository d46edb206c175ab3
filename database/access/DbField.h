#pragma once

#include "FieldValue.h"

// What a field reads from and writes to: a query's current row or a record set's record.
class FieldSource {
public:
    virtual ~FieldSource() = default;
    virtual QVariant FieldValue(int Index) const = 0;
    virtual void SetFieldValue(int Index, const QVariant& Value) = 0;
    virtual const FieldDef& FieldDefAt(int Index) const = 0;
};

// One column of a query or record set, read and written through its source's current record.
class DbField {
public:
    DbField(FieldSource* Source, int Index) : FSource(Source), FIndex(Index) {}

    const QString& FieldName() const { return Def().Name; }
    FieldKind Kind() const { return Def().Kind; }
    int Size() const { return Def().Size; }
    int Index() const { return FIndex; }

    QVariant AsVariant() const { return FSource->FieldValue(FIndex); }
    bool IsNull() const;
    qint64 AsLargeInt() const;
    int AsInteger() const { return int(AsLargeInt()); }
    double AsFloat() const;
    QString AsString() const;
    QString DisplayText() const { return FormatDisplayText(AsVariant(), Def()); }
    bool Required() const { return Def().Required; }
    QDateTime AsDateTime() const;

    void SetAsVariant(const QVariant& Value) {
        FSource->SetFieldValue(FIndex, NormalizeValue(Value, Kind()));
    }
    void SetAsInteger(qint64 Value) { SetAsVariant(QVariant::fromValue<qint64>(Value)); }
    void SetAsFloat(double Value) { SetAsVariant(QVariant(Value)); }
    void SetAsDateTime(const QDateTime& Value) { SetAsVariant(QVariant(Value)); }
    void SetAsString(const QString& Value);
    void Clear() { FSource->SetFieldValue(FIndex, QVariant()); }

private:
    const FieldDef& Def() const { return FSource->FieldDefAt(FIndex); }

    FieldSource* FSource;
    int FIndex;
};
