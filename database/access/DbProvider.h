#pragma once

#include "FieldValue.h"

#include <QVector>

#include <functional>
#include <vector>

class DbConnection;
class DbQuery;

// How a field takes part in the statements that write a record.
enum ProviderFlag : int {
    pfInUpdate = 1, // written by INSERT and UPDATE
    pfInWhere = 2,  // locates the stored row of UPDATE and DELETE
    pfInKey = 4,    // part of the key
};

enum class UpdateKind { Modify, Insert, Delete };

// How the text a provider raises begins when the stored row it updates or deletes is gone or no
// longer matches: another user changed it meanwhile.
inline const QString RegistroAlteradoPorOutro =
    QStringLiteral("Registro não encontrado ou alterado por outro usuário");

// Feeds a cached record set from a query and writes its changes back. The query's SQL is a
// template "SELECT * FROM <table> WHERE <key> IS NULL;": it names the table written to and
// fixes the fields; the record set's command text replaces it when rows are loaded.
class DbProvider {
public:
    explicit DbProvider(DbQuery* Template) : FTemplate(Template) {}

    bool AllowCommandText = true; // the record set's command text runs instead of the template
    bool UseQuoteChar = true;     // names in generated statements are quoted

    // Runs after each record's statement, inside the apply.
    std::function<void(UpdateKind)> AfterUpdateRecord;

    // Flags of the fields not given their own.
    int DefaultFlags = pfInUpdate | pfInWhere;
    void SetProviderFlags(const QString& FieldName, int Flags);
    int ProviderFlags(const QString& FieldName) const;

    DbConnection* Connection() const;
    QString TableName() const;
    const QVector<FieldDef>& Fields();

    std::vector<QVector<QVariant>> Load(const QString& CommandText);

    // One INSERT, UPDATE or DELETE for a changed record; raises EVtmError on failure. The INSERT
    // names only the fields marked in Assigned (those the program set), so that the table's
    // defaults apply to the others; with none, it is INSERT ... DEFAULT VALUES.
    void ApplyRecord(UpdateKind Kind, const QVector<QVariant>& Values, const QVector<QVariant>& Original,
                     const QVector<bool>& Assigned);

private:
    QString QuoteName(const QString& Name) const;

    DbQuery* FTemplate;
    QVector<FieldDef> FFields;
    QVector<QPair<QString, int>> FFlags;
};
