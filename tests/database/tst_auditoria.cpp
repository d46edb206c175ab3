/*
 * Runs against both engines: the file and the server. The tests check that audit rows written by
 * RegistraAuditoria come back exactly as given, and that changing or erasing them is refused with
 * AuditUnchangeableMessage. On the server, a separate role that holds default rights on tables can
 * add and read rows but is denied UPDATE, DELETE and TRUNCATE. Once a weighing has a cancellation
 * row, a new reading and any change to that cancellation are refused with VoidedWeighingMessage.
 * Each test builds its own base, and the role test removes its role through a scope guard however
 * the test ends.
 */
#include "Auditoria.h"
#include "BaseComEsquema.h"
#include "LocalSchema.h"
#include "uAux.h"

#include "ServerSchema.h"

#include <QJsonDocument>
#include <QScopeGuard>
#include <QtTest>

// The trail keeps every row as written, and a voided weighing takes no further reading, on both
// engines.
class TstAuditoria : public QObject {
    Q_OBJECT

    static void SemeiaUsuario(BaseComEsquema& Base) {
        // The expected rows below read login 'admin' for user 1, which this seeding of person 1 as
        // a user provides.
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESSOA (IDC_PESSOA, NOME) VALUES (1, 'EMPRESA')"));
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (1)"));
        Base.Db.ExecSQL(UserAccessSeedStatement());
    }

    // The check passes only if ExecSQL throws EVtmError with Mensagem in its text; if the
    // statement runs, QFAIL names it, and other exception types pass through.
    static void Recusado(DbConnection& Db, const QString& Sql, const QString& Mensagem) {
        try {
            Db.ExecSQL(Sql);
            QFAIL(qPrintable(QStringLiteral("aceito: ") + Sql));
        } catch (const EVtmError& E) {
            QVERIFY2(E.Message().contains(Mensagem), qPrintable(E.Message()));
        }
    }

private slots:
    // This supplies the Motor column that the test fetches.
    void RegistroNuncaMuda_data() { LinhasPorMotor(); }
    void RegistroNuncaMuda() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEsquema Base(Motor);
        SemeiaUsuario(Base);
        // The expected rows carry ESTACAO 'PORTARIA-A' and IDC_USUARIO 1, which the rows take from
        // these connection fields.
        Base.Db.Usuario = 1;
        Base.Db.Station = QStringLiteral("PORTARIA-A");
        // The fields follow the column order: action, table, key, weighing number, before, after,
        // reason. The missing number and the empty reason come back as NULL.
        RegistraAuditoria(Base.Db, {TAcaoAuditoria::CadastroAlterado, QStringLiteral("PRODUTO"),
                                    QStringLiteral("7"), std::nullopt, QJsonObject{{"NOME", "MILHO"}},
                                    QJsonObject{{"NOME", "SOJA"}}, QString()});
        // With no before and no after object, ANTES and DEPOIS come back as NULL.
        RegistraAuditoria(Base.Db, {TAcaoAuditoria::PesagemCancelada,
                                    QStringLiteral("PESAGEM"),
                                    QStringLiteral("3"),
                                    41,
                                    {},
                                    {},
                                    QStringLiteral("Placa errada na entrada")});
        // LinhasDe joins each row's values with '|', quotes the texts and writes NULL for nulls.
        QCOMPARE(
            LinhasDe(
                Base,
                QStringLiteral(
                    "SELECT ESTACAO, IDC_USUARIO, USUARIO_LOGIN, ACAO, TABELA, CHAVE, NUMERO_PESAGEM, ANTES,"
                    " DEPOIS, MOTIVO FROM AUDITORIA ORDER BY IDC_AUDITORIA")),
            (QStringList{
                QStringLiteral("'PORTARIA-A'|1|'admin'|'CADASTRO_ALTERADO'|'PRODUTO'|'7'|NULL|"
                               "'{\"NOME\":\"MILHO\"}'|'{\"NOME\":\"SOJA\"}'|NULL"),
                QStringLiteral("'PORTARIA-A'|1|'admin'|'PESAGEM_CANCELADA'|'PESAGEM'|'3'|41|NULL|NULL|"
                               "'Placa errada na entrada'")}));
        Recusado(Base.Db, QStringLiteral("UPDATE AUDITORIA SET MOTIVO = 'outro'"),
                 AuditUnchangeableMessage());
        Recusado(Base.Db, QStringLiteral("DELETE FROM AUDITORIA"), AuditUnchangeableMessage());
        // TRUNCATE is tried only on the server.
        if (Motor == TMotor::Servidor)
            Recusado(Base.Db, QStringLiteral("TRUNCATE AUDITORIA"), AuditUnchangeableMessage());
        // The refused statements left both rows in place.
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT count(*) FROM AUDITORIA")).value(0),
                 QStringLiteral("2"));
    }

    // A station's role, given the rights the README gives it (every right on the owner's tables by
    // default), adds and reads the trail's rows and can neither change nor erase them: the schema took
    // those rights back, whatever the triggers do.
    void EstacaoSoAcrescentaNoServidor() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseVazia Base(TMotor::Servidor);
        // The process id in the role name keeps runs that share the server apart.
        const QString Papel = QStringLiteral("vortim_estacao_%1").arg(QCoreApplication::applicationPid());
        Base.Db.ExecSQL(QStringLiteral("CREATE ROLE %1").arg(Papel));
        // RESET ROLE runs first, so the role's objects and the role itself are dropped as the
        // owner, however the test ends.
        const auto SemPapel = qScopeGuard([&] {
            Base.Db.ExecSQL(QStringLiteral("RESET ROLE"));
            Base.Db.ExecSQL(QStringLiteral("DROP OWNED BY %1").arg(Papel));
            Base.Db.ExecSQL(QStringLiteral("DROP ROLE %1").arg(Papel));
        });
        Base.Db.ExecSQL(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(Papel));
        // Default privileges apply only to objects created later, so they must be set before
        // PreparaEsquemaServidor creates the tables.
        Base.Db.ExecSQL(QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE current_user IN SCHEMA public"
                                       " GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %1")
                            .arg(Papel));
        Base.Db.ExecSQL(QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE current_user IN SCHEMA public"
                                       " GRANT USAGE, SELECT ON SEQUENCES TO %1")
                            .arg(Papel));
        PreparaEsquemaServidor(Base.Db);

        // From here on, every statement runs with the station role's rights.
        Base.Db.ExecSQL(QStringLiteral("SET ROLE %1").arg(Papel));
        // A backup action, with no table, key, number, before, after or reason.
        RegistraAuditoria(Base.Db, {TAcaoAuditoria::CopiaFeita, {}, {}, std::nullopt, {}, {}, QString()});
        StatementPtr Conta = Base.Db.Prepare(QStringLiteral("SELECT count(*) FROM AUDITORIA"));
        QVERIFY(Conta->Step());
        QCOMPARE(Conta->Int64(0), qint64(1));
        // The prepared statement is released before the refused statements run on the same
        // connection.
        Conta.reset();
        const QString SemPermissao = QStringLiteral("não tem permissão");
        Recusado(Base.Db, QStringLiteral("UPDATE AUDITORIA SET MOTIVO = 'outro'"), SemPermissao);
        Recusado(Base.Db, QStringLiteral("DELETE FROM AUDITORIA"), SemPermissao);
        // These rows are refused by missing rights, not by the triggers' message.
        Recusado(Base.Db, QStringLiteral("TRUNCATE AUDITORIA"), SemPermissao);
        // The weighings' own tables keep the rights the README gives.
        Base.Db.ExecSQL(QStringLiteral("UPDATE PESAGEM SET TIPO = TIPO"));
    }

    void PesagemCanceladaNaoRecebeLeitura_data() { LinhasPorMotor(); }
    void PesagemCanceladaNaoRecebeLeitura() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEsquema Base(Motor);
        // Weighing 1 gets a reading of type 0 and weight 30000 before it is voided.
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, TIPO) VALUES (1, 1)"));
        Base.Db.ExecSQL(
            QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (1, 0, 30000)"));
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM_CANCELAMENTO (IDC_PESAGEM, DATAHORA, MOTIVO)"
                                       " VALUES (1, '2026-12-15 10:00:00', 'Caminhão errado')"));
        // Once the cancellation row exists, a reading of type 1 is refused, and so are deleting or
        // changing the cancellation.
        Recusado(Base.Db,
                 QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (1, 1, 12000)"),
                 VoidedWeighingMessage());
        Recusado(Base.Db, QStringLiteral("DELETE FROM PESAGEM_CANCELAMENTO"), VoidedWeighingMessage());
        Recusado(Base.Db, QStringLiteral("UPDATE PESAGEM_CANCELAMENTO SET MOTIVO = 'nada'"),
                 VoidedWeighingMessage());
        // The refused reading left PESAGEM's SAIDA_PESO null.
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT SAIDA_PESO FROM PESAGEM")).value(0),
                 QStringLiteral("NULL"));
    }
};

QTEST_GUILESS_MAIN(TstAuditoria)
#include "tst_auditoria.moc"
