#pragma once

#include "FieldValue.h"

#include <memory>
#include <string_view>

// What a cell of the current row holds, as the engine gives it.
enum class CellType { Null, Integer, Float, Text };

// A prepared statement of one engine. Parameters are bound by position (from 1, as the SQL's ?
// and ?N count) or by the position ParameterIndex gives for a name (":de"); a parameter never
// bound is null. Step moves to the next row. Every failure raises EVtmError with the operator's
// text, as the connection does.
class DbStatement {
public:
    virtual ~DbStatement() = default;

    // Position of the parameter Name, colon included; 0 when the SQL has none of that name.
    virtual int ParameterIndex(const QString& Name) const = 0;
    // Binding a statement already stepped starts it over.
    virtual void Bind(int Index, const QVariant& Value, FieldKind Kind = FieldKind::Unknown) = 0;
    // Back to before the first row, bound values kept.
    virtual void Reset() = 0;
    // The next row; false at the end.
    virtual bool Step() = 0;
    void StepToEnd();

    virtual int ColumnCount() const = 0;
    // The column's name and the kind of field its declared type makes.
    virtual FieldDef Column(int Index) const = 0;

    virtual CellType Type(int Column) const = 0;
    virtual qint64 Int64(int Column) const = 0;
    virtual double Double(int Column) const = 0;
    // The cell as UTF-8 text (a timestamp in storage form), valid until the next step.
    virtual std::string_view Utf8(int Column) const = 0;

    bool IsNull(int Column) const { return Type(Column) == CellType::Null; }
    QString Text(int Column) const;
    // The cell as the program keeps values of Kind (FieldValue.h).
    QVariant Value(int Column, FieldKind Kind) const;
};
using StatementPtr = std::unique_ptr<DbStatement>;
