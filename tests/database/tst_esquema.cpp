// The program's schema on the station's file and on a server: the same tables and view, column for
// column; the triggers' effects; ticket numbers unique and without gaps when stations save at once.
#include "BaseComEsquema.h"
#include "LocalSchema.h"

#include <QThread>

#include <atomic>

namespace {
// Prepares SELECT * on the table or view and reads only the statement's column definitions,
// without stepping a row, so an empty table still yields its layout. Each column becomes one
// string of name, kind as an integer, size, precision and scale, in result order. Comparing two
// such lists therefore catches a column renamed, retyped, resized or moved.
QStringList Colunas(DbConnection& Db, const QString& Tabela) {
    StatementPtr Consulta = Db.Prepare(QStringLiteral("SELECT * FROM %1").arg(Tabela));
    QStringList Lista;
    for (int Coluna = 0; Coluna < Consulta->ColumnCount(); ++Coluna) {
        const FieldDef Def = Consulta->Column(Coluna);
        Lista << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(Def.Name)
                     .arg(int(Def.Kind))
                     .arg(Def.Size)
                     .arg(Def.Precision)
                     .arg(Def.Scale);
    }
    return Lista;
}

// Steps once and returns the first column of the first row as text. With no row it returns
// "(nada)", which matches none of the values these tests expect, so a missing row fails the
// comparison.
QString Valor(DbConnection& Db, const QString& Sql) {
    StatementPtr Consulta = Db.Prepare(Sql);
    return Consulta->Step() ? Consulta->Text(0) : QStringLiteral("(nada)");
}
} // namespace

class TestEsquema : public QObject {
    Q_OBJECT
private slots:
    // One data row per table or view, tagged with its own name so that a failure report names the
    // table.
    void MesmasColunas_data() {
        QTest::addColumn<QString>("Tabela");
        for (const char* Tabela : {"PESSOA",
                                   "PESSOA_EMPRESA",
                                   "PESSOA_MOTORISTA",
                                   "PESSOA_USUARIO",
                                   "EQUIPAMENTO",
                                   "EQUIPAMENTO_BALANCA",
                                   "VEICULO",
                                   "PRODUTO",
                                   "LOCAL",
                                   "LOGIN",
                                   "PESAGEM",
                                   "PESAGEM_EMPRESA",
                                   "PESAGEM_USUARIO",
                                   "PESAGEM_OPERADOR",
                                   "PESAGEM_VEICULO",
                                   "PESAGEM_MOTORISTA",
                                   "PESAGEM_PESSOA",
                                   "PESAGEM_LOCAL",
                                   "PESAGEM_PRODUTO",
                                   "PESAGEM_LEITURA",
                                   "PESAGEM_VEICULO_MOTORISTA",
                                   "PESAGEM_LEITURA_USUARIO",
                                   "PESAGEM_LEITURA_OPERADOR",
                                   "IDC_PESAGEM",
                                   "VW_GRID_PESAGEM",
                                   "CONFIGURACAO",
                                   "USUARIO_ACESSO"})
            QTest::newRow(Tabela) << QString::fromLatin1(Tabela);
    }
    // The file's column list is the reference; the server must reproduce it exactly, order
    // included.
    void MesmasColunas() {
        QFETCH(QString, Tabela);
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseComEsquema Arquivo(TMotor::Arquivo), Servidor(TMotor::Servidor);
        const QStringList DoArquivo = Colunas(Arquivo.Db, Tabela);
        // Two empty lists would compare equal, so the file must first show at least one column.
        QVERIFY(!DoArquivo.isEmpty());
        // The grid view's width is pinned at 55 columns, so a column added to or dropped from both
        // engines alike still fails here.
        if (Tabela == QLatin1String("VW_GRID_PESAGEM")) QCOMPARE(DoArquivo.size(), 55);
        QCOMPARE(Colunas(Servidor.Db, Tabela), DoArquivo);
    }

    // A schema already there is left as it is, and a database of another program is refused.
    void EsquemaDoServidor() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseComEsquema Base(TMotor::Servidor);
        // This row, inserted before preparing again, is the evidence that the existing schema was
        // kept rather than rebuilt: the count must still read 1.
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO) VALUES (1)"));
        PreparaEsquemaServidor(Base.Db);
        QCOMPARE(Valor(Base.Db, QStringLiteral("SELECT count(*) FROM PESAGEM")), QStringLiteral("1"));
        QCOMPARE(Valor(Base.Db, QStringLiteral("SELECT max(VERSAO) FROM VERSAO_ESQUEMA")),
                 QString::number(ServerSchemaVersion));

        // An empty server database with one unrelated table stands for a database another program
        // owns.
        BaseVazia Outra(TMotor::Servidor);
        Outra.Db.ExecSQL(QStringLiteral("CREATE TABLE CLIENTES (ID integer)"));
        try {
            PreparaEsquemaServidor(Outra.Db);
            QFAIL("another program's database was taken");
        } catch (const EVtmError& E) {
            QVERIFY(E.Message().contains(QStringLiteral("outro programa")));
        }
        // to_regclass yields NULL for a relation that does not exist, so true, read here as "1",
        // means no PESAGEM table was created before the refusal.
        QCOMPARE(Valor(Outra.Db, QStringLiteral("SELECT to_regclass('pesagem') IS NULL")),
                 QStringLiteral("1"));
    }

    // A server a former version set up is brought up to this one in place, its weighings kept.
    void EsquemaAtualizado() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseVazia Base(TMotor::Servidor);
        // Builds an older server layout by hand: tables and schema objects, then a version table
        // recording only version 1, so the preparation sees an earlier version rather than an
        // empty or foreign database.
        for (const QString& Statement : ServerTableStatements() + ServerSchemaStatements())
            Base.Db.ExecSQL(Statement);
        Base.Db.ExecSQL(QStringLiteral("CREATE TABLE VERSAO_ESQUEMA (VERSAO integer NOT NULL, DATAHORA"
                                       " timestamp(3) NOT NULL DEFAULT LOCALTIMESTAMP)"));
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO VERSAO_ESQUEMA (VERSAO) VALUES (1)"));
        // This weighing, written before the upgrade, must survive it: the count after is 1.
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO) VALUES (1)"));
        PreparaEsquemaServidor(Base.Db);
        QCOMPARE(Valor(Base.Db, QStringLiteral("SELECT max(VERSAO) FROM VERSAO_ESQUEMA")),
                 QString::number(ServerSchemaVersion));
        QCOMPARE(Valor(Base.Db, QStringLiteral("SELECT count(*) FROM PESAGEM")), QStringLiteral("1"));
        // Each of these four relations must exist once the upgrade has run; a missing one gives a
        // NULL from to_regclass and fails the comparison.
        for (const char* Tabela :
             {"usuario_acesso", "auditoria", "pesagem_cancelamento", "pesagem_leitura_motivo"})
            QCOMPARE(Valor(Base.Db,
                           QStringLiteral("SELECT to_regclass('%1') IS NOT NULL").arg(QLatin1String(Tabela))),
                     QStringLiteral("1"));
    }

    // What the triggers do with a weighing and its readings, on both engines.
    void Gatilhos_data() { LinhasPorMotor(); }
    // Numbering: a weighing with no NUMERO gets 1, an explicit 50 is kept, and an explicit 0
    // counts as no number and gets the next after the highest, 51.
    void Gatilhos() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEsquema Base(Motor);
        DbConnection& Db = Base.Db;
        Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO) VALUES (1)"));
        Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO, NUMERO) VALUES (1, 50)"));
        Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO, NUMERO) VALUES (1, 0)"));
        QCOMPARE(
            LinhasDe(Base, QStringLiteral("SELECT IDC_PESAGEM, NUMERO FROM PESAGEM ORDER BY IDC_PESAGEM")),
            (QStringList{QStringLiteral("1|1"), QStringLiteral("2|50"), QStringLiteral("3|51")}));

        // An entry reading (TIPO 0) and an exit reading (TIPO 1) fill the weighing's entry and
        // exit columns, with milliseconds kept. The net weight is exit minus entry, 12000.5 −
        // 30000 = −17999.5, and its sign is not forced positive.
        Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA)"
                                  " VALUES (1, 0, 30000, '2026-12-14 08:00:00.250')"));
        Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA)"
                                  " VALUES (1, 1, 12000.5, '2026-12-14 09:30:00.000')"));
        QCOMPARE(
            LinhasDe(Base, QStringLiteral("SELECT ENTRADA_PESO, ENTRADA_DATAHORA, SAIDA_PESO, SAIDA_DATAHORA,"
                                          " PESO_LIQUIDO FROM PESAGEM WHERE IDC_PESAGEM = 1")),
            QStringList{QStringLiteral(
                "30000|'2026-12-14 08:00:00.250'|12000.5|'2026-12-14 09:30:00.000'|-17999.5")});
        // A second exit reading on a weighing that already has one is refused with
        // ReadingRefusedMessage(), and the stored exit weight stays 12000.5.
        try {
            Db.ExecSQL(
                QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (1, 1, 5)"));
            QFAIL("a second exit was taken");
        } catch (const EVtmError& E) {
            QCOMPARE(E.Message(), ReadingRefusedMessage());
        }
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT SAIDA_PESO FROM PESAGEM WHERE IDC_PESAGEM = 1")),
                 QStringList{QStringLiteral("12000.5")});
    }

    // A station's history copied in goes as it was recorded: the readings of a completed weighing are
    // taken and leave its weights alone, in the copy's transaction only.
    void CopiaDeHistorico() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseComEsquema Base(TMotor::Servidor);
        DbConnection& Db = Base.Db;
        {
            TransactionGuard Transacao(Db);
            // The copy mode is switched on inside the open transaction, before any row is written.
            CopiaHistoricoNaTransacao(Db);
            // The weights arrive already complete, and 17900 is deliberately not 30000 − 12000, so
            // a recomputation from the readings would show up as 18000.
            Db.ExecSQL(
                QStringLiteral("INSERT INTO PESAGEM (TIPO, NUMERO, ENTRADA_PESO, SAIDA_PESO, PESO_LIQUIDO)"
                               " VALUES (1, 7, 30000, 12000, 17900)"));
            // The third reading is a second exit, which outside the copy would be refused, as the
            // Gatilhos test shows.
            for (const char* Leitura : {"(1, 0, 30000)", "(1, 1, 12000)", "(1, 1, 12100)"})
                Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES ") +
                           QLatin1String(Leitura));
            Transacao.Commit();
        }
        // A count of 3 shows all three readings were stored, and the weights read back exactly as
        // inserted.
        QCOMPARE(
            LinhasDe(Base, QStringLiteral("SELECT ENTRADA_PESO, SAIDA_PESO, PESO_LIQUIDO, (SELECT count(*)"
                                          " FROM PESAGEM_LEITURA) FROM PESAGEM")),
            QStringList{QStringLiteral("30000|12000|17900|3")});
        // After Commit the copy mode is over, so the same second exit is refused again.
        try {
            Db.ExecSQL(
                QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (1, 1, 5)"));
            QFAIL("a reading was taken after the copy's transaction");
        } catch (const EVtmError& E) {
            QCOMPARE(E.Message(), ReadingRefusedMessage());
        }
    }

    // A station hears of a weighing another wrote once that one committed, within two seconds; the
    // file, which no other station writes, has nothing to tell.
    void AvisoDePesagem_data() { LinhasPorMotor(); }
    void AvisoDePesagem() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEsquema Base(Motor);
        // A second connection to the same target stands for another station, listening on the
        // "pesagem" channel.
        DbConnection Ouvinte;
        Ouvinte.SetTarget(Base.Db.Target());
        Ouvinte.Open();
        Ouvinte.Listen(QStringLiteral("pesagem"));
        // Only the server provides a notification socket; on the file it is negative.
        QCOMPARE(Ouvinte.NotificationSocket() >= 0, Motor == TMotor::Servidor);
        {
            TransactionGuard Transacao(Base.Db);
            Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO) VALUES (1)"));
            Base.Db.ExecSQL(
                QStringLiteral("INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA) VALUES (1, 'ABC1D23')"));
            // Nothing has arrived while the writer's transaction is open: the notice is delivered
            // only on commit.
            QVERIFY(Ouvinte.TakeNotifications().empty());
            Transacao.Commit();
        }
        // On the file, nothing arrives even after the commit, and the test ends there.
        if (Motor == TMotor::Arquivo) {
            QVERIFY(Ouvinte.TakeNotifications().empty());
            return;
        }
        // Taken as they come, so that a look finding none loses none.
        std::vector<DbNotification> Recebidas;
        auto Recebeu = [&] {
            for (DbNotification& Nova : Ouvinte.TakeNotifications())
                Recebidas.push_back(std::move(Nova));
            return !Recebidas.empty();
        };
        // Retries Recebeu until it is true or 2000 ms pass.
        QTRY_VERIFY_WITH_TIMEOUT(Recebeu(), 2000);
        // Exactly one notice arrives, although the transaction wrote two rows in two tables. Its
        // payload, "1", matches the IDC_PESAGEM of the only weighing.
        QCOMPARE(Recebidas.size(), std::size_t(1));
        QCOMPARE(Recebidas[0].Channel, QStringLiteral("pesagem"));
        QCOMPARE(Recebidas[0].Payload, QStringLiteral("1"));
    }

    // A station's save still open keeps no other station from saving: the number is taken as the
    // save commits, so they are given in the order the saves committed.
    void SalvaSemEsperarOutraEstacao() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseComEsquema Base(TMotor::Servidor);
        DbConnection Outra;
        // Copies the server settings into a separate session that stands for the second station.
        Outra.Server = Base.Db.Server;
        Outra.Open();
        // Bounded, so that a wait for the first station's save fails here instead of hanging.
        Outra.ExecSQL(QStringLiteral("SET lock_timeout = '3s'"));
        // This transaction stays open across the other station's whole save.
        TransactionGuard Aberta(Base.Db);
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO) VALUES (1)"));
        {
            TransactionGuard Transacao(Outra);
            Outra.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO) VALUES (1)"));
            Transacao.Commit();
        }
        Aberta.Commit();
        // The first station inserted first and took IDC_PESAGEM 1, but committed second and so got
        // NUMERO 2. Numbers handed out on insert would read 1|1, 2|2. A counter locked on insert
        // would have made the other station hit lock_timeout and throw.
        QCOMPARE(
            LinhasDe(Base, QStringLiteral("SELECT IDC_PESAGEM, NUMERO FROM PESAGEM ORDER BY IDC_PESAGEM")),
            (QStringList{QStringLiteral("1|2"), QStringLiteral("2|1")}));
    }

    // Stations saving at once on the server: every number once, none skipped by a save rolled back.
    void NumerosSemRepeticaoNemLacuna() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseComEsquema Base(TMotor::Servidor);
        constexpr int Estacoes = 4, Pesagens = 25;
        std::atomic<int> Falhas{0};
        std::vector<std::unique_ptr<QThread>> Threads;
        for (int Estacao = 0; Estacao < Estacoes; ++Estacao) {
            // Each thread opens its own connection. Any exception is counted in the atomic and
            // checked on the main thread after all threads have finished.
            Threads.emplace_back(QThread::create([&Base, &Falhas] {
                try {
                    DbConnection Db;
                    Db.Server = Base.Db.Server;
                    Db.Open();
                    for (int Pesagem = 0; Pesagem < Pesagens; ++Pesagem) {
                        TransactionGuard Transacao(Db);
                        Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO) VALUES (1)"));
                        // Every third save is given up after it took its number.
                        if (Pesagem % 3 != 2) Transacao.Commit();
                    }
                } catch (const std::exception& E) {
                    qWarning("%s", E.what());
                    ++Falhas;
                }
            }));
            Threads.back()->start();
        }
        for (auto& Thread : Threads)
            QVERIFY(Thread->wait(60000));
        QCOMPARE(Falhas.load(), 0);
        // 4 × (25 − 25 / 3) = 4 × (25 − 8) = 68 committed weighings.
        const int Gravadas = Estacoes * (Pesagens - Pesagens / 3);
        // Row count, distinct count and maximum all 68, with a minimum of 1, means the numbers are
        // exactly 1 to 68: none repeated and none skipped.
        QCOMPARE(
            LinhasDe(Base, QStringLiteral("SELECT count(*), count(DISTINCT NUMERO), min(NUMERO), max(NUMERO)"
                                          " FROM PESAGEM")),
            QStringList{QStringLiteral("%1|%1|1|%1").arg(Gravadas)});
        // The count the list reads followed every save committed, and none given up.
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT QUANTIDADE FROM VW_QUANTIDADE_PESAGEM")),
                 QStringList{QString::number(Gravadas)});
    }

    // How many weighings there are, as the list reads it: weighings in, a save given up, weighings
    // gone, and on the server the whole table emptied.
    void QuantidadeDePesagens_data() { LinhasPorMotor(); }
    void QuantidadeDePesagens() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEsquema Base(Motor);
        const auto Quantidade = [&Base] {
            return Valor(Base.Db, QStringLiteral("SELECT QUANTIDADE FROM VW_QUANTIDADE_PESAGEM"));
        };
        QCOMPARE(Quantidade(), QStringLiteral("0"));
        {
            TransactionGuard Transacao(Base.Db);
            for (int Pesagem = 0; Pesagem < 3; ++Pesagem)
                Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO) VALUES (1)"));
            Transacao.Commit();
        }
        {
            // This guard leaves scope without Commit, so the fourth insert is rolled back and the
            // count stays 3.
            TransactionGuard Desistida(Base.Db);
            Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO) VALUES (1)"));
        }
        QCOMPARE(Quantidade(), QStringLiteral("3"));
        // Removes the committed weighings with IDC_PESAGEM 1 and 2 of the three, leaving 1.
        Base.Db.ExecSQL(QStringLiteral("DELETE FROM PESAGEM WHERE IDC_PESAGEM < 3"));
        QCOMPARE(Quantidade(), QStringLiteral("1"));
        // Only the server runs TRUNCATE, and in PostgreSQL it fires no per-row delete triggers;
        // the view must still read 0 afterwards.
        if (Motor == TMotor::Servidor) {
            Base.Db.ExecSQL(QStringLiteral("TRUNCATE PESAGEM CASCADE"));
            QCOMPARE(Quantidade(), QStringLiteral("0"));
        }
    }
};

// Runs the test class under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestEsquema)
#include "tst_esquema.moc"
