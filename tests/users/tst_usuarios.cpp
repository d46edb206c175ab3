// Users' data on both engines: the seeded administrator, log-ins unique whatever their case,
// passwords kept only as hashes, and an active administrator always left.
#include "BaseComUsuarios.h"

namespace {
// The first column of the first row is returned, or "(nada)" when there is no row, so a missing
// row is told apart from an empty value.
QString Valor(DbConnection& Db, const QString& Sql) {
    StatementPtr Consulta = Db.Prepare(Sql);
    return Consulta->Step() ? Consulta->Text(0) : QStringLiteral("(nada)");
}

// The EVtmError message is returned, or an empty string if Mudanca returns normally; any other
// exception passes through.
QString Recusa(const std::function<void()>& Mudanca) {
    try {
        Mudanca();
    } catch (const EVtmError& E) {
        return E.Message();
    }
    return {};
}

// The three ways to take administration away from a user: a lower profile, marking the access
// inactive, or removing the access.
enum class TMudanca { Rebaixa, Desativa, Remove };

// What an administrator does to users, each leaving its row in the trail.
enum class TAcaoUsuario { Cria, DaAcesso, Altera, Renomeia, TrocaSenha, NadaMuda, Remove, Redefine };
} // namespace
// These declarations let QTest::addColumn and QFETCH carry the two enums in data rows.
Q_DECLARE_METATYPE(TMudanca)
Q_DECLARE_METATYPE(TAcaoUsuario)

class TestUsuarios : public QObject {
    Q_OBJECT
private slots:
    // User 1 is the administrator "admin" without a password, so nobody signs in until a password
    // is set.
    void Semente_data() { LinhasPorMotor(); }
    void Semente() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEsquema Base(Motor);
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESSOA (IDC_PESSOA, NOME) VALUES (1, 'EMPRESA')"));
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (1)"));
        // Running the seed twice still lists one user, so the seed adds its access only once.
        Base.Db.ExecSQL(UserAccessSeedStatement());
        Base.Db.ExecSQL(UserAccessSeedStatement());
        const QList<TUsuarioListado> Lista = ListaUsuarios(Base.Db, QDateTime::currentDateTime());
        QCOMPARE(Lista.size(), 1);
        QCOMPARE(Lista[0].IdcPessoa, qint64(1));
        QCOMPARE(Lista[0].Login, QStringLiteral("admin"));
        QCOMPARE(Lista[0].Nome, QStringLiteral("EMPRESA"));
        QVERIFY(Lista[0].Perfil == TPerfil::Administrador);
        QVERIFY(Lista[0].Situacao == TSituacaoUsuario::Ativo);
        // The seeded access has no password, so AlgumUsuarioComSenha reports none.
        QVERIFY(!AlgumUsuarioComSenha(Base.Db));

        // User 1 gets the log-in "gerente" and a password; "x" passes at the Minimo limits.
        GravaUsuario(Base.Db,
                     {1, QStringLiteral("gerente"), QStringLiteral("x"), TPerfil::Administrador, false},
                     TLimitesSenha::Minimo());
        QVERIFY(AlgumUsuarioComSenha(Base.Db));
        // Seeding again after that leaves the log-in as "gerente": the seed does not bring "admin"
        // back over an existing access.
        Base.Db.ExecSQL(UserAccessSeedStatement());
        QCOMPARE(Valor(Base.Db, QStringLiteral("SELECT LOGIN_NOME FROM USUARIO_ACESSO")),
                 QStringLiteral("gerente"));
    }

    // The password goes in as an Argon2id hash at the production limits, the documented SENHA
    // columns staying empty; a change without a password keeps it.
    void SenhaGuardada_data() { LinhasPorMotor(); }
    void SenhaGuardada() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        const QString Senha = QStringLiteral("Producao-Senha-5512");
        // The Producao limits are what give the m=65536,t=2,p=1 prefix checked below.
        GravaUsuario(Base.Db, {Base.Operador, QStringLiteral("operador"), Senha, TPerfil::Operador, false},
                     TLimitesSenha::Producao());
        const QString Sql =
            QStringLiteral("SELECT SENHA_HASH FROM USUARIO_ACESSO WHERE IDC_PESSOA = %1").arg(Base.Operador);
        const QString Hash = Valor(Base.Db, Sql);
        QVERIFY2(Hash.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$")), qPrintable(Hash));
        QVERIFY(SenhaConfere(Hash, Senha));
        // No password reaches PESSOA_USUARIO.SENHA, not even in another form.
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT SENHA FROM PESSOA_USUARIO WHERE SENHA IS NOT NULL")),
                 QStringList());

        // With std::nullopt as the password, the log-in changes to op2 and the stored hash stays
        // the same.
        GravaUsuario(Base.Db, {Base.Operador, QStringLiteral("op2"), std::nullopt, TPerfil::Operador, false},
                     TLimitesSenha::Minimo());
        QCOMPARE(Valor(Base.Db, Sql), Hash);
    }

    // A null Senha keeps the current password; the empty string in "senha vazia" is a password
    // given as empty and is refused.
    void LoginRecusado_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<QString>("Login");
        QTest::addColumn<QString>("Senha"); // null: kept as it is
        QTest::addColumn<QString>("Mensagem");
        for (TMotor Motor : Motores()) {
            const QByteArray Nome = NomeMotor(Motor);
            // Spaces are trimmed and case is ignored, so " ADMIN " clashes with "admin"; blanks,
            // accents and inner spaces are all refused with the same prefix.
            QTest::newRow(Nome + " de outro, em maiúsculas")
                << Motor << QStringLiteral(" ADMIN ") << QString() << QStringLiteral("Já há um usuário");
            QTest::newRow(Nome + " vazio")
                << Motor << QStringLiteral("  ") << QString() << QStringLiteral("Informe um log-in");
            QTest::newRow(Nome + " acentuado")
                << Motor << QStringLiteral("josé") << QString() << QStringLiteral("Informe um log-in");
            QTest::newRow(Nome + " senha vazia") << Motor << QStringLiteral("operador") << QStringLiteral("")
                                                 << QStringLiteral("Informe uma senha");
            QTest::newRow(Nome + " com espaço")
                << Motor << QStringLiteral("jo se") << QString() << QStringLiteral("Informe um log-in");
        }
    }
    void LoginRecusado() {
        QFETCH(TMotor, Motor);
        QFETCH(QString, Login);
        QFETCH(QString, Senha);
        QFETCH(QString, Mensagem);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        // Each refused save must leave the operator's log-in and password as they were, which the
        // two checks below confirm.
        const QString Texto = Recusa([&] {
            GravaUsuario(Base.Db,
                         {Base.Operador, Login, Senha.isNull() ? std::nullopt : std::optional(Senha),
                          TPerfil::Operador, false},
                         TLimitesSenha::Minimo());
        });
        QVERIFY2(Texto.startsWith(Mensagem), qPrintable(Texto));
        QCOMPARE(Valor(Base.Db, QStringLiteral("SELECT LOGIN_NOME FROM USUARIO_ACESSO WHERE IDC_PESSOA = %1")
                                    .arg(Base.Operador)),
                 QStringLiteral("operador"));
        QVERIFY(SenhaConfere(
            Valor(Base.Db, QStringLiteral("SELECT SENHA_HASH FROM USUARIO_ACESSO WHERE IDC_PESSOA = %1")
                               .arg(Base.Operador)),
            BaseComUsuarios::SenhaOperador));
    }

    // The last active administrator keeps the profile and the access; with another one it may go.
    void UltimoAdministrador_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<TMudanca>("Mudanca");
        QTest::addColumn<bool>("OutroAdministrador");
        // Three changes times two cases per engine give rows such as "<engine> remove com outro".
        const std::pair<const char*, TMudanca> Mudancas[] = {
            {"rebaixa", TMudanca::Rebaixa}, {"desativa", TMudanca::Desativa}, {"remove", TMudanca::Remove}};
        for (TMotor Motor : Motores())
            for (const auto& [Nome, Mudanca] : Mudancas)
                for (bool Outro : {false, true})
                    QTest::addRow("%s %s%s", NomeMotor(Motor), Nome, Outro ? " com outro" : "")
                        << Motor << Mudanca << Outro;
    }
    void UltimoAdministrador() {
        QFETCH(TMotor, Motor);
        QFETCH(TMudanca, Mudanca);
        QFETCH(bool, OutroAdministrador);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        // An inactive administrator does not count.
        GravaUsuario(Base.Db,
                     {Base.Operador, QStringLiteral("operador"), std::nullopt, TPerfil::Administrador,
                      !OutroAdministrador},
                     TLimitesSenha::Minimo());
        const QString Texto = Recusa([&] {
            // Remove targets user 1's access; the other two changes save user 1 again with a lower
            // profile or marked inactive.
            if (Mudanca == TMudanca::Remove)
                RemoveUsuario(Base.Db, 1);
            else
                GravaUsuario(Base.Db,
                             {1, QStringLiteral("admin"), std::nullopt,
                              Mudanca == TMudanca::Rebaixa ? TPerfil::Operador : TPerfil::Administrador,
                              Mudanca == TMudanca::Desativa},
                             TLimitesSenha::Minimo());
        });
        // PERFIL and INATIVO are joined into one value; after a refusal user 1 still reads "A0".
        // After an accepted removal there is no row, so Valor gives "(nada)", which also differs
        // from "A0".
        const QString Sql =
            QStringLiteral("SELECT PERFIL || INATIVO FROM USUARIO_ACESSO WHERE IDC_PESSOA = 1");
        if (OutroAdministrador) {
            QCOMPARE(Texto, QString());
            QVERIFY(Valor(Base.Db, Sql) != QLatin1String("A0"));
        } else {
            QVERIFY2(Texto.contains(QStringLiteral("último administrador ativo")), qPrintable(Texto));
            QCOMPARE(Valor(Base.Db, Sql), QStringLiteral("A0"));
        }
    }

    // Each change to a user leaves its row, in the change's transaction, naming the administrator, with
    // the values before and after; a password only as the fact that it changed. %1 is the user's key.
    void Auditoria_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<TAcaoUsuario>("Acao");
        QTest::addColumn<QString>("Linha");
        // The JSON keys are in alphabetical order, and the expected text must match it exactly.
        const QString Operador = QStringLiteral("\"inativo\":false,\"login\":\"operador\",\"nome\":"
                                                "\"OPERADOR DA BALANÇA\",\"perfil\":\"Operador\"");
        // The expected name is trimmed, although Cria passes " JOÃO DA SILVA "; the password shows
        // only as "senha alterada":true.
        const QString Joao = QStringLiteral(
            "'{\"inativo\":false,\"login\":\"joao\",\"nome\":\"JOÃO DA SILVA\",\"perfil\":\"Operador\","
            "\"senha alterada\":true}'");
        for (TMotor Motor : Motores()) {
            const QByteArray Nome = NomeMotor(Motor);
            QTest::newRow(Nome + " cria a pessoa")
                << Motor << TAcaoUsuario::Cria << QStringLiteral("'USUARIO_CRIADO'|'%1'|NULL|") + Joao;
            QTest::newRow(Nome + " dá acesso a uma pessoa")
                << Motor << TAcaoUsuario::DaAcesso << QStringLiteral("'USUARIO_CRIADO'|'%1'|NULL|") + Joao;
            QTest::newRow(Nome + " altera")
                << Motor << TAcaoUsuario::Altera
                << QStringLiteral("'USUARIO_ALTERADO'|'%1'|'{") + Operador +
                       QStringLiteral("}'|'{\"inativo\":true,\"login\":\"op2\",\"nome\":\"OPERADOR DA "
                                      "BALANÇA\",\"perfil\":\"Administrador\"}'");
            QTest::newRow(Nome + " renomeia")
                << Motor << TAcaoUsuario::Renomeia
                << QStringLiteral("'USUARIO_ALTERADO'|'%1'|'{") + Operador +
                       QStringLiteral("}'|'{\"inativo\":false,\"login\":\"operador\",\"nome\":\"OPERADOR "
                                      "DA NOITE\",\"perfil\":\"Operador\"}'");
            QTest::newRow(Nome + " troca a senha")
                << Motor << TAcaoUsuario::TrocaSenha
                << QStringLiteral("'USUARIO_ALTERADO'|'%1'|'{") + Operador + QStringLiteral("}'|'{") +
                       Operador + QStringLiteral(",\"senha alterada\":true}'");
            // A save that changes nothing must leave no trail row.
            QTest::newRow(Nome + " nada muda") << Motor << TAcaoUsuario::NadaMuda << QString();
            QTest::newRow(Nome + " remove")
                << Motor << TAcaoUsuario::Remove
                << QStringLiteral("'USUARIO_REMOVIDO'|'%1'|'{") + Operador + QStringLiteral("}'|NULL");
            QTest::newRow(Nome + " redefine a senha")
                << Motor << TAcaoUsuario::Redefine
                << QStringLiteral(
                       "'SENHA_REDEFINIDA'|'%1'|NULL|'{\"senha alterada\":true,\"trocar senha\":true}'");
        }
    }
    void Auditoria() {
        QFETCH(TMotor, Motor);
        QFETCH(TAcaoUsuario, Acao);
        QFETCH(QString, Linha);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        // The connection's user 1 is the one each trail row names, as 1|'admin' below.
        Base.Db.Usuario = 1;
        // Only rows after the largest key found now are read back, so setup rows are left out.
        const QString Inicio =
            LinhasDe(Base, QStringLiteral("SELECT max(IDC_AUDITORIA) FROM AUDITORIA")).value(0);
        const QString Senha = QStringLiteral("Senha-Nova-4471");
        // Chave starts as the operator's key, which Remove and Redefine keep, since they do not go
        // through Grava.
        qint64 Chave = Base.Operador;
        const TAlteracaoUsuario Mesmo{Base.Operador, QStringLiteral("operador"), std::nullopt,
                                      TPerfil::Operador, false};
        const auto Grava = [&](TAlteracaoUsuario Alteracao) {
            Chave = GravaUsuario(Base.Db, Alteracao, TLimitesSenha::Minimo());
        };
        switch (Acao) {
        case TAcaoUsuario::Cria:
            // Key 0 creates both the person and the access; the returned key must be above the
            // operator's.
            Grava({0, QStringLiteral("joao"), Senha, TPerfil::Operador, false,
                   QStringLiteral(" JOÃO DA SILVA ")});
            QVERIFY(Chave > Base.Operador);
            break;
        case TAcaoUsuario::DaAcesso: {
            const qint64 Pessoa = Base.NovoUsuario(QStringLiteral("JOÃO DA SILVA"));
            // NovoUsuario leaves a person without an access, the only one ListaPessoasSemAcesso
            // returns; once given an access, that list is empty.
            QCOMPARE(ListaPessoasSemAcesso(Base.Db).size(), 1);
            QCOMPARE(ListaPessoasSemAcesso(Base.Db)[0].IdcPessoa, Pessoa);
            Grava({Pessoa, QStringLiteral("joao"), Senha, TPerfil::Operador, false});
            QVERIFY(ListaPessoasSemAcesso(Base.Db).isEmpty());
            break;
        }
        case TAcaoUsuario::Altera:
            Grava({Base.Operador, QStringLiteral("op2"), std::nullopt, TPerfil::Administrador, true});
            break;
        case TAcaoUsuario::Renomeia: {
            TAlteracaoUsuario Renomeado = Mesmo;
            Renomeado.Nome = QStringLiteral("OPERADOR DA NOITE");
            Grava(Renomeado);
            break;
        }
        case TAcaoUsuario::TrocaSenha: {
            TAlteracaoUsuario ComSenha = Mesmo;
            ComSenha.Senha = Senha;
            Grava(ComSenha);
            break;
        }
        case TAcaoUsuario::NadaMuda:
            Grava(Mesmo);
            break;
        case TAcaoUsuario::Remove:
            RemoveUsuario(Base.Db, Base.Operador);
            break;
        case TAcaoUsuario::Redefine:
            // Resetting by the operator's name returns a new 12-character password.
            QCOMPARE(RedefineSenha(Base.Db, QStringLiteral("OPERADOR"), TLimitesSenha::Minimo()).size(), 12);
            break;
        }
        const QStringList Linhas = LinhasDe(
            Base, QStringLiteral("SELECT IDC_USUARIO, USUARIO_LOGIN, TABELA, ACAO, CHAVE, ANTES, DEPOIS FROM"
                                 " AUDITORIA WHERE IDC_AUDITORIA > %1 ORDER BY IDC_AUDITORIA")
                      .arg(Inicio));
        // An empty expected line means no trail row at all after Inicio.
        if (Linha.isEmpty()) {
            QCOMPARE(Linhas, QStringList());
            return;
        }
        // Every row names user 1, 'admin' and USUARIO_ACESSO; %1 in the expected line becomes the
        // key the action returned.
        QCOMPARE(Linhas, QStringList(QStringLiteral("1|'admin'|'USUARIO_ACESSO'|") + Linha.arg(Chave)));
        // The plain password never appears in the trail row.
        QVERIFY(!Linhas[0].contains(Senha));
    }

    // A name is the company window's for the company's person, and someone's for a new user.
    void NomeRecusado_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<qint64>("Pessoa");
        QTest::addColumn<QString>("Nome");
        QTest::addColumn<QString>("Mensagem");
        for (TMotor Motor : Motores()) {
            const QByteArray Nome = NomeMotor(Motor);
            // Person 1 is the company; giving it another name here is refused, because that name
            // belongs to the company window.
            QTest::newRow(Nome + " da empresa") << Motor << qint64(1) << QStringLiteral("OUTRO NOME")
                                                << QStringLiteral("O nome deste usuário é o da empresa");
            QTest::newRow(Nome + " vazio")
                << Motor << qint64(0) << QStringLiteral("  ") << QStringLiteral("Informe o nome do usuário");
            // A null Nome is passed as std::nullopt, so a new user with no name at all is refused
            // like a blank one.
            QTest::newRow(Nome + " sem nome")
                << Motor << qint64(0) << QString() << QStringLiteral("Informe o nome do usuário");
        }
    }
    void NomeRecusado() {
        QFETCH(TMotor, Motor);
        QFETCH(qint64, Pessoa);
        QFETCH(QString, Nome);
        QFETCH(QString, Mensagem);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        // The count and the largest name are taken before the save, so a person added or renamed
        // would change this line.
        const QString Antes =
            LinhasDe(Base, QStringLiteral("SELECT count(*), max(NOME) FROM PESSOA")).value(0);
        const QString Texto = Recusa([&] {
            GravaUsuario(Base.Db,
                         {Pessoa, Pessoa == 1 ? QStringLiteral("admin") : QStringLiteral("novo"),
                          std::nullopt, TPerfil::Administrador, false,
                          Nome.isNull() ? std::nullopt : std::optional(Nome)},
                         TLimitesSenha::Minimo());
        });
        QVERIFY2(Texto.startsWith(Mensagem), qPrintable(Texto));
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT count(*), max(NOME) FROM PESSOA")).value(0), Antes);
    }

    // The list says who is inactive and whose lock still runs.
    void Situacoes_data() { LinhasPorMotor(); }
    void Situacoes() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        // ANTIGO is a person with an access saved as inactive.
        const qint64 Inativo = Base.NovoUsuario(QStringLiteral("ANTIGO"));
        GravaUsuario(Base.Db, {Inativo, QStringLiteral("antigo"), std::nullopt, TPerfil::Operador, true},
                     TLimitesSenha::Minimo());
        const QDateTime Agora(QDate(2026, 12, 14), QTime(10, 0));
        StatementPtr Bloqueia = Base.Db.Prepare(
            QStringLiteral("UPDATE USUARIO_ACESSO SET BLOQUEADO_ATE = ? WHERE IDC_PESSOA = ?"));
        // The lock ends 60 s after Agora, so it is still running at Agora.
        Bloqueia->Bind(1, Agora.addSecs(60), FieldKind::DateTime);
        Bloqueia->Bind(2, Base.Operador, FieldKind::Integer);
        Bloqueia->StepToEnd();
        QStringList Lista;
        for (const TUsuarioListado& Usuario : ListaUsuarios(Base.Db, Agora))
            Lista << QStringLiteral("%1 %2").arg(Usuario.Login).arg(int(Usuario.Situacao));
        // Situacao 0 is Ativo, as the last check shows; the inactive and locked users read 1 and 2
        // here.
        QCOMPARE(Lista, (QStringList{QStringLiteral("admin 0"), QStringLiteral("antigo 1"),
                                     QStringLiteral("operador 2")}));
        // Sixty-one seconds later the lock has ended, and the operator is active again without
        // being unlocked.
        QCOMPARE(ListaUsuarios(Base.Db, Agora.addSecs(61)).last().Situacao, TSituacaoUsuario::Ativo);
    }
};

QTEST_GUILESS_MAIN(TestUsuarios)
#include "tst_usuarios.moc"
