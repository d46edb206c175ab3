// Voiding a weighing: an administrator's, with a reason; the weighing and its readings stay, its
// void and the trail's row go in together, and it takes no reading afterwards; on both engines.
#include "BaseComEsquema.h"
#include "BuscaPesagem.h"
#include "CancelamentoPesagem.h"
#include "LocalSchema.h"
#include "PesagemCancelada.h"
#include "SituacaoPesagem.h"

#include <QJsonDocument>
#include <QJsonObject>

// Registering these types lets the QTest data columns below hold a profile and a list of keys, and
// lets QFETCH read them back.
Q_DECLARE_METATYPE(TPerfil)
Q_DECLARE_METATYPE(std::vector<qint64>)

namespace {
// Weighing 1 (number 41): entry and exit read, plate ABC1D23; 2 (number 42): entry only.
const QStringList Pesagens = {
    QStringLiteral("INSERT INTO PESSOA (IDC_PESSOA, NOME) VALUES (1, 'EMPRESA')"),
    QStringLiteral("INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (1)"),
    UserAccessSeedStatement(),
    QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO) VALUES (1, 41, 1)"),
    QStringLiteral("INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (1, 'ABC1D23', 'GO')"),
    QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (1, 0, 30000)"),
    QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (1, 1, 12000.5)"),
    QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO) VALUES (2, 42, 1)"),
    QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (2, 0, 31000)"),
};

// Each test builds one of these, so every case starts from the same seeded weighings on the engine
// under test.
struct Base : BaseComEsquema {
    // The seed statements run in list order, because the child rows refer to the person and
    // weighing keys inserted before them.
    explicit Base(TMotor Motor) : BaseComEsquema(Motor) {
        for (const QString& Sql : Pesagens)
            Db.ExecSQL(Sql);
        // Every void made through Db is done as user 1, which is why the void's row and the
        // trail's row are expected to name user 1.
        Db.Usuario = 1;
    }
    // Rows come back as text: columns joined by '|', a null as NULL and a text in single quotes,
    // which is the form the expected strings below are written in.
    QStringList Linhas(const QString& Sql) const { return LinhasDe(*this, Sql); }
    // Everything a weighing is made of, as stored.
    QStringList Pesagem() const {
        // The three tables are read in key order, so two snapshots compare equal only if no row
        // was added, removed or changed.
        return Linhas(QStringLiteral("SELECT * FROM PESAGEM ORDER BY IDC_PESAGEM")) +
               Linhas(QStringLiteral("SELECT * FROM PESAGEM_LEITURA ORDER BY IDC_PESAGLEITURA")) +
               Linhas(QStringLiteral("SELECT * FROM PESAGEM_VEICULO ORDER BY IDC_PESAGVEICULO"));
    }
};

// The reason used by every case that should pass; the refusal cases change only one input at a
// time against it.
const QString MotivoValido = QStringLiteral("Placa digitada errada na entrada");
} // namespace

// Each case runs on every engine that LinhasPorMotor or Motores yields, and PULA_SEM_SERVIDOR
// skips an engine whose server is not reachable.
class TstCancelamento : public QObject {
    Q_OBJECT
private slots:
    void CancelaSemApagar_data() { LinhasPorMotor(); }
    void CancelaSemApagar() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Base B(Motor);
        // The snapshot is taken before the void so the comparison below can prove the void left
        // the weighing and its readings untouched.
        const QStringList Antes = B.Pesagem();
        // The reason is padded with two spaces and a newline, and the stored reason is expected to
        // be MotivoValido exactly, so the reason must be trimmed before it is stored.
        CancelaPesagem(B.Db, TPerfil::Administrador, 1,
                       QStringLiteral("  ") + MotivoValido + QStringLiteral("\n"));

        // The weighing and its readings are as they were: a void adds, it never changes or deletes.
        QCOMPARE(B.Pesagem(), Antes);
        // Exactly one void row is expected, for weighing 1 by user 1, holding the trimmed reason.
        QCOMPARE(
            B.Linhas(QStringLiteral("SELECT IDC_PESAGEM, IDC_USUARIO, MOTIVO FROM PESAGEM_CANCELAMENTO")),
            QStringList{QStringLiteral("1|1|'%1'").arg(MotivoValido)});
        // Reading the void back through CancelamentoDe checks that it finds what was stored, not
        // only that the row exists.
        const std::optional<TCancelamento> Cancelamento = CancelamentoDe(B.Db, 1);
        QVERIFY(Cancelamento);
        QCOMPARE(Cancelamento->Motivo, MotivoValido);
        // The timestamp is set by the save itself, so it only needs to fall within a minute of
        // now.
        QVERIFY(qAbs(Cancelamento->DataHora.secsTo(QDateTime::currentDateTime())) < 60);
        // Weighing 2 was not voided, so CancelamentoDe must give no value for it.
        QVERIFY(!CancelamentoDe(B.Db, 2));

        // The trail's row names the user, the weighing and its weights as they were.
        const QStringList Trilha = B.Linhas(QStringLiteral(
            "SELECT IDC_USUARIO, USUARIO_LOGIN, ACAO, TABELA, CHAVE, NUMERO_PESAGEM, MOTIVO FROM AUDITORIA"));
        // One trail row is expected: user 1, login 'admin', action PESAGEM_CANCELADA on table
        // PESAGEM, key '1', weighing number 41, and the trimmed reason.
        QCOMPARE(
            Trilha,
            QStringList{
                QStringLiteral("1|'admin'|'PESAGEM_CANCELADA'|'PESAGEM'|'1'|41|'%1'").arg(MotivoValido)});
        // ANTES holds the weighing as it was before the void, as JSON text.
        const QString Json = B.Linhas(QStringLiteral("SELECT ANTES FROM AUDITORIA")).value(0);
        // The text comes back wrapped in the single quotes that LinhasDe puts around a text, so
        // the first and last characters are cut off before it is parsed.
        const QJsonObject Pesagem = QJsonDocument::fromJson(Json.mid(1, Json.size() - 2).toUtf8()).object();
        QCOMPARE(Pesagem.value(QStringLiteral("NUMERO")).toInt(), 41);
        QCOMPARE(Pesagem.value(QStringLiteral("ENTRADA_PESO")).toDouble(), 30000.0);
        QCOMPARE(Pesagem.value(QStringLiteral("SAIDA_PESO")).toDouble(), 12000.5);
        // The net weight is exit minus entry: 12000.5 - 30000 = -17999.5.
        QCOMPARE(Pesagem.value(QStringLiteral("PESO_LIQUIDO")).toDouble(), -17999.5);
        QCOMPARE(Pesagem.value(QStringLiteral("PLACA")).toString(), QStringLiteral("ABC1D23"));
    }

    // An open weighing voided takes no exit: the database refuses the reading, and the save's own
    // check says why first.
    void CanceladaNaoRecebeSaida_data() { LinhasPorMotor(); }
    void CanceladaNaoRecebeSaida() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Base B(Motor);
        // Before the void an exit reading would be accepted, so the refusal checked below is
        // caused by the void and not by the weighing itself.
        QCOMPARE(SituacaoPesagem(B.Db, 2).RecusaGravacao(tpsleiFinal), std::nullopt);
        CancelaPesagem(B.Db, TPerfil::Administrador, 2, MotivoValido);
        const TSituacaoPesagem Situacao = SituacaoPesagem(B.Db, 2);
        // SituacaoPesagem is read again after the void; the value taken before it is not reused.
        QVERIFY(Situacao.Cancelada);
        QCOMPARE(Situacao.RecusaGravacao(tpsleiFinal), std::optional<QString>(VoidedWeighingMessage()));
        // The insert goes straight to the database, past the save's check, so only the database
        // can refuse it; its error must carry the same message.
        const QString Erro = ErrorOf([&] {
            B.Db.ExecSQL(
                QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (2, 1, 12000)"));
        });
        QVERIFY2(Erro.contains(VoidedWeighingMessage()), qPrintable(Erro));
        // SAIDA_PESO staying NULL shows that the refused reading left nothing behind in the
        // weighing.
        QCOMPARE(B.Linhas(QStringLiteral("SELECT SAIDA_PESO FROM PESAGEM WHERE IDC_PESAGEM = 2")),
                 QStringList{QStringLiteral("NULL")});
    }

    // The search finds voided weighings and can leave them out; "Em aberto" never counts one.
    void Busca_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<bool>("EmAberto");
        QTest::addColumn<bool>("Oculta");
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<std::vector<qint64>>("Chaves");
        // Each engine gets the same five rows, named after the engine so a failure shows which one
        // it was.
        for (const TMotor Motor : Motores()) {
            const QString Nome = QString::fromLatin1(NomeMotor(Motor));
            // Weighing 1 is complete, 2 is open and voided, and 3 (inserted by the test) is open,
            // so with no filter all three keys come back in order.
            QTest::newRow(qPrintable(Nome + QStringLiteral(": every one")))
                << Motor << false << false << QString() << std::vector<qint64>{1, 2, 3};
            QTest::newRow(qPrintable(Nome + QStringLiteral(": voided left out")))
                << Motor << false << true << QString() << std::vector<qint64>{1, 3};
            // Only weighing 3 is open and not voided: 1 has its exit, and 2 is open but voided.
            QTest::newRow(qPrintable(Nome + QStringLiteral(": open")))
                << Motor << true << false << QString() << std::vector<qint64>{3};
            // "abc1d" matches part of the plate ABC1D23 in lower case, and with voided weighings
            // left out only weighing 1 remains.
            QTest::newRow(qPrintable(Nome + QStringLiteral(": plate, voided left out")))
                << Motor << false << true << QStringLiteral("abc1d") << std::vector<qint64>{1};
            // A number typed with leading zeros still finds weighing 2 (number 42), even though it
            // is voided.
            QTest::newRow(qPrintable(Nome + QStringLiteral(": number of the voided one")))
                << Motor << false << false << QStringLiteral("000000042") << std::vector<qint64>{2};
        }
    }
    void Busca() {
        QFETCH(TMotor, Motor);
        QFETCH(bool, EmAberto);
        QFETCH(bool, Oculta);
        QFETCH(QString, Texto);
        QFETCH(std::vector<qint64>, Chaves);
        PULA_SEM_SERVIDOR(Motor);
        Base B(Motor);
        // A third weighing with only an entry reading, so the "open" filter has a weighing that is
        // not voided to return.
        B.Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO) VALUES (3, 43, 1)"));
        B.Db.ExecSQL(
            QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (3, 0, 29000)"));
        // Weighing 2 is voided before every row, so each filter runs against the same mix of
        // complete, open and voided weighings.
        CancelaPesagem(B.Db, TPerfil::Administrador, 2, MotivoValido);
        TFiltroPesagem Filtro;
        Filtro.Texto = Texto;
        Filtro.EmAberto = EmAberto;
        Filtro.OcultaCanceladas = Oculta;
        // ChavesPesagem is compared as a whole vector, so both which keys come back and their
        // order matter.
        QCOMPARE(ChavesPesagem(B.Db, Filtro), Chaves);
    }

    // What is refused leaves nothing behind: no void, no trail's row.
    void Recusas_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<TPerfil>("Perfil");
        QTest::addColumn<qint64>("Pesagem");
        QTest::addColumn<QString>("Motivo");
        QTest::addColumn<QString>("Mensagem");
        for (const TMotor Motor : Motores()) {
            const QString Nome = QString::fromLatin1(NomeMotor(Motor));
            // An operator is refused by profile, even with a valid reason on a weighing that can
            // be voided.
            QTest::newRow(qPrintable(Nome + QStringLiteral(": operator")))
                << Motor << TPerfil::Operador << qint64(2) << MotivoValido
                << QStringLiteral("Só um administrador pode cancelar uma pesagem.");
            // The padded reason is refused as too short, so it is measured after the surrounding
            // spaces are trimmed.
            QTest::newRow(qPrintable(Nome + QStringLiteral(": reason of 9 characters")))
                << Motor << TPerfil::Administrador << qint64(2) << QStringLiteral("  Errada!!  ")
                << QStringLiteral("pelo menos 10 caracteres");
            // Twelve spaces trim to an empty reason, which is refused with the same minimum-length
            // message.
            QTest::newRow(qPrintable(Nome + QStringLiteral(": reason of spaces")))
                << Motor << TPerfil::Administrador << qint64(2) << QStringLiteral("            ")
                << QStringLiteral("pelo menos 10 caracteres");
            // 1025 characters is one past the 1024 limit named in the message.
            QTest::newRow(qPrintable(Nome + QStringLiteral(": reason too long")))
                << Motor << TPerfil::Administrador << qint64(2) << QString(1025, QLatin1Char('x'))
                << QStringLiteral("passa de 1024 caracteres");
            // Weighing 1 is voided at the start of every case, so a second void of it is refused
            // and the message names its number with leading zeros.
            QTest::newRow(qPrintable(Nome + QStringLiteral(": already voided")))
                << Motor << TPerfil::Administrador << qint64(1) << MotivoValido
                << QStringLiteral("A pesagem 000000041 já foi cancelada em");
            // No weighing has key 99 in the seed.
            QTest::newRow(qPrintable(Nome + QStringLiteral(": missing")))
                << Motor << TPerfil::Administrador << qint64(99) << MotivoValido
                << QStringLiteral("não existe mais");
        }
    }
    void Recusas() {
        QFETCH(TMotor, Motor);
        QFETCH(TPerfil, Perfil);
        QFETCH(qint64, Pesagem);
        QFETCH(QString, Motivo);
        QFETCH(QString, Mensagem);
        PULA_SEM_SERVIDOR(Motor);
        Base B(Motor);
        // A void is made first so the void and trail tables hold a row, which the refused call
        // must then leave exactly as it was.
        CancelaPesagem(B.Db, TPerfil::Administrador, 1, QStringLiteral("Caminhão pesado duas vezes"));
        // Both tables are read in full before the refused call, to prove afterwards that it added
        // nothing to either.
        const QStringList Cancelamentos = B.Linhas(QStringLiteral("SELECT * FROM PESAGEM_CANCELAMENTO"));
        const QStringList Trilha = B.Linhas(QStringLiteral("SELECT * FROM AUDITORIA"));
        // ErrorOf gives back the error text thrown by the call; each expected message only has to
        // be contained in it.
        const QString Erro = ErrorOf([&] { CancelaPesagem(B.Db, Perfil, Pesagem, Motivo); });
        QVERIFY2(Erro.contains(Mensagem), qPrintable(Erro));
        QCOMPARE(B.Linhas(QStringLiteral("SELECT * FROM PESAGEM_CANCELAMENTO")), Cancelamentos);
        QCOMPARE(B.Linhas(QStringLiteral("SELECT * FROM AUDITORIA")), Trilha);
        // A refusal must not leave the connection inside a transaction, whether it fails before or
        // after one is opened.
        QVERIFY(!B.Db.InTransaction());
    }
};

// The tests need no GUI, so QTEST_GUILESS_MAIN is enough for the runner.
QTEST_GUILESS_MAIN(TstCancelamento)
#include "tst_cancelamento.moc"
