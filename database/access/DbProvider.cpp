/*
 * Feeds a cached record set with rows and writes its changes back, all through the template
 * query's connection. Fields prepares the template once and keeps its column definitions; Load
 * runs the record set's command text or the template and puts each result column under the fixed
 * field of the same name; ApplyRecord builds one INSERT, UPDATE or DELETE from each field's flags
 * and binds every value as a parameter. The table written to is read from the template's FROM
 * clause, so writing needs a template that names one.
 */
#include "DbProvider.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "uAux.h"

#include <QRegularExpression>

// Names match in any letter case; giving flags again to a name already listed replaces its flags
// instead of adding a second entry.
void DbProvider::SetProviderFlags(const QString& FieldName, int Flags) {
    for (auto& Entry : FFlags)
        if (Entry.first.compare(FieldName, Qt::CaseInsensitive) == 0) {
            Entry.second = Flags;
            return;
        }
    FFlags.append({FieldName, Flags});
}

// A field given no flags of its own gets DefaultFlags: with the default, it is both written and
// used to locate the row.
int DbProvider::ProviderFlags(const QString& FieldName) const {
    for (const auto& Entry : FFlags)
        if (Entry.first.compare(FieldName, Qt::CaseInsensitive) == 0) return Entry.second;
    return DefaultFlags;
}

DbConnection* DbProvider::Connection() const { return FTemplate->Connection(); }

// Captures the first word after the first FROM, with or without double quotes: "SELECT * FROM
// \"Itens\" WHERE Id IS NULL" gives Itens. A dotted name stops at the dot, as \w does not match
// it.
QString DbProvider::TableName() const {
    static const QRegularExpression From(QStringLiteral("\\bFROM\\s+\"?(\\w+)\"?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto Match = From.match(FTemplate->SQL.join(QLatin1Char(' ')));
    if (!Match.hasMatch()) throw EVtmError(QStringLiteral("A consulta do provedor não nomeia uma tabela"));
    return Match.captured(1);
}

QString DbProvider::QuoteName(const QString& Name) const {
    return UseQuoteChar ? Connection()->Engine().QuoteName(Name) : Name;
}

// The definitions come from the prepared template's columns without stepping it and are kept from
// then on; only an empty list makes them be read again.
const QVector<FieldDef>& DbProvider::Fields() {
    if (!FFields.isEmpty()) return FFields;
    DbConnection* Db = Connection();
    StatementPtr Statement = Db->Prepare(FTemplate->SQL.join(QLatin1Char('\n')));
    if (!Statement) throw EVtmError(QStringLiteral("A consulta do provedor está vazia"));
    const int Columns = Statement->ColumnCount();
    for (int Column = 0; Column < Columns; ++Column)
        FFields.append(Statement->Column(Column));
    return FFields;
}

std::vector<QVector<QVariant>> DbProvider::Load(const QString& CommandText) {
    const QVector<FieldDef>& Defs = Fields();
    // Command text that is blank or only spaces falls back to the template.
    const QString Sql = AllowCommandText && !CommandText.trimmed().isEmpty()
                            ? CommandText
                            : FTemplate->SQL.join(QLatin1Char('\n'));
    DbConnection* Db = Connection();
    StatementPtr Statement = Db->Prepare(Sql);
    if (!Statement) throw EVtmError(QStringLiteral("O comando SQL está vazio"));
    // Result columns are matched to the fixed fields by name; a field the result lacks stays null.
    QVector<int> ColumnOfField(Defs.size(), -1);
    const int Columns = Statement->ColumnCount();
    for (int Column = 0; Column < Columns; ++Column) {
        const QString Name = Statement->Column(Column).Name;
        for (int Field = 0; Field < Defs.size(); ++Field)
            if (ColumnOfField[Field] < 0 && Defs[Field].Name.compare(Name, Qt::CaseInsensitive) == 0)
                ColumnOfField[Field] = Column;
    }
    std::vector<QVector<QVariant>> Rows;
    while (Statement->Step()) {
        // Each value is read by its field's kind, so every row has one entry per field, in field
        // order.
        QVector<QVariant> Row(Defs.size());
        for (int Field = 0; Field < Defs.size(); ++Field)
            if (ColumnOfField[Field] >= 0)
                Row[Field] = Statement->Value(ColumnOfField[Field], Defs[Field].Kind);
        Rows.push_back(std::move(Row));
    }
    return Rows;
}

namespace {
// Two nulls (invalid or null variants) count as equal and a null never equals a value; otherwise
// QVariant equality decides. Modify writes only the fields where this says they differ.
bool SameValue(const QVariant& A, const QVariant& B) {
    const bool NullA = !A.isValid() || A.isNull(), NullB = !B.isValid() || B.isNull();
    if (NullA || NullB) return NullA == NullB;
    return A == B;
}
} // namespace

void DbProvider::ApplyRecord(UpdateKind Kind, const QVector<QVariant>& Values,
                             const QVector<QVariant>& Original, const QVector<bool>& Assigned) {
    const QVector<FieldDef>& Defs = Fields();
    const QString Table = QuoteName(TableName());
    QStringList Names;
    // Bound and FromOriginal run in step: parameter i binds field Bound[i], from Original when
    // FromOriginal[i] is set. The SET parameters are added before AddWhere's, matching their order
    // in the statement.
    QVector<int> Bound; // field of each parameter, in order
    QVector<bool> FromOriginal;
    QString Sql;

    auto AddWhere = [&](QStringList& Conditions) {
        // A null is compared as such, so that the condition stays one an index answers on any engine.
        for (int Field = 0; Field < Defs.size(); ++Field)
            if (ProviderFlags(Defs[Field].Name) & pfInWhere) {
                // With Original Id = 7 and Obs null, both in the WHERE, the condition is "Id" = ?
                // AND "Obs" IS NULL, with one parameter bound to 7.
                if (!Original[Field].isValid() || Original[Field].isNull()) {
                    Conditions << QuoteName(Defs[Field].Name) + QStringLiteral(" IS NULL");
                    continue;
                }
                Conditions << QuoteName(Defs[Field].Name) + QStringLiteral(" = ?");
                Bound << Field;
                FromOriginal << true;
            }
        // Without a field to locate the row the statement would touch every row of the table.
        if (Conditions.isEmpty())
            throw EVtmError(
                QStringLiteral("Não foi possível localizar o registro em %1: nenhum campo identifica a linha")
                    .arg(TableName()));
    };

    switch (Kind) {
    case UpdateKind::Insert: {
        // A field never set is left out rather than written as null: a column's default (or a key
        // the database generates) then applies, and a required column added since still takes it.
        QStringList Marks;
        for (int Field = 0; Field < Defs.size(); ++Field)
            if ((ProviderFlags(Defs[Field].Name) & pfInUpdate) && Field < Assigned.size() &&
                Assigned[Field]) {
                Names << QuoteName(Defs[Field].Name);
                Marks << QStringLiteral("?");
                Bound << Field;
                FromOriginal << false;
            }
        // Names Id and Nome give INSERT INTO "T" ("Id","Nome") VALUES (?,?) when quoting is on.
        Sql = Names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Table)
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(Table, Names.join(QLatin1Char(',')), Marks.join(QLatin1Char(',')));
        break;
    }
    case UpdateKind::Modify: {
        QStringList Sets;
        for (int Field = 0; Field < Defs.size(); ++Field)
            if ((ProviderFlags(Defs[Field].Name) & pfInUpdate) &&
                !SameValue(Values[Field], Original[Field])) {
                Sets << QuoteName(Defs[Field].Name) + QStringLiteral(" = ?");
                Bound << Field;
                FromOriginal << false;
            }
        // Leaving here skips the statement and the row count check below, so an unchanged record
        // can never raise the other-user error.
        if (Sets.isEmpty()) return; // nothing to write
        QStringList Conditions;
        AddWhere(Conditions);
        Sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(Table, Sets.join(QStringLiteral(", ")), Conditions.join(QStringLiteral(" AND ")));
        break;
    }
    case UpdateKind::Delete: {
        QStringList Conditions;
        AddWhere(Conditions);
        Sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(Table, Conditions.join(QStringLiteral(" AND ")));
        break;
    }
    }

    DbConnection* Db = Connection();
    StatementPtr Statement = Db->Prepare(Sql);
    for (int Parameter = 0; Parameter < Bound.size(); ++Parameter) {
        const int Field = Bound[Parameter];
        // Parameters are numbered from 1.
        Statement->Bind(Parameter + 1, FromOriginal[Parameter] ? Original[Field] : Values[Field],
                        Defs[Field].Kind);
    }
    Statement->StepToEnd();
    // UPDATE and DELETE must change exactly one row: none means the row is gone or its located
    // values changed; more than one means the WHERE fields do not single out a row. An INSERT is
    // not checked.
    if (Kind != UpdateKind::Insert && Db->RowsChanged() != 1)
        throw EVtmError(RegistroAlteradoPorOutro + QStringLiteral(" em %1").arg(TableName()));
}
