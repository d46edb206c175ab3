/*
 * Runs the SQL on the connection with Params bound by position and reads every row at once into a
 * QueryResult; one DbField per result column then reads the current row through FieldValue. Open
 * does nothing on an active query, so new SQL or Params take effect only after Close.
 */
#include "DbQuery.h"

#include "DbConnection.h"
#include "uAux.h"

void DbQuery::Open() {
    if (Active()) return;
    StatementPtr Statement = FConnection->Prepare(SQL.join(QLatin1Char('\n')));
    if (!Statement) throw EVtmError(QStringLiteral("O comando SQL está vazio"));
    for (int Index = 0; Index < Params.size(); ++Index)
        Statement->Bind(Index + 1, Params[Index]);
    FResult = QueryResult::Read(*Statement);
    FFields.clear();
    for (int Column = 0; Column < FResult->Fields().size(); ++Column)
        FFields.emplace_back(this, Column);
    FRow = 0;
}

void DbQuery::Close() {
    FResult.reset();
    FFields.clear();
    FRow = 0;
}

DbField* DbQuery::FindField(const QString& Name) {
    for (DbField& Field : FFields)
        if (Field.FieldName().compare(Name, Qt::CaseInsensitive) == 0) return &Field;
    return nullptr;
}

DbField& DbQuery::FieldByName(const QString& Name) {
    if (DbField* Field = FindField(Name)) return *Field;
    throw EVtmError(QStringLiteral("Campo '%1' não encontrado").arg(Name));
}

QVariant DbQuery::FieldValue(int Index) const {
    // Past the last row, or when closed, every field reads null instead of reading outside the
    // result.
    if (Eof()) return {};
    return FResult->Value(FRow, Index);
}

void DbQuery::SetFieldValue(int, const QVariant&) {
    throw EVtmError(QStringLiteral("Os campos de uma consulta são somente leitura"));
}
