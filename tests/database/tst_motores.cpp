// The two engines behind one connection: values read back as written, parameters by position and
// by name, generated keys, rows changed, transactions, and the operator's texts for the engines'
// refusals, the same on the station's file and on a server.
#include "DbError.h"
#include "Motores.h"
#include "postgres/PgPlaceholders.h"

#include <QSemaphore>
#include <QThread>

#include <atomic>

namespace {
// A table of every kind of field the program keeps, and a child that needs a row of it.
void CriaTabelas(BaseVazia& Base) {
    const bool Arquivo = Base.Motor() == TMotor::Arquivo;
    Base.Db.ExecSQL(QStringLiteral("CREATE TABLE T (ID %1, NOME varchar(20) NOT NULL, PESO %2, QUANDO %3,"
                                   " N %4, CONSTRAINT PK_T PRIMARY KEY (ID), CONSTRAINT UQ_T UNIQUE (NOME));"
                                   "CREATE TABLE F (ID %1, IDT integer NOT NULL REFERENCES T (ID),"
                                   " CONSTRAINT PK_F PRIMARY KEY (ID));")
                        .arg(ChaveGerada(Base.Motor()),
                             Arquivo ? QStringLiteral("Decimal(18,4)") : QStringLiteral("numeric(18,4)"),
                             Arquivo ? QStringLiteral("timestamp") : QStringLiteral("timestamp(3)"),
                             Arquivo ? QStringLiteral("integer") : QStringLiteral("bigint")));
}
} // namespace

class TestMotores : public QObject {
    Q_OBJECT
private slots:
    void Placeholders_data() {
        QTest::addColumn<QString>("Sql");
        QTest::addColumn<QString>("Traduzido");
        QTest::addColumn<int>("Quantos");
        QTest::newRow("in order") << "SELECT ?, ?"
                                  << "SELECT $1, $2" << 2;
        QTest::newRow("numbered, repeated") << "SELECT ?2, ?1, ?2"
                                            << "SELECT $2, $1, $2" << 2;
        QTest::newRow("after a number") << "SELECT ?3, ?"
                                        << "SELECT $3, $4" << 4;
        QTest::newRow("named, repeated") << "WHERE a = :de AND b < :ate OR c = :de"
                                         << "WHERE a = $1 AND b < $2 OR c = $1" << 2;
        QTest::newRow("quoted text and names kept") << "SELECT '?:x''?', \"a?\" FROM t WHERE x = ?"
                                                    << "SELECT '?:x''?', \"a?\" FROM t WHERE x = $1" << 1;
        QTest::newRow("comments kept") << "SELECT 1 -- why?\n, ? /* :no ? */"
                                       << "SELECT 1 -- why?\n, $1 /* :no ? */" << 1;
        QTest::newRow("cast is not a name") << "SELECT ?::integer, x::text"
                                            << "SELECT $1::integer, x::text" << 1;
    }
    void Placeholders() {
        QFETCH(QString, Sql);
        QFETCH(QString, Traduzido);
        QFETCH(int, Quantos);
        const PgPlaceholders Resultado = TranslatePlaceholders(Sql);
        QCOMPARE(Resultado.Sql, Traduzido);
        QCOMPARE(Resultado.Count, Quantos);
    }

    void ValoresIdaEVolta_data() { LinhasPorMotor(); }
    void ValoresIdaEVolta() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseVazia Base(Motor);
        CriaTabelas(Base);
        const QDateTime Quando(QDate(2026, 12, 14), QTime(6, 7, 8, 90));
        StatementPtr Insere =
            Base.Db.Prepare(QStringLiteral("INSERT INTO T (NOME, PESO, QUANDO, N) VALUES (?, ?, ?, ?)"));
        Insere->Bind(1, QStringLiteral("JOÃO D'ÁVILA \"X\""));
        Insere->Bind(2, 12.345, FieldKind::Decimal);
        Insere->Bind(3, Quando);
        Insere->Bind(4, QVariant());
        Insere->StepToEnd();
        QCOMPARE(Base.Db.GetLastAutoGenValue(), 1);
        QCOMPARE(Base.Db.RowsChanged(), 1);
        Insere->Bind(1, QStringLiteral("B"));
        Insere->Bind(2, -18000.0, FieldKind::Decimal);
        Insere->Bind(4, qint64(5000000000));
        Insere->StepToEnd();
        QCOMPARE(Base.Db.GetLastAutoGenValue(), 2);

        StatementPtr Le = Base.Db.Prepare(
            QStringLiteral("SELECT ID, NOME, PESO, QUANDO, N FROM T WHERE ID >= :de ORDER BY ID"));
        QCOMPARE(Le->ColumnCount(), 5);
        QCOMPARE(Le->Column(2).Kind, FieldKind::Decimal);
        QCOMPARE(Le->Column(3).Kind, FieldKind::DateTime);
        QCOMPARE(Le->Column(1).Name, QStringLiteral("NOME"));
        Le->Bind(Le->ParameterIndex(QStringLiteral(":de")), 1);
        QVERIFY(Le->Step());
        QCOMPARE(Le->Text(1), QStringLiteral("JOÃO D'ÁVILA \"X\""));
        QCOMPARE(Le->Value(2, FieldKind::Decimal).toDouble(), 12.345);
        QCOMPARE(Le->Value(3, FieldKind::DateTime).toDateTime(), Quando);
        QVERIFY(Le->IsNull(4));
        QVERIFY(Le->Step());
        QCOMPARE(Le->Value(2, FieldKind::Decimal).toDouble(), -18000.0);
        QCOMPARE(Le->Int64(4), qint64(5000000000));
        QVERIFY(!Le->Step());
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT QUANDO FROM T WHERE ID = 1")),
                 QStringList{QStringLiteral("'2026-12-14 06:07:08.090'")});
    }

    void Transacao_data() { LinhasPorMotor(); }
    void Transacao() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseVazia Base(Motor);
        CriaTabelas(Base);
        {
            TransactionGuard Transacao(Base.Db);
            QVERIFY(Base.Db.InTransaction());
            Base.Db.ExecSQL(QStringLiteral("INSERT INTO T (NOME) VALUES ('A')"));
            {
                SavepointGuard Ponto(Base.Db, QStringLiteral("p"));
                Base.Db.ExecSQL(QStringLiteral("INSERT INTO T (NOME) VALUES ('B')"));
            }
            QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT count(*) FROM T")),
                     QStringList{QStringLiteral("0")});
            Transacao.Commit();
        }
        QVERIFY(!Base.Db.InTransaction());
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT NOME FROM T")), QStringList{QStringLiteral("'A'")});
        // A savepoint outside a transaction is the transaction.
        {
            SavepointGuard Ponto(Base.Db, QStringLiteral("p"));
            Base.Db.ExecSQL(QStringLiteral("INSERT INTO T (NOME) VALUES ('C')"));
            Ponto.Release();
        }
        QVERIFY(!Base.Db.InTransaction());
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT count(*) FROM T")), QStringList{QStringLiteral("2")});
    }

    void Recusas_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<QString>("Sql");
        QTest::addColumn<QString>("Mensagem");
        const QList<std::tuple<const char*, const char*, const char*>> Casos = {
            {"unique", "INSERT INTO T (NOME) VALUES ('A')", "Já existe um registro com esse valor"},
            {"foreign key", "INSERT INTO F (IDT) VALUES (99)", "Um dos cadastros informados não existe"},
            {"not null", "INSERT INTO T (PESO) VALUES (1)", "Falta preencher um dado obrigatório"},
        };
        for (TMotor Motor : Motores())
            for (const auto& [Nome, Sql, Mensagem] : Casos)
                QTest::addRow("%s %s", NomeMotor(Motor), Nome)
                    << Motor << QString::fromUtf8(Sql) << QString::fromUtf8(Mensagem);
    }
    void Recusas() {
        QFETCH(TMotor, Motor);
        QFETCH(QString, Sql);
        QFETCH(QString, Mensagem);
        PULA_SEM_SERVIDOR(Motor);
        BaseVazia Base(Motor);
        CriaTabelas(Base);
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO T (NOME) VALUES ('A')"));
        Recorder Record;
        try {
            Base.Db.ExecSQL(Sql);
            QFAIL("the engine took it");
        } catch (const EVtmError& E) {
            QVERIFY2(E.Message().startsWith(Mensagem), qPrintable(E.Message()));
        }
        // The engine's own words go to the log, and the connection stays usable.
        QCOMPARE(Record.Log.size(), 1);
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT count(*) FROM T")), QStringList{QStringLiteral("1")});
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO T (NOME) VALUES ('B')"));
    }

    // Two stations locking the same rows in opposite orders: the server gives up one transaction,
    // which runs again whole, and both end written.
    void ImpasseRepetido() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseVazia Base(TMotor::Servidor);
        CriaTabelas(Base);
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO T (NOME, N) VALUES ('A', 0), ('B', 0)"));
        QSemaphore Primeiros;
        std::atomic<int> Falhas{0}, Tentativas{0};
        auto Estacao = [&](const QString& Primeiro, const QString& Segundo) {
            return QThread::create([&, Primeiro, Segundo] {
                try {
                    DbConnection Db;
                    Db.SetTarget(Base.Db.Target());
                    Db.Open();
                    RunInTransaction(Db, [&] {
                        const bool PrimeiraVez = ++Tentativas <= 2;
                        Db.ExecSQL(QStringLiteral("UPDATE T SET N = N + 1 WHERE NOME = '%1'").arg(Primeiro));
                        // Both hold their first row before either asks for its second.
                        if (PrimeiraVez) {
                            Primeiros.release();
                            Primeiros.acquire(2);
                            Primeiros.release(2);
                        }
                        Db.ExecSQL(QStringLiteral("UPDATE T SET N = N + 1 WHERE NOME = '%1'").arg(Segundo));
                    });
                } catch (const std::exception& E) {
                    qWarning("%s", E.what());
                    ++Falhas;
                }
            });
        };
        std::unique_ptr<QThread> A(Estacao(QStringLiteral("A"), QStringLiteral("B"))),
            B(Estacao(QStringLiteral("B"), QStringLiteral("A")));
        Recorder Record;
        A->start();
        B->start();
        QVERIFY(A->wait(30000));
        QVERIFY(B->wait(30000));
        QCOMPARE(Falhas.load(), 0);
        QVERIFY(Tentativas.load() >= 3);
        QTRY_VERIFY(Record.Log.join(QLatin1Char('\n')).contains(QStringLiteral("Transação repetida")));
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT NOME, N FROM T ORDER BY NOME")),
                 (QStringList{QStringLiteral("'A'|2"), QStringLiteral("'B'|2")}));
    }

    // The server drops the connection in the middle of a transaction: the next statement says so,
    // nothing of the transaction was kept, what it changed in memory is undone, and the connection
    // opens anew.
    void ConexaoPerdida() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseVazia Base(TMotor::Servidor);
        CriaTabelas(Base);
        Recorder Record;
        bool Desfeito = false;
        try {
            TransactionGuard Transacao(Base.Db);
            Base.Db.ExecSQL(QStringLiteral("INSERT INTO T (NOME) VALUES ('A')"));
            Base.Db.UndoOnRollback([&Desfeito] { Desfeito = true; });
            DbConnection Admin;
            Admin.SetTarget(Base.Db.Target());
            Admin.Open();
            Admin.ExecSQL(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                         " WHERE datname = current_database() AND pid <> pg_backend_pid()"));
            Base.Db.ExecSQL(QStringLiteral("INSERT INTO T (NOME) VALUES ('B')"));
            QFAIL("the dropped connection went on");
        } catch (const EDbError& E) {
            QCOMPARE(E.Failure(), DbFailure::ConnectionLost);
            QVERIFY2(
                E.Message().startsWith(QStringLiteral("A ligação com o servidor de banco de dados caiu")),
                qPrintable(E.Message()));
        }
        QVERIFY(Desfeito);
        QVERIFY(!Base.Db.Connected());
        Base.Db.Open();
        QVERIFY(Base.Db.Connected());
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT count(*) FROM T")), QStringList{QStringLiteral("0")});
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO T (NOME) VALUES ('C')"));
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT NOME FROM T")), QStringList{QStringLiteral("'C'")});
    }

    // One live connection per station name: another PC with the same name is refused until the
    // holder's connection ends; the holder's own connection left behind is ended instead. The file
    // has one station and refuses none.
    void EstacaoReivindicada_data() { LinhasPorMotor(); }
    void EstacaoReivindicada() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseVazia Base(Motor);
        const bool Servidor = Motor == TMotor::Servidor;
        const auto Conexao = [&Base] {
            auto Db = std::make_unique<DbConnection>();
            Db->SetTarget(Base.Db.Target());
            Db->Open();
            return Db;
        };
        const QString Portaria = QStringLiteral("PORTARIA 'A'");
        QVERIFY(Base.Db.Engine().ClaimStation(Portaria, QStringLiteral("pc1")));
        QVERIFY(Base.Db.Engine().ClaimStation(Portaria, QStringLiteral("pc1"))); // again: still its own
        std::unique_ptr<DbConnection> Clone = Conexao();
        QCOMPARE(Clone->Engine().ClaimStation(Portaria, QStringLiteral("pc2")), !Servidor);
        QVERIFY(Clone->Engine().ClaimStation(QStringLiteral("BALANÇA 2"), QStringLiteral("pc2")));
        // pc1 reconnects while the server still counts its first connection.
        std::unique_ptr<DbConnection> Volta = Conexao();
        QVERIFY(Volta->Engine().ClaimStation(Portaria, QStringLiteral("pc1")));
        if (Servidor) {
            QVERIFY_THROWS_EXCEPTION(EDbError, Base.Db.ExecSQL(QStringLiteral("SELECT 1")));
            QVERIFY(!Base.Db.Connected());
        }
        // Once the holder has gone, the name is free.
        Volta->Close();
        QVERIFY(Clone->Engine().ClaimStation(Portaria, QStringLiteral("pc2")));
    }

    // A connection the server dropped while it sat unused still reads as open, until used; reopened
    // when dropped, it goes on. Inside a transaction it is left as it is, and the transaction goes on.
    void ConexaoOciosaReaberta_data() { LinhasPorMotor(); }
    void ConexaoOciosaReaberta() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseVazia Base(Motor);
        CriaTabelas(Base);
        Recorder Record;
        {
            TransactionGuard Transacao(Base.Db);
            Base.Db.ExecSQL(QStringLiteral("INSERT INTO T (NOME) VALUES ('A')"));
            Base.Db.ReopenIfDropped();
            Base.Db.ExecSQL(QStringLiteral("INSERT INTO T (NOME) VALUES ('B')"));
            Transacao.Commit();
        }
        if (Motor == TMotor::Servidor) {
            DbConnection Admin;
            Admin.SetTarget(Base.Db.Target());
            Admin.Open();
            Admin.ExecSQL(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity"
                                         " WHERE datname = current_database() AND pid <> pg_backend_pid()"));
            QVERIFY(Base.Db.Connected());
        }
        Base.Db.ReopenIfDropped();
        QVERIFY(Base.Db.Connected());
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO T (NOME) VALUES ('C')"));
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT NOME FROM T ORDER BY NOME")),
                 (QStringList{QStringLiteral("'A'"), QStringLiteral("'B'"), QStringLiteral("'C'")}));
    }

    // A server that cannot be reached says so, and names where it looked, never the password.
    void ServidorInalcancavel() {
        Recorder Record;
        DbConnection Db;
        Db.Server = QStringLiteral(
            "host=/nonexistent/vortim port=1 dbname=x user=u password=segredo connect_timeout=2");
        try {
            Db.Open();
            QFAIL("connected");
        } catch (const EVtmError& E) {
            QVERIFY2(E.Message().startsWith(QStringLiteral("Não foi possível ligar ao servidor")),
                     qPrintable(E.Message()));
            QVERIFY(!E.Message().contains(QLatin1String("segredo")));
        }
        QVERIFY(!Db.Connected());
        QVERIFY(!Record.Log.join(QLatin1Char('\n')).contains(QLatin1String("segredo")));
    }
};

QTEST_GUILESS_MAIN(TestMotores)
#include "tst_motores.moc"
