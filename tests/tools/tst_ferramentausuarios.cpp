// The users' command as a technician runs it on a station's file or the company's server: the list,
// a one-time password that signs in and asks for a new one, and what it refuses.
#include "Acesso.h"
#include "BaseComUsuarios.h"
#include "Ferramenta.h"

#include <QFile>

namespace {
// Runs the users' tool built for the tests and returns its status, output and errors.
TExecucao Usuarios(const QStringList& Argumentos) {
    return ExecutaFerramenta(QStringLiteral(VTM_USUARIOS), Argumentos);
}

// The users of BaseComUsuarios with a third one inactive, and the operator locked for an hour.
void PreparaUsuarios(BaseComUsuarios& Base) {
    // A third user, antigo, is inactive; the existing comment says so, and the list expects
    // situacao=inativo.
    GravaUsuario(
        Base.Db,
        {0, QStringLiteral("antigo"), std::nullopt, TPerfil::Operador, true, QStringLiteral("ANTIGO")},
        TLimitesSenha::Minimo());
    StatementPtr Bloqueia =
        Base.Db.Prepare(QStringLiteral("UPDATE USUARIO_ACESSO SET BLOQUEADO_ATE = ? WHERE IDC_PESSOA = ?"));
    // BLOQUEADO_ATE is set an hour ahead, so the operator lists as bloqueado for the rest of the
    // test.
    Bloqueia->Bind(1, QDateTime::currentDateTime().addSecs(3600), FieldKind::DateTime);
    Bloqueia->Bind(2, Base.Operador, FieldKind::Integer);
    Bloqueia->StepToEnd();
}
} // namespace

class TestFerramentaUsuarios : public QObject {
    Q_OBJECT
private slots:
    // @banco is the database's option and value (--base FILE or --servidor CONNECTION); an expected
    // line "senha=*" is a password of 12 letters and digits.
    void Execucoes_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<QStringList>("Argumentos");
        QTest::addColumn<int>("Status");
        QTest::addColumn<QStringList>("Saida");
        const QString Banco = QStringLiteral("@banco"), Listar = QStringLiteral("--listar"),
                      Redefinir = QStringLiteral("--redefinir");
        // Listing, a redefinition and an unknown login run on each engine. The rows after the loop
        // fail before reaching the database, so the file engine alone covers them.
        for (TMotor Motor : Motores()) {
            const QByteArray Nome = NomeMotor(Motor);
            QTest::newRow(Nome + " lista")
                << Motor << QStringList{Banco, Listar} << 0
                << QStringList{QStringLiteral("login=admin nome=EMPRESA perfil=administrador situacao=ativo"),
                               QStringLiteral("login=antigo nome=ANTIGO perfil=operador situacao=inativo"),
                               QStringLiteral("login=operador nome=OPERADOR DA BALANÇA perfil=operador "
                                              "situacao=bloqueado")};
            // The login is given as "Operador" with a capital letter, and the redefinition is
            // still expected to succeed.
            QTest::newRow(Nome + " redefine")
                << Motor << QStringList{Banco, Redefinir, QStringLiteral("Operador")} << 0
                << QStringList{QStringLiteral("senha=*")};
            QTest::newRow(Nome + " log-in desconhecido")
                << Motor << QStringList{Banco, Redefinir, QStringLiteral("ninguem")} << 1 << QStringList();
        }
        const TMotor Arquivo = TMotor::Arquivo;
        // A missing file gives status 1, and Execucoes also checks that the tool did not create
        // it.
        QTest::newRow("banco inexistente")
            << Arquivo << QStringList{QStringLiteral("--base"), QStringLiteral("Base/OUTRO.DB"), Listar} << 1
            << QStringList();
        // Each of the following argument errors is a usage error with status 2 and no output.
        QTest::newRow("sem argumentos") << Arquivo << QStringList() << 2 << QStringList();
        QTest::newRow("sem banco") << Arquivo << QStringList{Listar} << 2 << QStringList();
        QTest::newRow("sem o que fazer") << Arquivo << QStringList{Banco} << 2 << QStringList();
        QTest::newRow("listar e redefinir")
            << Arquivo << QStringList{Banco, Listar, Redefinir, QStringLiteral("admin")} << 2
            << QStringList();
        QTest::newRow("redefinir sem log-in")
            << Arquivo << QStringList{Banco, Redefinir} << 2 << QStringList();
        QTest::newRow("base e servidor")
            << Arquivo << QStringList{Banco, QStringLiteral("--servidor"), QStringLiteral("dbname=x"), Listar}
            << 2 << QStringList();
        QTest::newRow("argumento solto")
            << Arquivo << QStringList{Banco, Listar, QStringLiteral("admin")} << 2 << QStringList();
        QTest::newRow("opção desconhecida")
            << Arquivo << QStringList{Banco, QStringLiteral("--apagar")} << 2 << QStringList();
    }
    void Execucoes() {
        QFETCH(TMotor, Motor);
        QFETCH(QStringList, Argumentos);
        QFETCH(int, Status);
        QFETCH(QStringList, Saida);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        PreparaUsuarios(Base);
        // Rows that are not a redefinition must leave the audit count as it was.
        const QString Antes = LinhasDe(Base, QStringLiteral("SELECT count(*) FROM AUDITORIA")).value(0);
        const qsizetype Banco = Argumentos.indexOf(QStringLiteral("@banco"));
        if (Banco >= 0) {
            // "@banco" becomes the path or the connection, and the option name goes in before it.
            // For example, {@banco, --listar} becomes {--base, path, --listar}.
            Argumentos[Banco] = Motor == TMotor::Arquivo ? Base.Folder.DatabasePath() : Base.Db.Server;
            Argumentos.insert(Banco, Motor == TMotor::Arquivo ? QStringLiteral("--base")
                                                              : QStringLiteral("--servidor"));
        }
        Base.Db.Close(); // the tool alone works on the database meanwhile
        const TExecucao Resultado = Usuarios(Argumentos);
        QCOMPARE(Resultado.Status, Status);
        // Only the count is compared here, since a new password's text cannot be known in advance.
        QCOMPARE(Resultado.Saida.size(), Saida.size());
        if (Status != 0) QVERIFY(!Resultado.Erros.isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("Base/OUTRO.DB")));
        Base.Db.Open();
        // Every row except a successful redefinition must print exactly the expected lines and
        // write no audit row.
        if (Saida.value(0) != QLatin1String("senha=*")) {
            QCOMPARE(Resultado.Saida, Saida);
            QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT count(*) FROM AUDITORIA")).value(0), Antes);
            return;
        }
        // The one-time password signs the user in, unlocked, who must then choose another.
        const QString Linha = Resultado.Saida.last();
        // Twelve characters drawn from A–Z, a–z and 2–9; 0 and 1 cannot appear.
        QVERIFY2(QRegularExpression(QStringLiteral("^senha=[A-Za-z2-9]{12}$")).match(Linha).hasMatch(),
                 qPrintable(Linha));
        // mid(6) drops "senha=". The login is given in lower case, although the tool was called
        // with "Operador".
        const auto Entrada = Entra(Base.Db, QStringLiteral("operador"), Linha.mid(6),
                                   [] { return QDateTime::currentDateTime(); });
        QVERIFY(std::holds_alternative<TUsuarioConectado>(Entrada));
        // The one-time password works despite the hour-long lock, and the session is flagged to
        // choose a new password.
        QVERIFY(std::get<TUsuarioConectado>(Entrada).TrocarSenha);
        // Exactly one SENHA_REDEFINIDA row is written, keyed by the operator's id, with a NULL
        // user.
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT ACAO, CHAVE, IDC_USUARIO FROM AUDITORIA WHERE ACAO ="
                                               " 'SENHA_REDEFINIDA'")),
                 QStringList(QStringLiteral("'SENHA_REDEFINIDA'|'%1'|NULL").arg(Base.Operador)));
        // The new password appears in no column of any audit row.
        QVERIFY(!LinhasDe(Base, QStringLiteral("SELECT * FROM AUDITORIA"))
                     .join(QLatin1Char('\n'))
                     .contains(Linha.mid(6)));
    }

    // On the server a station's role, which may write users' rows, is refused: only the owner's
    // connection hands out a password. The role may still list.
    void ServidorSoComODono() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseComUsuarios Base(TMotor::Servidor);
        // The process id makes the role name distinct for each test process.
        const QString Papel = QStringLiteral("vtm_estacao_%1").arg(QCoreApplication::applicationPid());
        Base.Db.ExecSQL(QStringLiteral("CREATE ROLE %1 LOGIN").arg(Papel));
        Base.Db.ExecSQL(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(Papel));
        Base.Db.ExecSQL(
            QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1")
                .arg(Papel));
        Base.Db.ExecSQL(
            QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1").arg(Papel));
        // The same server connection, signing in as the station's role instead of the owner.
        const QString Estacao = Base.Db.Server + QStringLiteral(" user=") + Papel;
        const TExecucao Lista = Usuarios({QStringLiteral("--servidor"), Estacao, QStringLiteral("--listar")});
        QCOMPARE(Lista.Status, 0);
        // Only BaseComUsuarios' two users are listed, since PreparaUsuarios is not run here.
        QCOMPARE(Lista.Saida.size(), 2);
        const TExecucao Recusa = Usuarios(
            {QStringLiteral("--servidor"), Estacao, QStringLiteral("--redefinir"), QStringLiteral("admin")});
        // The role is dropped before the comparisons, so a failing check, which returns at once,
        // does not leave it on the server.
        Base.Db.ExecSQL(QStringLiteral("DROP OWNED BY %1").arg(Papel));
        Base.Db.ExecSQL(QStringLiteral("DROP ROLE %1").arg(Papel));
        QCOMPARE(Recusa.Status, 1);
        QCOMPARE(Recusa.Saida, QStringList());
        QCOMPARE(
            Recusa.Erros,
            QStringList(QStringLiteral(
                "Nada foi feito: Esta conexão não é a do dono do banco de dados: a senha de um usuário só "
                "é redefinida com a conexão do dono (a que criou o banco de dados), nunca com a de uma "
                "estação.")));
        // TROCAR_SENHA of IDC_PESSOA 1 is still 0, so the refused call changed nothing.
        QCOMPARE(
            LinhasDe(Base, QStringLiteral("SELECT TROCAR_SENHA FROM USUARIO_ACESSO WHERE IDC_PESSOA = 1")),
            QStringList(QStringLiteral("0")));
    }
};

QTEST_GUILESS_MAIN(TestFerramentaUsuarios)
#include "tst_ferramentausuarios.moc"
