#include "DbQuery.h"

#include "DbConnection.h"
#include "uAux.h"

#include <sqlite3.h>

void DbQuery::Open() {
    if (Active()) return;
    StatementPtr Statement = FConnection->Prepare(SQL.join(QLatin1Char('\n')));
    if (!Statement) throw EVtmError(QStringLiteral("O comando SQL está vazio"));
    for (int Index = 0; Index < Params.size(); ++Index)
        BindValue(Statement.get(), Index + 1, Params[Index], FieldKind::Unknown);
    QVector<FieldDef> Defs;
    const int Columns = sqlite3_column_count(Statement.get());
    for (int Column = 0; Column < Columns; ++Column)
        Defs.append(FieldDefFromDeclaredType(QString::fromUtf8(sqlite3_column_name(Statement.get(), Column)),
                                             sqlite3_column_decltype(Statement.get(), Column)));
    auto Result = std::make_shared<QueryResult>(Defs);
    int Step;
    while ((Step = sqlite3_step(Statement.get())) == SQLITE_ROW)
        Result->AppendRow(Statement.get());
    if (Step != SQLITE_DONE) FConnection->RaiseEngineError();
    FResult = std::move(Result);
    FFields.clear();
    for (int Column = 0; Column < Columns; ++Column)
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
    if (Eof()) return {};
    return FResult->Value(FRow, Index);
}

void DbQuery::SetFieldValue(int, const QVariant&) {
    throw EVtmError(QStringLiteral("Os campos de uma consulta são somente leitura"));
}
