#pragma once

#include "FieldValue.h"

#include <QVector>

#include <memory>
#include <vector>

// The rows of one opened query, packed into large blocks: per cell a tag byte and as few bytes
// as its value needs (small integers in one to four, text with its length). Years of weighings
// fit in a few tens of MB, and the list shares the rows with the query instead of copying them.
class DbStatement;

class QueryResult {
public:
    explicit QueryResult(QVector<FieldDef> Fields) : FFields(std::move(Fields)) {}
    // Every row of a prepared statement (its parameters bound), stepped to its end.
    static std::shared_ptr<QueryResult> Read(DbStatement& Statement);

    const QVector<FieldDef>& Fields() const { return FFields; }
    int RowCount() const { return int(FRows.size()); }
    QVariant Value(int Row, int Column) const;

    void AppendRow(const DbStatement& Statement);

private:
    const char* Cell(int Row, int Column) const;
    char* Reserve(std::size_t Size);

    QVector<FieldDef> FFields;
    std::vector<std::unique_ptr<char[]>> FBlocks;
    std::size_t FBlockUsed = 0;
    std::size_t FBlockSize = 0;
    std::vector<const char*> FRows;
};
