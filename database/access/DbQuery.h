#pragma once

#include "DbField.h"
#include "QueryResult.h"

#include <QStringList>

#include <deque>
#include <memory>

class DbConnection;

// A query on the connection: SQL text, Open loads every row, then First/Next/Eof walk them.
// The statement is finished at Open, so an open query holds no lock on the file.
class DbQuery : public FieldSource {
public:
    explicit DbQuery(DbConnection* Connection) : FConnection(Connection) {}
    DbConnection* Connection() const { return FConnection; }

    QStringList SQL;
    // The values of the SQL's ? placeholders, in order, bound at Open: a value never becomes SQL text.
    QVariantList Params;

    void Open();
    void Close();
    bool Active() const { return bool(FResult); }

    void First() { FRow = 0; }
    void Next() {
        if (FResult && FRow < FResult->RowCount()) ++FRow;
    }
    bool Eof() const { return !FResult || FRow >= FResult->RowCount(); }
    int RecordCount() const { return FResult ? FResult->RowCount() : 0; }
    int RecNo() const { return FRow; }

    int FieldCount() const { return int(FFields.size()); }
    DbField& FieldByName(const QString& Name);
    DbField* FindField(const QString& Name);
    DbField& Fields(int Index) { return FFields[std::size_t(Index)]; }

    // The loaded rows, shared with whoever keeps them after the query is closed or reopened.
    std::shared_ptr<const QueryResult> Result() const { return FResult; }

    // FieldSource
    QVariant FieldValue(int Index) const override;
    void SetFieldValue(int Index, const QVariant& Value) override;
    const FieldDef& FieldDefAt(int Index) const override { return FResult->Fields()[Index]; }

private:
    DbConnection* FConnection;
    std::shared_ptr<QueryResult> FResult;
    std::deque<DbField> FFields;
    int FRow = 0;
};
