#pragma once

#include "FieldValue.h"

#include <QVector>

#include <cstdint>
#include <vector>

// The rows of one opened query, packed in one buffer: per cell a tag byte and its bytes
// (8 for numbers, a length and UTF-8 for text). Years of weighings fit in a few tens of MB,
// and the list shares the rows with the query instead of copying them.
class QueryResult {
public:
    explicit QueryResult(QVector<FieldDef> Fields) : FFields(std::move(Fields)) {}

    const QVector<FieldDef>& Fields() const { return FFields; }
    int RowCount() const { return int(FRowStarts.size()); }
    QVariant Value(int Row, int Column) const;
    bool IsNull(int Row, int Column) const;

    void AppendRow(sqlite3_stmt* Statement);

private:
    const char* Cell(int Row, int Column) const;

    QVector<FieldDef> FFields;
    std::vector<char> FData;
    std::vector<std::uint32_t> FRowStarts;
};
