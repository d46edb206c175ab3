// The database module: schema, triggers, start-up checks and the query helpers.
#include "ContextoTrabalho.h"
#include "Motores.h"
#include "OutraEstacao.h"
#include "TestSupport.h"
#include "UnitDataLocal.h"

#include <QDir>

namespace {
using Contexto = TContextoSimples;

int Count(const QString& File, const QString& Sql) { return ValueFromFile(File, Sql).toInt(); }

// Runs the four start-up checks in this order; && stops at the first that returns false, so a
// later check never runs after an earlier one fails.
bool RunChecks(TDataLocal& Data) {
    return Data.VerificaConexao() && Data.VerificaEquipamento() && Data.VerificaEmpresa() &&
           Data.VerificaUsuario();
}

// The tests that insert readings with IDC_PESAGEM 1 rely on this being the first weighing on a
// fresh file, so it gets key 1.
const QString NovaPesagem = QStringLiteral("INSERT INTO PESAGEM (TIPO) VALUES (1); ");
// This is the text the operator is shown when a foreign key fails. ErrorOf, LastException and the
// log are all compared against it, both for the bare connection and for AplicaAtualizacoes.
const QString ChaveEstrangeira =
    QStringLiteral("Um dos cadastros informados não existe, ou o registro ainda é usado por "
                   "outro: confira os dados e tente de novo.");
} // namespace

// Each slot builds its own TestFolder, Recorder and context. A TDataLocal given only a context
// works on the file at Folder.DatabasePath(), which the tests then read directly, so every test
// starts from a new file.
class TestDataLocal : public QObject {
    Q_OBJECT
private slots:
    // Starts the program once on an empty folder, then counts the schema objects and seed rows it
    // left. It then starts again on the same file to show that nothing is added twice.
    void FreshFileGetsSchemaAndSeedRows() {
        TestFolder Folder;
        Recorder Record;
        Contexto Context;
        {
            // The inner scope destroys Data before the file is read from outside, so the counts
            // are taken after the connection object is gone.
            TDataLocal Data(&Context);
            QVERIFY(RunChecks(Data));
        }
        const QString File = Folder.DatabasePath();
        // The search index's own tables and triggers are tst_buscapesagem's; the settings table,
        // the ticket numbers' floor, the users' access, the trail, the voids, the typed weights'
        // reasons and who took each reading come after the schema's 24.
        QCOMPARE(Count(File, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table'"
                                            " AND name NOT LIKE 'BUSCA_PESAGEM%'")),
                 31);
        // Counted by name alone, so the settings table is found whatever type sqlite_master gives
        // it.
        QCOMPARE(Count(File, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='CONFIGURACAO'")),
                 1);
        // The schema's three, then the guard of the readings, the ticket numbers' floor, the two that
        // keep the trail as written, and the three that keep a void.
        QCOMPARE(Count(File, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='trigger'"
                                            " AND name NOT LIKE 'TR_BUSCA_%'")),
                 10);
        // The grid's view, and the count of weighings the list reads after it.
        QCOMPARE(Count(File, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='view'")), 2);
        // The key and the description are joined with a space, so one value checks both: key 1 and
        // description EQUIPAMENTO.
        QCOMPARE(ValueFromFile(File,
                               QStringLiteral("SELECT IDC_EQUIPAMENTO || ' ' || DESCRICAO FROM EQUIPAMENTO")),
                 QStringLiteral("1 EQUIPAMENTO"));
        QCOMPARE(ValueFromFile(File, QStringLiteral("SELECT NOME FROM PESSOA WHERE IDC_PESSOA = 1")),
                 QStringLiteral("EMPRESA"));
        QCOMPARE(Count(File, QStringLiteral(
                                 "SELECT count(*) FROM PESSOA_EMPRESA WHERE IDC_PESSOA = 1 AND INATIVO = 0")),
                 1);
        QCOMPARE(Count(File, QStringLiteral(
                                 "SELECT count(*) FROM PESSOA_USUARIO WHERE IDC_PESSOA = 1 AND INATIVO = 0")),
                 1);
        // The checks store the keys they settle on in the context, and all three are the seed
        // rows' key 1.
        QCOMPARE(Context.IdcEquipamento(), 1);
        QCOMPARE(Context.IdcEmpresa(), 1);
        QCOMPARE(Context.IdcUsuario(), 1);
        QVERIFY(Record.Messages.isEmpty());
        // The file is left in SQLite's rollback-journal mode "delete", not WAL.
        QCOMPARE(ValueFromFile(File, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));

        // A second start on the same file adds nothing.
        ExecOnFile(File, NovaPesagem);
        // A new context, so the keys read afterwards come from the second start alone.
        Contexto Again;
        {
            TDataLocal Data(&Again);
            QVERIFY(RunChecks(Data));
        }
        // Each table has exactly one row. The seed rows are not duplicated, and the weighing added
        // between the two starts is still there after the second one.
        for (const char* Table : {"EQUIPAMENTO", "PESSOA", "PESSOA_EMPRESA", "PESSOA_USUARIO", "PESAGEM"})
            QCOMPARE(Count(File, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(Table))), 1);
    }

    // The checks seed equipment 1, and person 1 "EMPRESA" as the company and the user, on either
    // engine and once: a second start adds nothing, and a station starting while another seeds
    // waits for it and takes its rows. What the program registers afterwards gets the next keys.
    void SeedRowsOnce_data() {
        // Every engine from Motores() gets two rows: one where the station is alone, and one where
        // another station seeds at the same time.
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<bool>("OutraSemeando");
        for (TMotor Motor : Motores()) {
            QTest::addRow("%s: one station", NomeMotor(Motor)) << Motor << false;
            QTest::addRow("%s: another station seeding meanwhile", NomeMotor(Motor)) << Motor << true;
        }
    }
    void SeedRowsOnce() {
        QFETCH(TMotor, Motor);
        QFETCH(bool, OutraSemeando);
        PULA_SEM_SERVIDOR(Motor);
        BaseVazia Base(Motor);
        Recorder Record;
        Contexto Context;
        // The connection is checked first, so a failure to reach the base shows up here and not as
        // a failed check.
        TDataLocal Data(&Context, Base.Db.Server);
        QVERIFY(Data.Conexao.Connected());
        if (OutraSemeando) {
            // The other station takes the serialization key ChaveSemeadura and inserts the same
            // four seed rows inside that transaction. RunChecks runs while those rows are pending.
            OutraEstacao Outra(Base.Db.Target());
            Outra.Conexao.SerializeTransaction(ChaveSemeadura);
            Outra.Conexao.ExecSQL(QStringLiteral("INSERT INTO EQUIPAMENTO (DESCRICAO) VALUES ('EQUIPAMENTO');"
                                                 "INSERT INTO PESSOA (NOME) VALUES ('EMPRESA');"
                                                 "INSERT INTO PESSOA_EMPRESA (IDC_PESSOA) VALUES (1);"
                                                 "INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (1);"));
            Outra.ConfirmaQuandoEsperada();
            QVERIFY(RunChecks(Data));
            // After the checks return, the other station must end without error, and Esperada()
            // must show that the checks waited on it.
            Outra.Termina();
            QCOMPARE(Outra.Erro(), QString());
            QVERIFY(Outra.Esperada());
        } else {
            QVERIFY(RunChecks(Data));
        }
        // LinhasDe renders each row as pipe-separated values, with text in quotes and NULL written
        // as NULL. The lambda runs after both starts, with the same expectations each time.
        const auto Semeadas = [&] {
            QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT IDC_EQUIPAMENTO, DESCRICAO FROM EQUIPAMENTO")),
                     QStringList{QStringLiteral("1|'EQUIPAMENTO'")});
            QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT IDC_PESSOA, NOME FROM PESSOA")),
                     QStringList{QStringLiteral("1|'EMPRESA'")});
            for (const char* Tabela : {"PESSOA_EMPRESA", "PESSOA_USUARIO"})
                QCOMPARE(
                    LinhasDe(Base,
                             QStringLiteral("SELECT IDC_PESSOA, INATIVO FROM %1").arg(QLatin1String(Tabela))),
                    QStringList{QStringLiteral("1|0")});
            // User 1 is the administrator, without a password: nobody signs in yet.
            QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT IDC_PESSOA, LOGIN_NOME, PERFIL, SENHA_HASH"
                                                   " FROM USUARIO_ACESSO")),
                     QStringList{QStringLiteral("1|'admin'|'A'|NULL")});
        };
        Semeadas();
        // A QCOMPARE that fails inside the lambda only returns from the lambda, so the test checks
        // currentTestFailed itself and stops here.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(Context.IdcEquipamento(), 1);
        QCOMPARE(Context.IdcEmpresa(), 1);
        QCOMPARE(Context.IdcUsuario(), 1);
        QVERIFY(Record.Messages.isEmpty());

        Contexto Again;
        // A second TDataLocal on the same base runs the checks again. It must find the seed rows,
        // not add new ones, and still pick company 1.
        TDataLocal Segunda(&Again, Base.Db.Server);
        QVERIFY(RunChecks(Segunda));
        Semeadas();
        if (QTest::currentTestFailed()) return;
        QCOMPARE(Again.IdcEmpresa(), 1);
        // Rows added after the seed take the next keys. A max of 2 on both tables shows that the
        // seed's key 1 left the key sequence where new rows continue from it.
        Segunda.Conexao.ExecSQL(QStringLiteral("INSERT INTO PESSOA (NOME) VALUES ('OUTRA');"
                                               "INSERT INTO EQUIPAMENTO (DESCRICAO) VALUES ('OUTRO')"));
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT max(IDC_PESSOA) FROM PESSOA")),
                 QStringList{QStringLiteral("2")});
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT max(IDC_EQUIPAMENTO) FROM EQUIPAMENTO")),
                 QStringList{QStringLiteral("2")});
    }

    // Reads the connection's settings back through Consulta. foreign_keys is 1 (on), synchronous
    // is 2 (FULL), the journal mode is delete, the cache is 10000 pages and the locking mode is
    // normal.
    void ConnectionSettings() {
        TestFolder Folder;
        Recorder Record;
        Contexto Context;
        TDataLocal Data(&Context);
        const QStringList Expected = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("delete"),
                                      QStringLiteral("10000"), QStringLiteral("normal")};
        const QStringList Pragmas = {QStringLiteral("foreign_keys"), QStringLiteral("synchronous"),
                                     QStringLiteral("journal_mode"), QStringLiteral("cache_size"),
                                     QStringLiteral("locking_mode")};
        for (int Index = 0; Index < Pragmas.size(); ++Index) {
            QVERIFY(Data.Consulta(QStringLiteral("PRAGMA %1").arg(Pragmas[Index]), true));
            QCOMPARE(Data.QryConsulta.Fields(0).AsString(), Expected[Index]);
        }
    }

    // A PESAGEM made beforehand with only four columns keeps exactly those four. The start neither
    // widens the table nor reports anything, and it stays connected.
    void OldTableKeepsItsColumns() {
        TestFolder Folder;
        Recorder Record;
        ExecOnFile(Folder.DatabasePath(),
                   QStringLiteral("CREATE TABLE PESAGEM (IDC_PESAGEM Integer NOT NULL PRIMARY KEY, "
                                  "DATAHORA timestamp, NUMERO Integer, TIPO smallint DEFAULT 0)"));
        Contexto Context;
        TDataLocal Data(&Context);
        QVERIFY(Record.Messages.isEmpty());
        QVERIFY(Data.Conexao.Connected());
        QCOMPARE(
            Count(Folder.DatabasePath(), QStringLiteral("SELECT count(*) FROM pragma_table_info('PESAGEM')")),
            4);
    }

    // Without NUMERO its index cannot be made: the program opens the file all the same, with the
    // other indexes in place.
    void IndexThatCannotBeMadeIsSkipped() {
        TestFolder Folder;
        Recorder Record;
        ExecOnFile(Folder.DatabasePath(),
                   QStringLiteral("CREATE TABLE PESAGEM (IDC_PESAGEM Integer NOT NULL PRIMARY KEY)"));
        Contexto Context;
        TDataLocal Data(&Context);
        QVERIFY(Record.Messages.isEmpty());
        QVERIFY(Data.Conexao.Connected());
        // The index on the readings' table is still created, even though the weighing table's own
        // index could not be.
        QCOMPARE(Count(Folder.DatabasePath(),
                       QStringLiteral(
                           "SELECT count(*) FROM sqlite_master WHERE name = 'IX_PESAGEM_LEITURA_PESAGEM'")),
                 1);
    }

    // Given lists the NUMERO of each insert in order, with an empty string meaning no number. For
    // example, 8 is kept, and then 0 and -3 are replaced by 9 and 10. A repeated 5 is kept and the
    // next blank gets 6. A lone -5 becomes -4.
    void Numbering_data() {
        QTest::addColumn<QStringList>("Given");
        QTest::addColumn<QString>("Numbers");
        QTest::newRow("first two") << QStringList{QString(), QString()} << QStringLiteral("1,2");
        QTest::newRow("zero and negative after 8")
            << QStringList{QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("-3")}
            << QStringLiteral("8,9,10");
        QTest::newRow("given number kept even when taken")
            << QStringList{QStringLiteral("5"), QStringLiteral("5"), QString()} << QStringLiteral("5,5,6");
        QTest::newRow("first negative counts itself")
            << QStringList{QStringLiteral("-5")} << QStringLiteral("-4");
    }
    void Numbering() {
        QFETCH(QStringList, Given);
        QFETCH(QString, Numbers);
        TestFolder Folder;
        Recorder Record;
        Contexto Context;
        TDataLocal Data(&Context);
        // An empty entry is written as the NULL literal, so the column is left for the database to
        // number.
        for (const QString& Numero : Given)
            Data.Conexao.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (NUMERO) VALUES (%1)")
                                     .arg(Numero.isEmpty() ? QStringLiteral("NULL") : Numero));
        // Ordering by IDC_PESAGEM before group_concat gives the numbers in insert order.
        QCOMPARE(
            ValueFromFile(
                Folder.DatabasePath(),
                QStringLiteral(
                    "SELECT group_concat(NUMERO) FROM (SELECT NUMERO FROM PESAGEM ORDER BY IDC_PESAGEM)")),
            Numbers);
    }

    // Expected is five weight fields followed by any refused readings, joined with '|'. The net
    // weight is the second reading's weight minus the first's. Entry 30000 and then exit 12000
    // gives -18000, and the reverse order gives 18000. 10.0001 minus 12.345 gives -2.3449. Type 2
    // leaves all five fields empty, which joins to "||||".
    void ReadingsSetWeights_data() {
        QTest::addColumn<QStringList>("Readings"); // "TIPO:PESO:DATAHORA"
        QTest::addColumn<QString>("Expected");     // entry|exit|net|entry time|exit time, refused readings
        const QString T1 = QStringLiteral("2026-12-01 08:00:00.000"),
                      T2 = QStringLiteral("2026-12-01 09:30:15.250");
        QTest::newRow("entry only") << QStringList{QStringLiteral("0:30000:") + T1}
                                    << QStringLiteral("30000|||%1|").arg(T1);
        QTest::newRow("entry then exit")
            << QStringList{QStringLiteral("0:30000:") + T1, QStringLiteral("1:12000:") + T2}
            << QStringLiteral("30000|12000|-18000|%1|%2").arg(T1, T2);
        QTest::newRow("exit then entry")
            << QStringList{QStringLiteral("1:12000:") + T2, QStringLiteral("0:30000:") + T1}
            << QStringLiteral("30000|12000|18000|%1|%2").arg(T1, T2);
        // A reading is never replaced: the weights stay those of the first.
        QTest::newRow("second entry refused")
            << QStringList{QStringLiteral("0:30000:") + T1, QStringLiteral("1:12000:") + T2,
                           QStringLiteral("0:31000.5:") + T2}
            << QStringLiteral("30000|12000|-18000|%1|%2|0:31000.5:%2").arg(T1, T2);
        QTest::newRow("second exit refused")
            << QStringList{QStringLiteral("0:30000:") + T1, QStringLiteral("1:12000:") + T2,
                           QStringLiteral("1:12800:") + T2}
            << QStringLiteral("30000|12000|-18000|%1|%2|1:12800:%2").arg(T1, T2);
        QTest::newRow("type 2 changes nothing")
            << QStringList{QStringLiteral("2:500:") + T1} << QStringLiteral("||||");
        QTest::newRow("decimals") << QStringList{QStringLiteral("0:12.345:") + T1,
                                                 QStringLiteral("1:10.0001:") + T2}
                                  << QStringLiteral("12.345|10.0001|-2.3449|%1|%2").arg(T1, T2);
    }
    void ReadingsSetWeights() {
        QFETCH(QStringList, Readings);
        QFETCH(QString, Expected);
        TestFolder Folder;
        Recorder Record;
        Contexto Context;
        TDataLocal Data(&Context);
        // Each case works on a single weighing, key 1, that starts with no readings.
        Data.Conexao.ExecSQL(NovaPesagem);
        QStringList Refused;
        for (const QString& Reading : Readings) {
            // Splitting on ':' also cuts the time apart, so only the first two parts, TIPO and
            // PESO, are taken. section() from the third field on gives the whole time back with
            // its own colons.
            const QStringList Parts = Reading.split(QLatin1Char(':')).mid(0, 2);
            const QString Time = Reading.section(QLatin1Char(':'), 2);
            // As used here, ErrorOf returns the error text of the statement, and empty means the
            // reading was accepted. A refused reading is kept in its original "TIPO:PESO:DATAHORA"
            // form.
            const QString Error = ErrorOf([&] {
                Data.Conexao.ExecSQL(
                    QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) "
                                   "VALUES (1, %1, %2, '%3')")
                        .arg(Parts[0], Parts[1], Time));
            });
            if (!Error.isEmpty()) Refused << Reading;
        }
        // Read through the program's own query: decimals and times come back as they were written.
        QVERIFY(Data.Consulta(QStringLiteral("SELECT * FROM PESAGEM"), true));
        // NULL fields become empty text and date-times go through TimestampToStorage. Numbers use
        // 12 significant digits, so a difference such as -2.3449 prints without the floating-point
        // tail.
        auto Text = [&](const char* Name) {
            DbField& Field = Data.QryConsulta.FieldByName(QLatin1String(Name));
            if (Field.IsNull()) return QString();
            if (Field.Kind() == FieldKind::DateTime) return TimestampToStorage(Field.AsDateTime());
            return QString::number(Field.AsFloat(), 'g', 12);
        };
        // The refused readings follow the five fields in the order they were tried.
        QCOMPARE((QStringList{Text("ENTRADA_PESO"), Text("SAIDA_PESO"), Text("PESO_LIQUIDO"),
                              Text("ENTRADA_DATAHORA"), Text("SAIDA_DATAHORA")} +
                  Refused)
                     .join(QLatin1Char('|')),
                 Expected);
    }

    // Changing a reading's weight after it is inserted leaves the weighing's entry weight at the
    // first value, 100.
    void UpdatedReadingLeavesWeighing() {
        TestFolder Folder;
        Recorder Record;
        Contexto Context;
        TDataLocal Data(&Context);
        Data.Conexao.ExecSQL(NovaPesagem);
        Data.Conexao.ExecSQL(
            QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (1, 0, 100)"));
        Data.Conexao.ExecSQL(QStringLiteral("UPDATE PESAGEM_LEITURA SET PESO = 999"));
        QCOMPARE(ValueFromFile(Folder.DatabasePath(), QStringLiteral("SELECT ENTRADA_PESO FROM PESAGEM")),
                 QStringLiteral("100"));
    }

    // Both inserts are refused with EVtmError: IDC_BALANCA 1 has no matching row on a fresh file,
    // and weighing 2 does not exist. After that, the same weighing takes a reading, a vehicle and
    // a driver.
    void ForeignKeysAndLinks() {
        TestFolder Folder;
        Recorder Record;
        Contexto Context;
        TDataLocal Data(&Context);
        Data.Conexao.ExecSQL(NovaPesagem);
        QVERIFY_THROWS_EXCEPTION(
            EVtmError, Data.Conexao.ExecSQL(QStringLiteral(
                           "INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, IDC_BALANCA, TIPO) VALUES (1, 1, 0)")));
        QVERIFY_THROWS_EXCEPTION(
            EVtmError, Data.Conexao.ExecSQL(
                           QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO) VALUES (2, 0)")));
        Data.Conexao.ExecSQL(QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO) VALUES (1, 0)"));
        Data.Conexao.ExecSQL(QStringLiteral("INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM) VALUES (1)"));
        Data.Conexao.ExecSQL(QStringLiteral("INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM) VALUES (1)"));
        // The link table accepts the same pair twice, as the count of 2 shows, so nothing on it
        // forbids repeated pairs.
        for (int Time = 0; Time < 2; ++Time)
            Data.Conexao.ExecSQL(QStringLiteral("INSERT INTO PESAGEM_VEICULO_MOTORISTA VALUES (1, 1)"));
        QCOMPARE(
            Count(Folder.DatabasePath(), QStringLiteral("SELECT count(*) FROM PESAGEM_VEICULO_MOTORISTA")),
            2);
    }

    // Weighing 1 has no product and weighing 2 has two, so the view yields three rows. A weighing
    // without products still gets one row, and each product of a weighing gets its own row.
    void ViewListsEveryWeighing() {
        TestFolder Folder;
        Recorder Record;
        Contexto Context;
        TDataLocal Data(&Context);
        Data.Conexao.ExecSQL(NovaPesagem);
        Data.Conexao.ExecSQL(NovaPesagem);
        for (int Time = 0; Time < 2; ++Time)
            Data.Conexao.ExecSQL(
                QStringLiteral("INSERT INTO PESAGEM_PRODUTO (IDC_PESAGEM, NOME) VALUES (2, 'SOJA')"));
        DbQuery Query(&Data.Conexao);
        QVERIFY(Data.Consulta(Query, QStringLiteral("SELECT * FROM VW_GRID_PESAGEM ORDER BY IDC_PESAGEM;"),
                              true));
        // The view's column count is fixed at 55, so adding or dropping a column in it changes
        // this number.
        QCOMPARE(Query.FieldCount(), 55);
        QCOMPARE(Query.RecordCount(), 3);
        QCOMPARE(Query.FieldByName(QStringLiteral("IDC_PESAGEM")).AsInteger(), 1);
        // The first row is weighing 1, with no product: PRD_NOME is NULL and EMP_NOME reads as
        // empty. Next() moves to weighing 2's first product.
        QVERIFY(Query.FieldByName(QStringLiteral("PRD_NOME")).IsNull());
        QVERIFY(Query.FieldByName(QStringLiteral("EMP_NOME")).AsString().isEmpty());
        Query.Next();
        QCOMPARE(Query.FieldByName(QStringLiteral("PRD_NOME")).AsString(), QStringLiteral("SOJA"));

        // Field kinds follow the columns' declared types.
        const QList<QPair<QString, FieldKind>> Kinds = {{QStringLiteral("IDC_PESAGEM"), FieldKind::Integer},
                                                        {QStringLiteral("NUMERO"), FieldKind::Integer},
                                                        {QStringLiteral("TIPO"), FieldKind::SmallInt},
                                                        {QStringLiteral("DATAHORA"), FieldKind::DateTime},
                                                        {QStringLiteral("SAIDA_PESO"), FieldKind::Decimal},
                                                        {QStringLiteral("PRD_VL_TOTAL"), FieldKind::Decimal},
                                                        {QStringLiteral("MOT_NOME"), FieldKind::String},
                                                        {QStringLiteral("VEIC_UF"), FieldKind::String}};
        for (const auto& [Name, Kind] : Kinds)
            QCOMPARE(Query.FieldByName(Name).Kind(), Kind);
        // These text columns report sizes of 128, 9 and 16 through Size().
        QCOMPARE(Query.FieldByName(QStringLiteral("LOC_NOME")).Size(), 128);
        QCOMPARE(Query.FieldByName(QStringLiteral("PRD_UN")).Size(), 9);
        QCOMPARE(Query.FieldByName(QStringLiteral("USR_RG")).Size(), 16);
    }

    // Rows is the VALUES part of an insert, and empty means the table stays empty. With keys 5 and
    // 3, key 3 wins and both rows remain. A table whose only key is 0 fails the check, keeps key 0
    // in the context, and gets no seed row.
    void EquipmentCheck_data() {
        QTest::addColumn<QString>("Rows");
        QTest::addColumn<bool>("Result");
        QTest::addColumn<int>("Key");
        QTest::addColumn<int>("RowCount");
        QTest::newRow("empty table seeds one") << QString() << true << 1 << 1;
        QTest::newRow("lowest key wins") << QStringLiteral("(5,'A'),(3,'B')") << true << 3 << 2;
        QTest::newRow("only key 0") << QStringLiteral("(0,'ZERO')") << false << 0 << 1;
    }
    void EquipmentCheck() {
        QFETCH(QString, Rows);
        QFETCH(bool, Result);
        QFETCH(int, Key);
        QFETCH(int, RowCount);
        TestFolder Folder;
        Recorder Record;
        Contexto Context;
        TDataLocal Data(&Context);
        // Only the constructor has run here, not RunChecks, so the table holds just the rows
        // inserted in this step. The count of 2 in the "lowest key wins" case shows the
        // constructor seeds nothing.
        if (!Rows.isEmpty())
            Data.Conexao.ExecSQL(
                QStringLiteral("INSERT INTO EQUIPAMENTO (IDC_EQUIPAMENTO, DESCRICAO) VALUES ") + Rows);
        QCOMPARE(Data.VerificaEquipamento(), Result);
        QCOMPARE(Context.IdcEquipamento(), Key);
        QCOMPARE(Count(Folder.DatabasePath(), QStringLiteral("SELECT count(*) FROM EQUIPAMENTO")), RowCount);
    }

    // Person 1 already exists under another name, and person 7 is already a user. The checks keep
    // person 1's name, add no person, and link person 1 as user next to 7, so both company and
    // user become 1.
    void CompanyAndUserChecks() {
        TestFolder Folder;
        Recorder Record;
        Contexto Context;
        TDataLocal Data(&Context);
        // The doubled quote is SQL's escape. The name comes back with a single apostrophe.
        Data.Conexao.ExecSQL(QStringLiteral(
            "INSERT INTO PESSOA (IDC_PESSOA, NOME) VALUES (1, 'TRANSPORTES D''ÁVILA'), (7, 'SETE')"));
        Data.Conexao.ExecSQL(QStringLiteral("INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (7)"));
        QVERIFY(Data.VerificaEmpresa());
        QVERIFY(Data.VerificaUsuario());
        const QString File = Folder.DatabasePath();
        QCOMPARE(ValueFromFile(File, QStringLiteral("SELECT NOME FROM PESSOA WHERE IDC_PESSOA = 1")),
                 QStringLiteral("TRANSPORTES D'ÁVILA"));
        QCOMPARE(Count(File, QStringLiteral("SELECT count(*) FROM PESSOA")), 2);
        QCOMPARE(ValueFromFile(File, QStringLiteral("SELECT group_concat(IDC_PESSOA) FROM PESSOA_USUARIO")),
                 QStringLiteral("1,7"));
        QCOMPARE(Context.IdcEmpresa(), 1);
        QCOMPARE(Context.IdcUsuario(), 1);
    }

    // A failing query returns false instead of throwing. It logs five lines in order: an opening
    // marker, the SQL text, the engine's code and message, the operator's message with the code,
    // and a closing marker.
    void ConsultaLogsInOrder() {
        TestFolder Folder;
        Recorder Record;
        Contexto Context;
        TDataLocal Data(&Context);
        Record.Log.clear();
        QVERIFY(!Data.Consulta(QStringLiteral("SELEC nada"), true));
        QCOMPARE(Record.Log.size(), 5);
        QCOMPARE(Record.Log[0], QStringLiteral("Consulta:"));
        QCOMPARE(Record.Log[1], QStringLiteral("SELEC nada"));
        QVERIFY(Record.Log[2].startsWith(QStringLiteral("SQLite 1: ")) &&
                Record.Log[2].contains(QStringLiteral("syntax error")));
        QCOMPARE(Record.Log[3],
                 QStringLiteral("Erro no banco de dados (código 1): anote esta mensagem e chame o suporte."));
        QCOMPARE(Record.Log[4], QStringLiteral("Consulta;"));

        // Without opening, the text is only loaded.
        Data.Conexao.Close();
        QVERIFY(Data.Consulta(QStringLiteral("SELECT * FROM NADA"), false));
        QCOMPARE(Data.QryConsulta.SQL, QStringList{QStringLiteral("SELECT * FROM NADA")});
        QVERIFY(!Data.QryConsulta.Active());
    }

    // TestFolder(false) leaves out the Base folder. The program does not create it, and the
    // failure is kept in ErroConexao and in the log rather than shown.
    void MissingBaseFolder() {
        TestFolder Folder(false);
        Recorder Record;
        Contexto Context;
        TDataLocal Data(&Context);
        // The database code shows nothing: the caller reads why.
        QVERIFY(Record.Messages.isEmpty());
        QVERIFY(Data.ErroConexao().startsWith(
            QStringLiteral("Não foi possível conectar-se ao banco de dados: ")));
        // Beyond the fixed prefix, the text carries the reason, so it is longer than 50
        // characters.
        QVERIFY(Data.ErroConexao().size() > 50);
        QVERIFY(Record.Log.contains(Data.ErroConexao()));
        QVERIFY(!Data.Conexao.Connected());
        try {
            // Calling VerificaConexao tries to open the file again and throws EVtmError. Its
            // message names the file with native separators.
            Data.VerificaConexao();
            QFAIL("the second opening should fail too");
        } catch (const EVtmError& E) {
            QCOMPARE(E.Message(),
                     QStringLiteral("O arquivo %1 não pode ser aberto: verifique se a pasta existe e se o "
                                    "usuário pode gravar nela.")
                         .arg(QDir::toNativeSeparators(Folder.DatabasePath())));
        }
        QVERIFY(!QDir(Folder.Path()).exists(QStringLiteral("Base")));
    }

    void NotADatabase() {
        TestFolder Folder;
        Recorder Record;
        // 4096 bytes of 'x' do not form a SQLite file. The engine reports code 26, which is
        // logged, and the operator's message names the file.
        QFile File(Folder.DatabasePath());
        QVERIFY(File.open(QIODevice::WriteOnly));
        File.write(QByteArray(4096, 'x'));
        File.close();
        Contexto Context;
        TDataLocal Data(&Context);
        QVERIFY(Record.Messages.isEmpty());
        QCOMPARE(
            Data.ErroConexao(),
            QStringLiteral("Não foi possível conectar-se ao banco de dados: O arquivo %1 não é um banco de "
                           "dados válido ou está danificado: restaure a última cópia de segurança ou "
                           "chame o suporte.")
                .arg(QDir::toNativeSeparators(Folder.DatabasePath())));
        QVERIFY(Record.Log.contains(QStringLiteral("SQLite 26: file is not a database")));
        QVERIFY(!Data.Conexao.Connected());
    }

    // The operator reads what happened and what to do, from the engine's code; the log keeps the
    // engine's own words, but for a statement the program stopped itself (a search gone stale).
    void EngineErrorsInPortuguese_data() {
        QTest::addColumn<QString>("Sql");
        QTest::addColumn<bool>("Interrompe"); // the program stops the statement
        QTest::addColumn<QString>("Message"); // %1 the file as the program shows it
        QTest::addColumn<QString>("Log");     // empty: nothing logged
        // These cases run against the small schema built below: PAI holds key 1, and FILHO holds
        // one row with NOME 'A' and CODIGO 'X'. Parent 99 breaks the foreign key (787), a missing
        // NOME breaks NOT NULL (1299), a second 'X' breaks UNIQUE (2067), and query_only makes the
        // insert a write to a read-only database (8).
        QTest::newRow("foreign key") << QStringLiteral("INSERT INTO FILHO (IDC_PAI, NOME) VALUES (99, 'A')")
                                     << false << ChaveEstrangeira
                                     << QStringLiteral("SQLite 787: FOREIGN KEY constraint failed");
        QTest::newRow("not null")
            << QStringLiteral("INSERT INTO FILHO (IDC_PAI) VALUES (1)") << false
            << QStringLiteral("Falta preencher um dado obrigatório (FILHO.NOME): preencha-o e tente de novo.")
            << QStringLiteral("SQLite 1299: NOT NULL constraint failed: FILHO.NOME");
        QTest::newRow("unique")
            << QStringLiteral("INSERT INTO FILHO (NOME, CODIGO) VALUES ('B', 'X')") << false
            << QStringLiteral(
                   "Já existe um registro com esse valor (FILHO.CODIGO): altere-o e tente de novo.")
            << QStringLiteral("SQLite 2067: UNIQUE constraint failed: FILHO.CODIGO");
        QTest::newRow("read-only")
            << QStringLiteral("PRAGMA query_only = ON; INSERT INTO PAI DEFAULT VALUES") << false
            << QStringLiteral("Sem permissão para gravar em %1: verifique se o arquivo não está como "
                              "somente leitura e se o usuário pode gravar na pasta.")
            << QStringLiteral("SQLite 8: attempt to write a readonly database");
        // Long enough for the engine to look at the interrupt check.
        QTest::newRow("interrupted by the program")
            << QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
                   " SELECT count(*) FROM n")
            << true << QStringLiteral("A operação no banco de dados foi interrompida; tente de novo.")
            << QString();
    }
    void EngineErrorsInPortuguese() {
        QFETCH(QString, Sql);
        QFETCH(bool, Interrompe);
        QFETCH(QString, Message);
        QFETCH(QString, Log);
        TestFolder Folder;
        Recorder Record;
        // Uses a bare DbConnection pointed at the folder's file, not TDataLocal. The foreign-key
        // case still expects enforcement on this connection.
        DbConnection Db;
        Db.BeforeConnect = [&] { Db.Database = Folder.DatabasePath(); };
        Db.Open();
        Db.ExecSQL(QStringLiteral(
            "CREATE TABLE PAI (IDC_PAI Integer PRIMARY KEY);"
            "CREATE TABLE FILHO (IDC_FILHO Integer PRIMARY KEY, IDC_PAI Integer REFERENCES PAI,"
            " NOME varchar(10) NOT NULL, CODIGO varchar(10) UNIQUE);"
            "INSERT INTO PAI (IDC_PAI) VALUES (1);"
            "INSERT INTO FILHO (NOME, CODIGO) VALUES ('A', 'X');"));
        // The check returns true every time, so the engine stops the statement the first time it
        // looks. The recursive count to 100000 runs long enough for that to happen.
        if (Interrompe) Db.SetInterruptCheck([] { return true; });
        // arg() fills %1 with the file's native path. Messages without %1 come back unchanged,
        // apart from Qt's warning about a missing argument.
        QCOMPARE(ErrorOf([&] { Db.ExecSQL(Sql); }),
                 Message.arg(QDir::toNativeSeparators(Folder.DatabasePath())));
        // An empty Log means the log must stay empty, as in the interrupted case.
        QCOMPARE(Record.Log, Log.isEmpty() ? QStringList() : QStringList{Log});
    }

    // The template selects no rows (the key IS NULL), and the provider uses IDC_PESAGLEITURA as
    // the key in the WHERE clause. Applying a set with no changes returns true and logs only the
    // success line.
    void ApplyUpdatesReportsOutcome() {
        TestFolder Folder;
        Recorder Record;
        Contexto Context;
        TDataLocal Data(&Context);
        DbQuery Template(&Data.Conexao);
        Template.SQL =
            QStringList{QStringLiteral("SELECT * FROM PESAGEM_LEITURA WHERE IDC_PESAGLEITURA IS NULL;")};
        DbProvider Provider(&Template);
        Provider.SetProviderFlags(QStringLiteral("IDC_PESAGLEITURA"), pfInWhere | pfInKey);
        CachedRecordSet Set;
        Set.setObjectName(QStringLiteral("CdsLeitura"));
        Set.SetProvider(&Provider);
        Set.Open();

        Record.Log.clear();
        QVERIFY(Data.AplicaAtualizacoes(&Set));
        QCOMPARE(Record.Log, QStringList{QStringLiteral("Registro(s) do Leitura gravado(s) com sucesso;")});

        // The edit points the reading at weighing 99, which does not exist, so applying fails on
        // the foreign key. It returns false, LastException holds the operator's message, and the
        // log holds the engine line and then that message.
        Set.Edit();
        Set.FieldByName(QStringLiteral("IDC_PESAGEM")).SetAsInteger(99);
        Set.Post();
        Record.Log.clear();
        QVERIFY(!Data.AplicaAtualizacoes(&Set));
        QCOMPARE(Data.LastException, ChaveEstrangeira);
        QCOMPARE(Record.Log, (QStringList{QStringLiteral("SQLite 787: FOREIGN KEY constraint failed"),
                                          ChaveEstrangeira}));
        // The failed change stays pending in the set, and nothing reaches the table.
        QCOMPARE(Set.ChangeCount(), 1);
        QCOMPARE(Count(Folder.DatabasePath(), QStringLiteral("SELECT count(*) FROM PESAGEM_LEITURA")), 0);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDataLocal)
#include "tst_datalocal.moc"
