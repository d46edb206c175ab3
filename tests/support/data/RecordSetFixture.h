/*
 * Builds a small test database with tables PAI and FILHO on BaseVazia, and bundles the three
 * objects that read one of its tables through the program's connection. TestSet's constructor
 * links Query into Provider and Provider into Cds. Load then reopens the set on new command text,
 * and F reaches a field of the open set by name.
 */
#pragma once

#include "CachedRecordSet.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "Motores.h"

// A small database with a parent and a child table, opened on the program's connection class.
struct RecordSetFixture : BaseVazia {
    explicit RecordSetFixture(TMotor Motor = TMotor::Arquivo) : BaseVazia(Motor) {
        const QString DataHora =
            Motor == TMotor::Arquivo ? QStringLiteral("timestamp") : QStringLiteral("timestamp(3)");
        Db.ExecSQL(
            QStringLiteral("CREATE TABLE PAI (IDC_PAI %1, NOME varchar(64), PESO Decimal(18,4), DATAHORA %2,"
                           " CONSTRAINT PK_PAI PRIMARY KEY (IDC_PAI));"
                           "CREATE TABLE FILHO (IDC_FILHO %1, IDC_PAI Integer NOT NULL, NOME varchar(64),"
                           " CONSTRAINT PK_FILHO PRIMARY KEY (IDC_FILHO),"
                           " CONSTRAINT FK_FILHO FOREIGN KEY (IDC_PAI) REFERENCES PAI (IDC_PAI));")
                .arg(ChaveGerada(Motor), DataHora));
    }
};

// The components of one record set: template query, provider and the set itself.
struct TestSet {
    DbQuery Query;
    // Provider is declared after Query, so Query is already built on Db when the provider takes
    // its address.
    DbProvider Provider{&Query};
    CachedRecordSet Cds;
    TestSet(DbConnection& Db, const QString& Table, const QString& Key, int KeyFlags) : Query(&Db) {
        // The template matches no row, since a primary key column is never NULL; it only gives the
        // table's columns.
        Query.SQL = QStringList{QStringLiteral("SELECT * FROM %1 WHERE %2 IS NULL;").arg(Table, Key)};
        Provider.SetProviderFlags(Key, KeyFlags);
        Cds.setObjectName(QStringLiteral("Cds") + Table);
        Cds.SetProvider(&Provider);
    }
    void Load(const QString& CommandText) {
        // The set is closed first so that Open runs the new CommandText rather than keeping the
        // rows already loaded.
        Cds.Close();
        Cds.CommandText = CommandText;
        Cds.Open();
    }
    DbField& F(const char* Name) { return Cds.FieldByName(QLatin1String(Name)); }
};
