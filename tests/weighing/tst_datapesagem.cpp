// The weighing record set module: loading, completing and saving a weighing, on the station's file
// and on a server.
#include "ContextoTrabalho.h"
#include "Motores.h"
#include "OutraEstacao.h"
#include "PesoDigitado.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// These are the child tables that get exactly one row per saved weighing, each tied to it through
// IDC_PESAGEM; PESAGEM_VEICULO_MOTORISTA is left out because it links vehicle and driver rows and
// is checked on its own.
const QStringList Filhas = {QStringLiteral("PESAGEM_EMPRESA"),   QStringLiteral("PESAGEM_USUARIO"),
                            QStringLiteral("PESAGEM_OPERADOR"),  QStringLiteral("PESAGEM_VEICULO"),
                            QStringLiteral("PESAGEM_MOTORISTA"), QStringLiteral("PESAGEM_PESSOA"),
                            QStringLiteral("PESAGEM_LOCAL"),     QStringLiteral("PESAGEM_PRODUTO"),
                            QStringLiteral("PESAGEM_LEITURA")};

// A station's program on Base's database after its start-up checks, and the weighing module on it.
struct Estacao {
    // The context outlives both modules because it is declared first, and TDataLocal is given its
    // address.
    TContextoSimples Context;
    std::unique_ptr<TDataLocal> Local;
    std::unique_ptr<TDataPesagem> Data;
    // TDataLocal is built on the server of the base's connection, not on that connection itself,
    // so the program works over its own connection beside the test's Db.
    explicit Estacao(const BaseVazia& Base) : Local(std::make_unique<TDataLocal>(&Context, Base.Db.Server)) {
        // The three checks run before TDataPesagem is made, which follows the order of the
        // program's own start-up.
        Local->VerificaEquipamento();
        Local->VerificaEmpresa();
        Local->VerificaUsuario();
        // TDataPesagem is given the local module by reference, so Local must outlive Data; Data is
        // declared after Local and is therefore destroyed first.
        Data = std::make_unique<TDataPesagem>(*Local);
    }
};

// A database on Motor set up as at program start, the weighing module on it, and SQL beside the
// program's connection for setting up and reading what was stored (each row's columns joined by
// '|', a null as NULL, a text in single quotes).
// What the program logs and shows is caught from before it starts.
struct ComRecorder {
    // Declared in a base listed before BaseVazia and Estacao, so it exists before either of them
    // is built and catches what they log.
    Recorder Record;
};

// Bases are built in the order listed: Recorder, then the database, then the station on it.
struct Modulo : ComRecorder, BaseVazia, Estacao {
    // The cast hands Estacao the BaseVazia subobject, which is already built because it comes
    // earlier in the base list; moving Estacao ahead of BaseVazia would give it an unbuilt base.
    explicit Modulo(TMotor Motor) : BaseVazia(Motor), Estacao(static_cast<const BaseVazia&>(*this)) {}
    // Runs on the test's own connection, not the program's M.Local->Conexao, so it stands in for
    // work done outside the program.
    void Executa(const QString& Sql) { Db.ExecSQL(Sql); }
    // Gives back the error an SQL statement on the test's connection raises.
    QString Erro(const QString& Sql) {
        return ErrorOf([&] { Db.ExecSQL(Sql); });
    }
    QStringList Linhas(const QString& Sql) const { return LinhasDe(*this, Sql); }
    // Table may carry a WHERE clause, since it is simply appended after FROM.
    int Count(const QString& Table) const {
        return Linhas(QStringLiteral("SELECT count(*) FROM ") + Table).value(0).toInt();
    }
    // Every row of the weighings' snapshot tables (or of all their tables), in key order.
    QStringList LinhasPesagem(bool SoInstantaneos = false) const {
        // PESAGEM_VEICULO_MOTORISTA is added to the child tables here because it is not in Filhas.
        QStringList Tabelas = Filhas + QStringList{QStringLiteral("PESAGEM_VEICULO_MOTORISTA")};
        // With SoInstantaneos the readings and PESAGEM itself are left out, so the result can
        // still match after a new reading changed PESAGEM's derived weights.
        if (SoInstantaneos)
            Tabelas.removeOne(QStringLiteral("PESAGEM_LEITURA"));
        else
            Tabelas.prepend(QStringLiteral("PESAGEM"));
        // Each table's name goes before its rows, so rows that move from one table to another
        // still make the snapshots differ.
        QStringList Todas;
        for (const QString& Tabela : Tabelas)
            Todas << Tabela + QLatin1Char(':')
                  << Linhas(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(Tabela));
        return Todas;
    }
    // Edit is called before each field is set, so a field can be set right after a save or a load
    // without the caller putting the set in edit first.
    void Set(CachedRecordSet& Cds, const char* Field, const QVariant& Value) {
        Cds.Edit();
        Cds.FieldByName(QLatin1String(Field)).SetAsVariant(Value);
    }
    // A new weighing with plate, state, driver name and an entry reading, saved as "Gravar" does.
    int GravaNova(double Peso = 30000) {
        // Key 0 asks for a new entry/exit weighing whose next reading is the entry.
        Data->PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
        Set(Data->CdsVeiculo, "PLACA", QStringLiteral("ABC1D23"));
        Set(Data->CdsVeiculo, "UF", QStringLiteral("GO"));
        Set(Data->CdsMotorista, "NOME", QStringLiteral("JOÃO D'ÁVILA"));
        Set(Data->CdsLeitura, "PESO", Peso);
        // The check runs before the save, and the save is skipped when the check fails.
        if (!Data->PesagemDadosOK() || !Data->PesagemGravaDados()) return 0;
        return Data->CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsInteger();
    }
};

// The rows of a table of cases, once per engine, each named after its engine too.
QTestData& Linha(TMotor Motor, const char* Nome) {
    // Motor is always pushed as the first column, so every table built with this helper must
    // declare the Motor column first.
    return QTest::addRow("%s: %s", NomeMotor(Motor), Nome) << Motor;
}

// The message names weighing 000000001, so the cases that expect it must refuse the first weighing
// saved on a fresh database.
const QString Concluida = QStringLiteral("Não foi possível gravar as informações.\r\nA pesagem 000000001 "
                                         "já está concluída e não pode ser alterada nem pesada de novo. "
                                         "Para pesar o veículo outra vez, use \"Nova pesagem\".");
} // namespace

class TestDataPesagem : public QObject {
    Q_OBJECT
private slots:
    void NewWeighing_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<int>("Key");
        QTest::addColumn<int>("Leitura");
        for (TMotor Motor : Motores()) {
            // Key 0 asks for a new weighing with its entry reading next.
            Linha(Motor, "key 0") << 0 << int(tpsleiInicial);
            // An unknown key is expected to open a new weighing too, here with its exit reading
            // next.
            Linha(Motor, "unknown key") << 999 << int(tpsleiFinal);
        }
    }
    void NewWeighing() {
        QFETCH(TMotor, Motor);
        QFETCH(int, Key);
        QFETCH(int, Leitura);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        QVERIFY(M.Data->PesagemDados(Key, tippsgEntradaSaida, TPsgLeituraTipo(Leitura)));
        TDataPesagem& D = *M.Data;
        // Both keys give an inserted weighing with no key yet.
        QCOMPARE(D.CdsPesagem.State(), DataSetState::Insert);
        QCOMPARE(D.CdsPesagem.FieldByName(QStringLiteral("TIPO")).AsInteger(), 1);
        QVERIFY(D.CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).IsNull());
        QCOMPARE(D.CdsVeiculo.State(), DataSetState::Insert);
        // PLACA starts as an empty string rather than null.
        QVERIFY(!D.CdsVeiculo.FieldByName(QStringLiteral("PLACA")).IsNull());
        QCOMPARE(D.CdsVeiculo.FieldByName(QStringLiteral("PLACA")).AsString(), QString());
        // The new reading starts at order 1 with weight 0 and the reading type asked for.
        QCOMPARE(D.CdsLeitura.FieldByName(QStringLiteral("ORDEM")).AsInteger(), 1);
        QCOMPARE(D.CdsLeitura.FieldByName(QStringLiteral("PESO")).AsFloat(), 0.0);
        QCOMPARE(D.CdsLeitura.FieldByName(QStringLiteral("TIPO")).AsInteger(), Leitura);
        // DATAHORA is filled when the set is opened, so it only has to be within five seconds of
        // now.
        QVERIFY(qAbs(D.CdsLeitura.FieldByName(QStringLiteral("DATAHORA"))
                         .AsDateTime()
                         .secsTo(QDateTime::currentDateTime())) < 5);
        // The snapshot sets open empty and in browse, with nothing being inserted.
        for (CachedRecordSet* Cds : {&D.CdsEmpresa, &D.CdsUsuario, &D.CdsOperador, &D.CdsMotorista,
                                     &D.CdsPessoa, &D.CdsLocal, &D.CdsProduto}) {
            QVERIFY(Cds->Active());
            QVERIFY(Cds->IsEmpty());
            QCOMPARE(Cds->State(), DataSetState::Browse);
        }
        // The search sets open empty, with case-insensitive filtering.
        for (CachedRecordSet* Cds :
             {&D.CdsPesqMotorista, &D.CdsPesqPessoa, &D.CdsPesqLocal, &D.CdsPesqProduto})
            QVERIFY(Cds->Active() && Cds->IsEmpty() && Cds->FilterCaseInsensitive);
        // Field definitions are pinned here: twelve reading fields, a SmallInt weighing type and a
        // 128-character driver e-mail.
        QCOMPARE(D.CdsLeitura.FieldDefs().size(), 12);
        QCOMPARE(D.CdsPesagem.FieldByName(QStringLiteral("TIPO")).Kind(), FieldKind::SmallInt);
        QCOMPARE(D.CdsMotorista.FieldByName(QStringLiteral("EMAIL")).Size(), 128);
    }

    void SaveNewWeighing_data() { LinhasPorMotor(); }
    void SaveNewWeighing() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        // One second of slack before the save, since the stored DATAHORA is compared against it
        // below.
        const QDateTime Antes = QDateTime::currentDateTime().addSecs(-1);
        const int Chave = M.GravaNova();
        // On a fresh database the first weighing gets key 1.
        QCOMPARE(Chave, 1);
        QCOMPARE(M.Count(QStringLiteral("PESAGEM")), 1);
        // Each child table gets exactly one row, tied to weighing 1.
        for (const QString& Tabela : Filhas)
            QCOMPARE(M.Linhas(QStringLiteral("SELECT count(*), min(IDC_PESAGEM) FROM ") + Tabela),
                     QStringList{QStringLiteral("1|1")});
        QCOMPARE(M.Linhas(QStringLiteral(
                     "SELECT IDC_PESAGVEICULO, IDC_PESAGMOTORISTA FROM PESAGEM_VEICULO_MOTORISTA")),
                 QStringList{QStringLiteral("1|1")});
        QCOMPARE(M.Linhas(QStringLiteral("SELECT PLACA, UF FROM PESAGEM_VEICULO")),
                 QStringList{QStringLiteral("'ABC1D23'|'GO'")});
        // The quote inside the name is stored as typed.
        QCOMPARE(M.Linhas(QStringLiteral("SELECT NOME FROM PESAGEM_MOTORISTA")),
                 QStringList{QStringLiteral("'JOÃO D'ÁVILA'")});
        // The company snapshot row is written even though both its key and its name are null.
        QCOMPARE(M.Count(QStringLiteral("PESAGEM_EMPRESA WHERE IDC_EMPRESA IS NULL AND NOME IS NULL")), 1);
        // After a successful save no set holds pending changes.
        for (CachedRecordSet* Cds : M.Data->Conjuntos())
            QCOMPARE(Cds->ChangeCount(), 0);

        // The reload brings what the database derived.
        TDataPesagem& D = *M.Data;
        QVERIFY(D.PesagemDados(Chave, tippsgEntradaSaida, tpsleiInicial));
        // NUMERO is shown with nine digits, so number 1 reads 000000001.
        QCOMPARE(D.CdsPesagem.FieldByName(QStringLiteral("NUMERO")).DisplayText(),
                 QStringLiteral("000000001"));
        QCOMPARE(D.CdsPesagem.FieldByName(QStringLiteral("ENTRADA_PESO")).AsFloat(), 30000.0);
        // With only the entry weighed the net weight stays null.
        QVERIFY(D.CdsPesagem.FieldByName(QStringLiteral("PESO_LIQUIDO")).IsNull());
        QVERIFY(D.CdsPesagem.FieldByName(QStringLiteral("DATAHORA")).AsDateTime() >= Antes);
        // A stored weighing reloads with its vehicle in edit and a new reading in insert, ready
        // for the exit.
        QCOMPARE(D.CdsVeiculo.State(), DataSetState::Edit);
        QCOMPARE(D.CdsMotorista.RecordCount(), 1);
        QCOMPARE(D.CdsLeitura.State(), DataSetState::Insert);
        QVERIFY(M.Record.Messages.isEmpty());
    }

    void SaveExitWeighing_data() { LinhasPorMotor(); }
    void SaveExitWeighing() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        const int Chave = M.GravaNova();
        // The second weighing checks that saving the first one's exit touches no other weighing.
        M.GravaNova(25000); // a second weighing that must stay as it is
        QMap<QString, int> Antes;
        for (const QString& Tabela :
             Filhas + QStringList{QStringLiteral("PESAGEM"), QStringLiteral("PESAGEM_VEICULO_MOTORISTA")})
            Antes[Tabela] = M.Count(Tabela);

        TDataPesagem& D = *M.Data;
        // The weighing is loaded with its exit as the next reading, so the new reading's TIPO is
        // 1.
        QVERIFY(D.PesagemDados(Chave, tippsgEntradaSaida, tpsleiFinal));
        QCOMPARE(D.CdsLeitura.FieldByName(QStringLiteral("TIPO")).AsInteger(), 1);
        M.Set(D.CdsLeitura, "PESO", 12000);
        QVERIFY(D.PesagemDadosOK());
        QVERIFY(D.PesagemGravaDados());
        // Only PESAGEM_LEITURA gains a row; every snapshot table and PESAGEM keep their counts, so
        // the exit adds a reading and copies no snapshot.
        for (auto It = Antes.cbegin(); It != Antes.cend(); ++It)
            QCOMPARE(M.Count(It.key()), It.value() + (It.key() == QStringLiteral("PESAGEM_LEITURA") ? 1 : 0));
        // Net weight is exit minus entry: 12000 - 30000 = -18000.
        QCOMPARE(M.Linhas(QStringLiteral("SELECT ENTRADA_PESO, SAIDA_PESO, PESO_LIQUIDO, NUMERO "
                                         "FROM PESAGEM WHERE IDC_PESAGEM = 1")),
                 QStringList{QStringLiteral("30000|12000|-18000|1")});
        QCOMPARE(M.Linhas(QStringLiteral("SELECT IDC_PESAGEM FROM PESAGEM_LEITURA WHERE TIPO = 1")),
                 QStringList{QStringLiteral("1")});
        QCOMPARE(
            M.Linhas(QStringLiteral("SELECT ENTRADA_PESO, SAIDA_PESO FROM PESAGEM WHERE IDC_PESAGEM = 2")),
            QStringList{QStringLiteral("25000|NULL")});
    }

    // The newest entry/exit weighing with an entry weight and no exit weight, its plate compared
    // without case and surrounding spaces; the plate is a value, never SQL.
    void OpenWeighingOfAPlate_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<QString>("Placa");
        QTest::addColumn<int>("Chave");
        QTest::addColumn<qint64>("Numero");
        for (TMotor Motor : Motores()) {
            // Weighings 1 and 2 both hold this plate, the second stored as ' abc1d23 '; weighing
            // 2, with the larger key and number 123, is the one expected.
            Linha(Motor, "newest of two") << QStringLiteral("ABC1D23") << 2 << qint64(123);
            Linha(Motor, "case and spaces") << QStringLiteral(" abc1d23 ") << 2 << qint64(123);
            // The stored plate X'Y1234 matches x'y1234 without case, which shows the quote goes
            // through as part of the value.
            Linha(Motor, "with a quote") << QStringLiteral("x'y1234") << 6 << qint64(127);
            // Weighing 3 has an exit weight, weighing 4 is a single weighing (TIPO 0), and
            // weighing 5 has no entry weight, so none of them is open.
            Linha(Motor, "closed") << QStringLiteral("FEC4A56") << 0 << qint64(0);
            Linha(Motor, "single weighing") << QStringLiteral("UNI0A00") << 0 << qint64(0);
            Linha(Motor, "no entry weight") << QStringLiteral("SEM0E00") << 0 << qint64(0);
            Linha(Motor, "unknown") << QStringLiteral("QWE1R23") << 0 << qint64(0);
            Linha(Motor, "empty") << QString() << 0 << qint64(0);
            // Percent and underscore would match as LIKE wildcards; no match is expected, so the
            // plate has to be compared as it is.
            Linha(Motor, "percent") << QStringLiteral("ABC%") << 0 << qint64(0);
            Linha(Motor, "underscore") << QStringLiteral("ABC1D2_") << 0 << qint64(0);
            // If the plate were spliced into SQL this would match every row; it has to find
            // nothing.
            Linha(Motor, "injection") << QStringLiteral("' OR ''='") << 0 << qint64(0);
        }
    }
    void OpenWeighingOfAPlate() {
        QFETCH(TMotor, Motor);
        QFETCH(QString, Placa);
        QFETCH(int, Chave);
        QFETCH(qint64, Numero);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        M.Executa(QStringLiteral(
            "INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO, ENTRADA_PESO, SAIDA_PESO) VALUES"
            " (1, 120, 1, 30000, NULL), (2, 123, 1, 28000, NULL), (3, 124, 1, 30000, 12000),"
            " (4, 125, 0, 30000, NULL), (5, 126, 1, NULL, NULL), (6, 127, 1, 20000, NULL);"
            "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA) VALUES (1, 'ABC1D23'),"
            " (2, ' abc1d23 '), (3, 'FEC4A56'), (4, 'UNI0A00'), (5, 'SEM0E00'), (6, 'X''Y1234');"));
        // Achado starts at 0, so the not-found rows pass whether the call sets it to 0 or leaves
        // it untouched.
        qint64 Achado = 0;
        QCOMPARE(M.Data->PesagemAbertaDaPlaca(Placa, &Achado), Chave);
        QCOMPARE(Achado, Numero);
        QVERIFY(M.Record.Messages.isEmpty());
    }

    // A plate the register holds brings its vehicle into the snapshot, however it was typed; an
    // unknown plate stays as typed, and takes out what a registered plate had brought.
    void VehicleOfThePlate_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<QString>("Antes"); // a plate taken before, or none
        QTest::addColumn<QString>("Placa");
        QTest::addColumn<bool>("Registrada");
        QTest::addColumn<QString>("Veiculo");
        // Vehicle 7's values joined by '|' in the column order read below, and vehicle 8's key,
        // plate and state with empty register fields.
        const QString Sete = QStringLiteral("7|ABC1234|MT|01234567890|15000.5|45000|60|2|02|03"),
                      Oito = QStringLiteral("8|ABC1D23|GO|||||||");
        for (TMotor Motor : Motores()) {
            // A lower-case plate with a hyphen finds ABC1234, so the typed plate is normalised
            // before the lookup.
            Linha(Motor, "old plate with hyphen, lower case")
                << QString() << QStringLiteral("abc-1234") << true << Sete;
            Linha(Motor, "Mercosul plate") << QString() << QStringLiteral("ABC1D23") << true << Oito;
            // An unknown plate keeps the SP typed earlier and leaves every register field empty.
            Linha(Motor, "unknown plate")
                << QString() << QStringLiteral("QWE1R23") << false << QStringLiteral("|QWE1R23|SP|||||||");
            Linha(Motor, "not a plate")
                << QString() << QStringLiteral("ABC-12") << false << QStringLiteral("|ABC-12|SP|||||||");
            // The earlier registered plate brought MT and its register data; the unknown plate
            // clears all of them, the state included, which is why UF ends empty and not SP.
            Linha(Motor, "registered, then unknown") << QStringLiteral("ABC1234") << QStringLiteral("QWE1R23")
                                                     << false << QStringLiteral("|QWE1R23||||||||");
            // A second registered plate replaces the first one's data with vehicle 8's.
            Linha(Motor, "registered, then another")
                << QStringLiteral("ABC1234") << QStringLiteral("abc1d23") << true << Oito;
        }
    }
    void VehicleOfThePlate() {
        QFETCH(TMotor, Motor);
        QFETCH(QString, Antes);
        QFETCH(QString, Placa);
        QFETCH(bool, Registrada);
        QFETCH(QString, Veiculo);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        M.Executa(QStringLiteral("INSERT INTO VEICULO (IDC_VEICULO, PLACA, UF, RENAVAM, TARA, CAPACIDADE_KG,"
                                 " CAPACIDADE_M3, TIPO, TPROD, TPCAR) VALUES"
                                 " (7, 'ABC1234', 'MT', '01234567890', 15000.5, 45000, 60, 2, '02', '03'),"
                                 " (8, 'ABC1D23', 'GO', NULL, NULL, NULL, NULL, NULL, NULL, NULL);"));
        TDataPesagem& D = *M.Data;
        D.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
        // SP is typed before the plate, so it can be seen whether the register's state replaces
        // it.
        M.Set(D.CdsVeiculo, "UF", QStringLiteral("SP"));
        if (!Antes.isEmpty()) {
            M.Set(D.CdsVeiculo, "PLACA", Antes);
            // The earlier plate must be found in the register for the replacement case to mean
            // anything.
            QVERIFY(D.VeiculoDaPlaca());
        }
        M.Set(D.CdsVeiculo, "PLACA", Placa);
        QCOMPARE(D.VeiculoDaPlaca(), Registrada);
        QStringList Valores;
        for (const char* Coluna : {"IDC_VEICULO", "PLACA", "UF", "RENAVAM", "TARA", "CAPACIDADE_KG",
                                   "CAPACIDADE_M3", "TIPO", "TPROD", "TPCAR"})
            Valores << D.CdsVeiculo.FieldByName(QLatin1String(Coluna)).AsVariant().toString();
        QCOMPARE(Valores.join(QLatin1Char('|')), Veiculo);

        // The weighing keeps the register's key.
        M.Set(D.CdsLeitura, "PESO", 30000);
        QVERIFY(D.PesagemDadosOK() && D.PesagemGravaDados());
        // The first field of the expected row is the register's key, empty for an unknown plate,
        // in which case the stored key must be NULL.
        const QString Chave = Veiculo.section(QLatin1Char('|'), 0, 0);
        // The second field is the plate as it ends up, so "abc-1234" is expected stored as
        // ABC1234.
        QCOMPARE(M.Linhas(QStringLiteral("SELECT IDC_VEICULO, PLACA FROM PESAGEM_VEICULO")),
                 QStringList{QStringLiteral("%1|'%2'").arg(Chave.isEmpty() ? QStringLiteral("NULL") : Chave,
                                                           Veiculo.section(QLatin1Char('|'), 1, 1))});
        QVERIFY(M.Record.Messages.isEmpty());
    }

    // The type asked for is a new weighing's; a stored one keeps the type it was saved with.
    void StoredWeighingKeepsItsType_data() { LinhasPorMotor(); }
    void StoredWeighingKeepsItsType() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        const int Chave = M.GravaNova();
        // Asked as a single weighing, the stored one still loads with TIPO 1 and accepts its exit.
        QVERIFY(M.Data->PesagemDados(Chave, tippsgUnica, tpsleiFinal));
        QCOMPARE(M.Data->CdsPesagem.FieldByName(QStringLiteral("TIPO")).AsInteger(), 1);
        M.Set(M.Data->CdsLeitura, "PESO", 12000);
        QVERIFY(M.Data->PesagemDadosOK() && M.Data->PesagemGravaDados());
        QCOMPARE(M.Linhas(QStringLiteral("SELECT TIPO, SAIDA_PESO FROM PESAGEM")),
                 QStringList{QStringLiteral("1|12000")});
    }

    // A weighing is never weighed again: complete (its exit weighed, or a single weighing saved),
    // or already holding the reading, it refuses the reading whichever way it comes (the module's
    // save, the program's connection, another program's), and every row stays as it was.
    void WeighingIsNeverWeighedAgain_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<QString>("Pesagem"); // "concluída", "única", "aberta" (entry only)
        QTest::addColumn<QString>("Caminho");
        QTest::addColumn<int>("Leitura");
        QTest::addColumn<QString>("Recusa");
        const QString Gravacao = QStringLiteral("gravação"), Programa = QStringLiteral("conexão do programa"),
                      Outra = QStringLiteral("outra conexão"),
                      Gatilho =
                          QStringLiteral("A pesagem já tem essa leitura: uma leitura gravada não é "
                                         "substituída, e uma pesagem concluída não pode ser alterada. Para "
                                         "pesar o veículo outra vez, use \"Nova pesagem\".");
        for (TMotor Motor : Motores()) {
            Linha(Motor, "exit weighed again") << "concluída" << Gravacao << 1 << Concluida;
            Linha(Motor, "entry weighed again") << "concluída" << Gravacao << 0 << Concluida;
            Linha(Motor, "exit reading, program's connection") << "concluída" << Programa << 1 << Gatilho;
            Linha(Motor, "exit reading, another connection") << "concluída" << Outra << 1 << Gatilho;
            Linha(Motor, "entry reading, another connection") << "concluída" << Outra << 0 << Gatilho;
            Linha(Motor, "single weighing saved again") << "única" << Gravacao << 0 << Concluida;
            Linha(Motor, "single weighing, another connection") << "única" << Outra << 0 << Gatilho;
            Linha(Motor, "single weighing's exit, another connection") << "única" << Outra << 1 << Gatilho;
            Linha(Motor, "open weighing's entry again")
                << "aberta" << Gravacao << 0
                << QStringLiteral(
                       "Não foi possível gravar as informações.\r\nA pesagem 000000001 já tem a leitura "
                       "de entrada, que não é substituída.");
            Linha(Motor, "open weighing's entry, another connection") << "aberta" << Outra << 0 << Gatilho;
            Linha(Motor, "exit weighed by another station meanwhile")
                << "aberta" << QStringLiteral("gravação após outra estação") << 1 << Concluida;
        }
    }
    void WeighingIsNeverWeighedAgain() {
        QFETCH(TMotor, Motor);
        QFETCH(QString, Pesagem);
        QFETCH(QString, Caminho);
        QFETCH(int, Leitura);
        QFETCH(QString, Recusa);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        TDataPesagem& D = *M.Data;
        // Every reading inserted by SQL carries the same fixed time, so the rows compared below
        // never differ by when they were written.
        const auto Insercao = [](int Chave, int Tipo, double Peso) {
            return QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA)"
                                  " VALUES (%1, %2, %3, '2026-12-01 10:00:00.000')")
                .arg(Chave)
                .arg(Tipo)
                .arg(Peso);
        };
        int Chave = 0;
        // A single weighing is saved with its only reading; the other kinds start as an entry-only
        // weighing from GravaNova.
        if (Pesagem == QStringLiteral("única")) {
            D.PesagemDados(0, tippsgUnica, tpsleiInicial);
            M.Set(D.CdsLeitura, "PESO", 30000);
            QVERIFY(D.PesagemDadosOK() && D.PesagemGravaDados());
            Chave = D.CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsInteger();
        } else {
            Chave = M.GravaNova();
        }
        // A complete weighing also gets its exit of 14000.
        if (Pesagem == QStringLiteral("concluída")) {
            QVERIFY(D.PesagemDados(Chave, tippsgEntradaSaida, tpsleiFinal));
            M.Set(D.CdsLeitura, "PESO", 14000);
            QVERIFY(D.PesagemDadosOK() && D.PesagemGravaDados());
        }
        // The key has to be 1, because the expected messages name weighing 000000001.
        QCOMPARE(Chave, 1);
        M.GravaNova(25000); // another weighing, which stays as it is too
        // Both module-save paths begin with "gravação"; the longer one adds another station's exit
        // before the save.
        const bool PelaGravacao = Caminho.startsWith(QStringLiteral("gravação"));
        if (PelaGravacao) {
            // The operator opens the weighing to weigh it, and changes what he sees as well.
            QVERIFY(D.PesagemDados(Chave, tippsgEntradaSaida, TPsgLeituraTipo(Leitura)));
            M.Set(D.CdsMotorista, "NOME", QStringLiteral("OUTRO MOTORISTA"));
            M.Set(D.CdsVeiculo, "PLACA", QStringLiteral("XYZ9A87"));
            // Driver, plate and weight are all changed, so the refused save must drop the snapshot
            // changes as well as the reading.
            M.Set(D.CdsLeitura, "PESO", 12800);
            // Another station weighs its exit while the window is open.
            if (Caminho != QStringLiteral("gravação")) M.Executa(Insercao(Chave, 1, 14000));
        }
        // Taken after every set-up write, so nothing that happens from here on may change any row.
        const QStringList Antes = M.LinhasPesagem();

        if (PelaGravacao) {
            QVERIFY(D.PesagemDadosOK());
            // The check still passes; it is the save that refuses, with exactly one message logged
            // and no transaction left open.
            QVERIFY(!D.PesagemGravaDados());
            QCOMPARE(M.Record.Messages, QStringList{Recusa});
            QVERIFY(!M.Local->Conexao.InTransaction());
        } else if (Caminho == QStringLiteral("conexão do programa")) {
            // Through the program's own connection the database's refusal is expected word for
            // word.
            QCOMPARE(ErrorOf([&] { M.Local->Conexao.ExecSQL(Insercao(Chave, Leitura, 12800)); }), Recusa);
        } else {
            // Through the test's connection, which stands for another program, the same refusal is
            // expected.
            QCOMPARE(M.Erro(Insercao(Chave, Leitura, 12800)), Recusa);
        }
        QCOMPARE(M.LinhasPesagem(), Antes);
    }

    // Two stations on one weighing: station A has it open for its exit while station B saves the
    // exit, before A's save or while A saves. A waits for B's save to end, is refused as a whole,
    // and what B saved stays.
    void SecondStationOnTheSameWeighing_data() {
        QTest::addColumn<TMotor>("Motor");
        // When true, B's insert is still uncommitted while A saves.
        QTest::addColumn<bool>("Durante"); // B's save is still open when A saves
        for (TMotor Motor : Motores()) {
            Linha(Motor, "B saved before") << false;
            Linha(Motor, "B saving meanwhile") << true;
        }
    }
    void SecondStationOnTheSameWeighing() {
        QFETCH(TMotor, Motor);
        QFETCH(bool, Durante);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        const int Chave = M.GravaNova();
        QCOMPARE(Chave, 1);
        // Only the snapshot tables are kept, because B's exit is expected to change PESAGEM and
        // the readings.
        const QStringList Instantaneos = M.LinhasPesagem(true);

        // Station A opens the weighing for its exit, and changes what it sees as well.
        TDataPesagem& A = *M.Data;
        QVERIFY(A.PesagemDados(Chave, tippsgEntradaSaida, tpsleiFinal));
        M.Set(A.CdsMotorista, "NOME", QStringLiteral("OUTRO MOTORISTA"));
        M.Set(A.CdsVeiculo, "PLACA", QStringLiteral("XYZ9A87"));
        M.Set(A.CdsLeitura, "PESO", 12800);
        QVERIFY(A.PesagemDadosOK());

        bool Gravou = false;
        if (Durante) {
            // B works on the same database as M's connection, through a connection of its own.
            OutraEstacao B(M.Db.Target());
            B.Conexao.ExecSQL(QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA)"
                                             " VALUES (1, 1, 14000, '2026-12-01 10:00:00.000')"));
            // B is expected to commit only once A's save is waiting on it; B.Esperada() below
            // requires that A did wait.
            B.ConfirmaQuandoEsperada();
            // A's save runs while B's insert is still pending.
            Gravou = A.PesagemGravaDados();
            B.Termina();
            QCOMPARE(B.Erro(), QString());
            QVERIFY(B.Esperada());
        } else {
            // Here B is a full second station on the same base, whose exit save finishes before A
            // saves.
            Estacao B(static_cast<const BaseVazia&>(M));
            QVERIFY(B.Data->PesagemDados(Chave, tippsgEntradaSaida, tpsleiFinal));
            M.Set(B.Data->CdsLeitura, "PESO", 14000);
            QVERIFY(B.Data->PesagemDadosOK() && B.Data->PesagemGravaDados());
            Gravou = A.PesagemGravaDados();
        }
        // In both orders A is refused as a whole with the completed-weighing message and leaves no
        // transaction open.
        QVERIFY(!Gravou);
        QCOMPARE(M.Record.Messages, QStringList{Concluida});
        QVERIFY(!M.Local->Conexao.InTransaction());
        // The driver and plate that A changed are absent from the snapshots.
        QCOMPARE(M.LinhasPesagem(true), Instantaneos);
        QCOMPARE(M.Linhas(QStringLiteral("SELECT ENTRADA_PESO, SAIDA_PESO, PESO_LIQUIDO FROM PESAGEM")),
                 QStringList{QStringLiteral("30000|14000|-16000")});
        QCOMPARE(M.Linhas(QStringLiteral("SELECT TIPO, PESO FROM PESAGEM_LEITURA ORDER BY TIPO")),
                 (QStringList{QStringLiteral("0|30000"), QStringLiteral("1|14000")}));
    }

    // What kind of failure a save ended in, for the window to offer what fits: the weighing as another
    // station saved it when that station completed it or removed what this one changes.
    void SaveFailureKinds_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<QString>("Outra"); // what another station does meanwhile
        QTest::addColumn<bool>("BalancaDesconhecida");
        QTest::addColumn<int>("Falha");
        for (TMotor Motor : Motores()) {
            // With nothing done elsewhere the save succeeds and reports no failure.
            Linha(Motor, "saved") << QString() << false << int(TFalhaGravacao::Nenhuma);
            // An exit saved elsewhere after the load counts as the weighing being changed.
            Linha(Motor, "exit saved elsewhere")
                << "INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (1, 1, 14000)" << false
                << int(TFalhaGravacao::Alterada);
            // Removing the driver snapshot that this station edits also counts as changed, and the
            // message has to say another user changed the record.
            Linha(Motor, "driver removed elsewhere")
                << "DELETE FROM PESAGEM_VEICULO_MOTORISTA; DELETE FROM PESAGEM_MOTORISTA" << false
                << int(TFalhaGravacao::Alterada);
            // Scale 5 is not registered, so the save is refused rather than reported as changed.
            Linha(Motor, "an unknown scale") << QString() << true << int(TFalhaGravacao::Recusada);
        }
    }
    void SaveFailureKinds() {
        QFETCH(TMotor, Motor);
        QFETCH(QString, Outra);
        QFETCH(bool, BalancaDesconhecida);
        QFETCH(int, Falha);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        QCOMPARE(M.GravaNova(), 1);
        TDataPesagem& D = *M.Data;
        QVERIFY(D.PesagemDados(1, tippsgEntradaSaida, tpsleiFinal));
        M.Set(D.CdsMotorista, "NOME", QStringLiteral("OUTRO MOTORISTA"));
        M.Set(D.CdsLeitura, "PESO", 12800);
        // Set after the load and before the save, like the operator's own changes.
        if (BalancaDesconhecida) M.Set(D.CdsLeitura, "IDC_BALANCA", 5);
        if (!Outra.isEmpty()) M.Executa(Outra);
        QVERIFY(D.PesagemDadosOK());
        // The save returns true only when there was no failure, and each failure logs exactly one
        // message.
        QCOMPARE(D.PesagemGravaDados(), Falha == int(TFalhaGravacao::Nenhuma));
        QCOMPARE(int(D.FalhaGravacao()), Falha);
        QCOMPARE(M.Record.Messages.size(), Falha == int(TFalhaGravacao::Nenhuma) ? 0 : 1);
        if (Outra.startsWith(QLatin1String("DELETE")))
            QVERIFY2(M.Record.Messages[0].contains(RegistroAlteradoPorOutro),
                     qPrintable(M.Record.Messages[0]));
    }

    void FailedSaveLeavesNoTraceAndCanBeRepeated_data() { LinhasPorMotor(); }
    void FailedSaveLeavesNoTraceAndCanBeRepeated() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        TDataPesagem& D = *M.Data;
        D.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
        M.Set(D.CdsVeiculo, "PLACA", QStringLiteral("XYZ9876"));
        M.Set(D.CdsMotorista, "NOME", QStringLiteral("MARIA"));
        // The reading names a scale that is not registered: the last set written is refused.
        M.Set(D.CdsLeitura, "IDC_BALANCA", 5);
        M.Set(D.CdsLeitura, "PESO", 30000);
        QVERIFY(D.PesagemDadosOK());
        QVERIFY(!D.PesagemGravaDados());
        QCOMPARE(M.Record.Messages,
                 QStringList{QStringLiteral(
                     "Não foi possível gravar as informações.\r\nUm dos cadastros informados não existe, ou "
                     "o registro ainda é usado por outro: confira os dados e tente de novo.")});
        // Nothing of the attempt stays: no transaction, no weighing, no child row.
        QVERIFY(!M.Local->Conexao.InTransaction());
        QCOMPARE(M.Count(QStringLiteral("PESAGEM")), 0);
        for (const QString& Tabela : Filhas)
            QCOMPARE(M.Count(Tabela), 0);
        // What the operator entered is kept, and no key of the failed attempt stays behind.
        QCOMPARE(D.CdsVeiculo.FieldByName(QStringLiteral("PLACA")).AsString(), QStringLiteral("XYZ9876"));
        // The keys the failed attempt used are cleared again, so the retry gets fresh ones.
        QVERIFY(D.CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).IsNull());
        QVERIFY(D.CdsVeiculo.FieldByName(QStringLiteral("IDC_PESAGVEICULO")).IsNull());
        // The company snapshot set is empty again after the rollback.
        QVERIFY(D.CdsEmpresa.IsEmpty());

        // With the cause removed, "Gravar" again stores the weighing once and whole, under the first
        // number: the server's keys may have moved on, its numbers never.
        D.CdsLeitura.Edit();
        // Clearing the scale removes the cause of the refusal; the test does nothing else before
        // saving again.
        D.CdsLeitura.FieldByName(QStringLiteral("IDC_BALANCA")).Clear();
        QVERIFY(D.PesagemDadosOK());
        QVERIFY(D.PesagemGravaDados());
        const QString Chave = D.CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsString();
        // Only the station's file is expected to reuse key 1; on a server the key may have moved
        // on, but the number must still be 1.
        if (Motor == TMotor::Arquivo) QCOMPARE(Chave, QStringLiteral("1"));
        QCOMPARE(M.Linhas(QStringLiteral("SELECT IDC_PESAGEM, NUMERO, ENTRADA_PESO FROM PESAGEM")),
                 QStringList{Chave + QStringLiteral("|1|30000")});
        // Each child table holds exactly one row, tied to the retried key, so nothing from the
        // failed attempt was kept.
        for (const QString& Tabela : Filhas)
            QCOMPARE(M.Linhas(QStringLiteral("SELECT count(*), min(IDC_PESAGEM) FROM ") + Tabela),
                     QStringList{QStringLiteral("1|") + Chave});
        QCOMPARE(M.Count(QStringLiteral("PESAGEM_VEICULO_MOTORISTA")), 1);
    }

    // Columns the program never sets take the table's default, also a required one added to the
    // database by a newer version, and also when the save is repeated after a refusal.
    void UnsetColumnsTakeTheirDefaults_data() { LinhasPorMotor(); }
    void UnsetColumnsTakeTheirDefaults() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        const QStringList Tabelas = QStringList{QStringLiteral("PESAGEM")} + Filhas;
        // A NOT NULL column with a default is added to every table, which the program knows
        // nothing about and never sets.
        for (const QString& Tabela : Tabelas)
            M.Executa(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN VERSAO Integer NOT NULL DEFAULT 2").arg(Tabela));
        TDataPesagem& D = *M.Data;
        D.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
        M.Set(D.CdsVeiculo, "PLACA", QStringLiteral("ABC1D23"));
        M.Set(D.CdsLeitura, "PESO", 30000);
        // The first save is refused on purpose, so the retry has to insert the new column's
        // default too.
        M.Set(D.CdsLeitura, "IDC_BALANCA", 5); // not registered: the first save is refused
        QVERIFY(D.PesagemDadosOK());
        QVERIFY(!D.PesagemGravaDados());
        D.CdsLeitura.Edit();
        D.CdsLeitura.FieldByName(QStringLiteral("IDC_BALANCA")).Clear();
        QVERIFY(D.PesagemDadosOK());
        QVERIFY(D.PesagemGravaDados());
        // The vehicle's TIPO, never set by the test, takes its default of 0.
        QCOMPARE(M.Linhas(QStringLiteral("SELECT TIPO FROM PESAGEM_VEICULO")),
                 QStringList{QStringLiteral("0")});
        for (const QString& Tabela : Tabelas)
            QCOMPARE(M.Linhas(QStringLiteral("SELECT VERSAO FROM ") + Tabela),
                     QStringList{QStringLiteral("2")});
    }

    // A weight typed by hand is marked in the weighings' grid, on its side only.
    void TypedWeightIsMarked_data() { LinhasPorMotor(); }
    void TypedWeightIsMarked() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        TDataPesagem& D = *M.Data;
        D.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
        M.Set(D.CdsLeitura, "PESO", 30000);
        // The message and the disconnected flag together mark the reading as typed by hand.
        M.Set(D.CdsLeitura, "MENSAGEM", MensagemPesoDigitado);
        M.Set(D.CdsLeitura, "CONECTADO", 0);
        QVERIFY(D.PesagemDadosOK() && D.PesagemGravaDados());
        DbQuery Grade(&M.Local->Conexao);
        // The typed-weight parameters come first and the weighing's key is appended after them for
        // :chave.
        Grade.Params = ParametrosPesoDigitado()
                       << D.CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsInteger();
        Grade.SQL = QStringList{
            SelectComPesoDigitado(QStringLiteral("VW_GRID_PESAGEM grd WHERE grd.IDC_PESAGEM = :chave"))};
        Grade.Open();
        QVERIFY(!Grade.Eof());
        // Only the entry was typed, so only the entry's column carries the mark.
        QCOMPARE(Grade.FieldByName(QStringLiteral("ENTRADA_DIGITADA")).AsString(), MarcaPesoDigitado);
        QCOMPARE(Grade.FieldByName(QStringLiteral("SAIDA_DIGITADA")).AsString(), QString());
        QCOMPARE(Grade.FieldByName(QStringLiteral("ENTRADA_PESO")).AsFloat(), 30000.0);
    }

    void ClosedWeighingSavesNothing_data() { LinhasPorMotor(); }
    void ClosedWeighingSavesNothing() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        M.Data->PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
        // With the weighing set closed the save does nothing: it returns false, logs nothing and
        // opens no transaction.
        M.Data->CdsPesagem.Close();
        QVERIFY(!M.Data->PesagemGravaDados());
        QVERIFY(M.Record.Messages.isEmpty());
        QVERIFY(!M.Local->Conexao.InTransaction());
        QCOMPARE(M.Count(QStringLiteral("PESAGEM_LEITURA")), 0);
    }

    void LoadingReplacesWhatWasEntered_data() { LinhasPorMotor(); }
    void LoadingReplacesWhatWasEntered() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        // No key is given, so the weighing is expected to get key 1 on this fresh database.
        M.Executa(QStringLiteral("INSERT INTO PESAGEM (TIPO) VALUES (1);"
                                 "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, UF) VALUES (1, 'MT');"));
        TDataPesagem& D = *M.Data;
        QVERIFY(D.PesagemDados(1, tippsgEntradaSaida, tpsleiFinal));
        QCOMPARE(D.CdsVeiculo.State(), DataSetState::Edit);
        // A stored null plate loads as an empty string, just as on a new weighing.
        QVERIFY(!D.CdsVeiculo.FieldByName(QStringLiteral("PLACA")).IsNull());
        QCOMPARE(D.CdsVeiculo.FieldByName(QStringLiteral("UF")).AsString(), QStringLiteral("MT"));
        M.Set(D.CdsMotorista, "NOME", QStringLiteral("ENTRADO"));
        M.Set(D.CdsVeiculo, "UF", QStringLiteral("SP"));
        // Loading again discards the typed driver and state, and the stored MT comes back.
        QVERIFY(D.PesagemDados(1, tippsgEntradaSaida, tpsleiFinal));
        QVERIFY(D.CdsMotorista.IsEmpty());
        QCOMPARE(D.CdsVeiculo.FieldByName(QStringLiteral("UF")).AsString(), QStringLiteral("MT"));
        // The reading set never shows stored readings.
        M.Executa(QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (1, 0, 5)"));
        QVERIFY(D.PesagemDados(1, tippsgEntradaSaida, tpsleiFinal));
        // The stored reading of 5 does not show up: the set stays empty and the weight reads 0.
        QCOMPARE(D.CdsLeitura.FieldByName(QStringLiteral("PESO")).AsFloat(), 0.0);
        QCOMPARE(D.CdsLeitura.RecordCount(), 0);
    }

    // Who took each reading: the entry by one user, the exit, typed, by another. The weighing's user
    // and operator snapshots name who recorded it; each reading names its own author, the typed one
    // keeps its reason, and the trail holds each save once, in the save's transaction.
    void ReadingsNameWhoTookThem_data() { LinhasPorMotor(); }
    void ReadingsNameWhoTookThem() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Modulo M(Motor);
        // Person 1 gets a name and CPF, and a second user, person 7, is added with an RG, so each
        // reading's author can be told apart.
        M.Executa(QStringLiteral(
            "UPDATE PESSOA SET NOME = 'ANA LIMA', CPFCNPJ = '111.222.333-44' WHERE IDC_PESSOA = 1;"
            "INSERT INTO PESSOA (IDC_PESSOA, NOME, RG) VALUES (7, 'BRUNO SOUZA', '1234567');"
            "INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (7);"));
        TDataPesagem& D = *M.Data;
        M.Local->Conexao.Usuario = 1;
        D.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
        M.Set(D.CdsVeiculo, "PLACA", QStringLiteral("ABC1D23"));
        M.Set(D.CdsProduto, "NOME", QStringLiteral("SOJA"));
        M.Set(D.CdsLeitura, "PESO", 30000);
        // The entry is saved as user 1 with no reason.
        QVERIFY(D.PesagemDadosOK() && D.PesagemGravaDados({1, {}}));
        const QString Chave = D.CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsString();

        M.Local->Conexao.Usuario = 7;
        QVERIFY(D.PesagemDados(Chave.toInt(), tippsgEntradaSaida, tpsleiFinal));
        M.Set(D.CdsLeitura, "PESO", 12000);
        M.Set(D.CdsLeitura, "MENSAGEM", MensagemPesoDigitado);
        // The exit is typed and saved as user 7 with a reason padded with spaces; the trail below
        // holds it trimmed.
        QVERIFY(D.PesagemDadosOK() && D.PesagemGravaDados({7, QStringLiteral("  balança sem comunicação ")}));
        // Saved again, the complete weighing is refused and the trail gets nothing more.
        QVERIFY(D.PesagemDados(Chave.toInt(), tippsgEntradaSaida, tpsleiFinal));
        M.Set(D.CdsLeitura, "PESO", 11000);
        // The third save is refused, so the trail below must show only the entry and the exit.
        QVERIFY(D.PesagemDadosOK() && !D.PesagemGravaDados({7, {}}));

        // Both snapshots name user 1, who recorded the weighing, even after user 7 saved the exit.
        for (const char* Tabela : {"PESAGEM_USUARIO", "PESAGEM_OPERADOR"})
            QCOMPARE(M.Linhas(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(Tabela))),
                     QStringList{QStringLiteral("1|%1|1|'ANA LIMA'|'111.222.333-44'|NULL").arg(Chave)});
        // Each reading names its own author; only the typed exit has a reason row, hence the LEFT
        // JOIN.
        QCOMPARE(M.Linhas(QStringLiteral(
                     "SELECT lei.TIPO, aut.IDC_USUARIO, aut.NOME, mot.MOTIVO FROM PESAGEM_LEITURA lei"
                     " JOIN PESAGEM_LEITURA_AUTOR aut ON aut.IDC_PESAGLEITURA = lei.IDC_PESAGLEITURA"
                     " LEFT JOIN PESAGEM_LEITURA_MOTIVO mot ON mot.IDC_PESAGLEITURA = lei.IDC_PESAGLEITURA"
                     " ORDER BY lei.TIPO")),
                 (QStringList{QStringLiteral("0|1|'ANA LIMA'|NULL"),
                              QStringLiteral("1|7|'BRUNO SOUZA'|'balança sem comunicação'")}));
        // The PESO_DIGITADO trail row is keyed by the exit reading's key, not the weighing's.
        const QString Saida =
            M.Linhas(QStringLiteral("SELECT IDC_PESAGLEITURA FROM PESAGEM_LEITURA WHERE TIPO = 1")).value(0);
        // Three trail rows in insertion order: entry by user 1, exit by user 7, then the typed
        // weight with its trimmed reason.
        QCOMPARE(M.Linhas(QStringLiteral("SELECT ACAO, TABELA, CHAVE, NUMERO_PESAGEM, IDC_USUARIO, MOTIVO"
                                         " FROM AUDITORIA ORDER BY IDC_AUDITORIA")),
                 (QStringList{
                     QStringLiteral("'PESAGEM_ENTRADA'|'PESAGEM'|'%1'|1|1|NULL").arg(Chave),
                     QStringLiteral("'PESAGEM_SAIDA'|'PESAGEM'|'%1'|1|7|NULL").arg(Chave),
                     QStringLiteral("'PESO_DIGITADO'|'PESAGEM_LEITURA'|'%1'|1|7|'balança sem comunicação'")
                         .arg(Saida)}));
        // What the operator saved, as the trail shows it.
        auto Depois = [&](const char* Acao) {
            const QString Texto = M.Linhas(QStringLiteral("SELECT DEPOIS FROM AUDITORIA WHERE ACAO = '%1'")
                                               .arg(QLatin1String(Acao)))
                                      .value(0);
            // The surrounding single quotes are cut off before the JSON is parsed.
            return QJsonDocument::fromJson(Texto.mid(1).chopped(1).toUtf8()).object();
        };
        // Entry and exit carry the same weighing fields and differ only in weight.
        for (const auto& [Acao, Peso] : {std::pair{"PESAGEM_ENTRADA", 30000.0}, {"PESAGEM_SAIDA", 12000.0}}) {
            const QJsonObject Valores = Depois(Acao);
            QCOMPARE(Valores.value(QStringLiteral("numero")).toInt(), 1);
            QCOMPARE(Valores.value(QStringLiteral("peso")).toDouble(), Peso);
            QCOMPARE(Valores.value(QStringLiteral("placa")).toString(), QStringLiteral("ABC1D23"));
            QCOMPARE(Valores.value(QStringLiteral("produto")).toString(), QStringLiteral("SOJA"));
            QCOMPARE(Valores.value(QStringLiteral("pessoa")).toString(), QString());
            const QDateTime Hora = QDateTime::fromString(Valores.value(QStringLiteral("datahora")).toString(),
                                                         QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            QVERIFY(qAbs(Hora.secsTo(QDateTime::currentDateTime())) < 60);
        }
        // The typed-weight row holds only the weight.
        QCOMPARE(Depois("PESO_DIGITADO"), (QJsonObject{{QStringLiteral("peso"), 12000}}));
    }

    // Runs only on the station's file engine, so it needs no server and does not skip.
    void ReferenceIsEmptyWithoutModule() {
        Modulo M(TMotor::Arquivo);
        // The global reference points at the live module and is emptied when the module is
        // destroyed.
        QCOMPARE(DataPesagem, M.Data.get());
        M.Data.reset();
        QCOMPARE(DataPesagem, nullptr);
    }
};

QTEST_GUILESS_MAIN(TestDataPesagem)
#include "tst_datapesagem.moc"
