// Signing in on both engines: every attempt recorded, one refusal for a wrong log-in or password,
// the lock-out after failed attempts and its doubling, an administrator's unlock.
#include "Acesso.h"
#include "BaseComUsuarios.h"

#include <QFile>

namespace {
// The clock signing in reads, moved by the test.
struct TRelogioDeTeste {
    // Fixed starting moment; the tests move Agora forward to cross the ends of locks.
    QDateTime Agora{QDate(2026, 12, 14), QTime(8, 0)};
    // Each call of the returned clock reads Agora anew, so moving Agora later still counts; the
    // lambda holds this, so the struct must outlive the sign-ins that use it.
    TRelogio Relogio() {
        return [this] { return Agora; };
    }
};

// One string to compare: the refusal's message, or entrou and the log-in of whoever signed in.
QString Resposta(const std::variant<TUsuarioConectado, TAcessoRecusado>& Resultado) {
    if (const auto* Recusado = std::get_if<TAcessoRecusado>(&Resultado)) return Recusado->Mensagem;
    return QStringLiteral("entrou ") + std::get<TUsuarioConectado>(Resultado).Login;
}

// FALHAS_SEGUIDAS and BLOQUEIOS as failures/locks, e.g. 5/1 after the first lock and 0/0 after a
// sign-in or unlock.
QString Falhas(DbConnection& Db, qint64 Usuario) {
    StatementPtr Consulta = Db.Prepare(
        QStringLiteral("SELECT FALHAS_SEGUIDAS, BLOQUEIOS FROM USUARIO_ACESSO WHERE IDC_PESSOA = ?"));
    Consulta->Bind(1, Usuario, FieldKind::Integer);
    Consulta->Step();
    return Consulta->Text(0) + QLatin1Char('/') + Consulta->Text(1);
}
} // namespace

class TestAcesso : public QObject {
    Q_OBJECT
private slots:
    // The same answer whether the log-in or the password was wrong; each attempt is in LOGIN,
    // with its user when the log-in is known, and neither password anywhere in the database.
    void Recusas_data() {
        // Every case runs on each engine from Motores(), the row name starting with the engine's
        // name.
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<QString>("Login");
        QTest::addColumn<QString>("Senha");
        QTest::addColumn<bool>("Conhecido");
        for (TMotor Motor : Motores()) {
            const QByteArray Nome = NomeMotor(Motor);
            // An unknown log-in, tried with the operator's right password.
            QTest::newRow(Nome + " log-in desconhecido")
                << Motor << QStringLiteral("ninguem") << BaseComUsuarios::SenhaOperador << false;
            QTest::newRow(Nome + " senha errada")
                << Motor << QStringLiteral("operador") << QStringLiteral("Tentativa-Errada-8812") << true;
            // The antigo user, saved by Recusas with true where the operator has false, refused
            // even with its own right password.
            QTest::newRow(Nome + " usuário inativo, senha certa")
                << Motor << QStringLiteral("antigo") << QStringLiteral("Senha-Do-Antigo-2207") << true;
            // User 1 is left without a password, so admin with an empty one is refused.
            QTest::newRow(Nome + " usuário sem senha")
                << Motor << QStringLiteral("admin") << QString() << true;
        }
    }
    void Recusas() {
        QFETCH(TMotor, Motor);
        QFETCH(QString, Login);
        QFETCH(QString, Senha);
        QFETCH(bool, Conhecido);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        GravaUsuario(Base.Db,
                     {Base.NovoUsuario(QStringLiteral("ANTIGO")), QStringLiteral("antigo"),
                      QStringLiteral("Senha-Do-Antigo-2207"), TPerfil::Operador, true},
                     TLimitesSenha::Minimo());
        TRelogioDeTeste Relogio;
        // Every row gets the same message, so the answer does not tell which part was wrong.
        QCOMPARE(Resposta(Entra(Base.Db, Login, Senha, Relogio.Relogio())), MensagemAcessoIncorreto());
        // OPERADOR with a leading space still signs in as operador.
        const auto Certo =
            Entra(Base.Db, QStringLiteral(" OPERADOR"), BaseComUsuarios::SenhaOperador, Relogio.Relogio());
        QCOMPARE(Resposta(Certo), QStringLiteral("entrou operador"));
        // Signing out an hour later fills LOGOUT on the successful attempt's row.
        Relogio.Agora = Relogio.Agora.addSecs(3600);
        Sai(Base.Db, std::get<TUsuarioConectado>(Certo), Relogio.Relogio());

        StatementPtr Chave =
            Base.Db.Prepare(QStringLiteral("SELECT IDC_PESSOA FROM USUARIO_ACESSO WHERE LOGIN_NOME = ?"));
        Chave->Bind(1, Login, FieldKind::String);
        // Step says whether the log-in exists; its key is the user expected on the refused row, 0
        // when there is none.
        QCOMPARE(Chave->Step(), Conhecido);
        const QString Usuario = Conhecido ? Chave->Text(0) : QStringLiteral("0");
        // LOGIN holds exactly two rows in order: the refusal with OK 0, a time and no logout, then
        // the operator's sign-in with OK 1, a time and a logout.
        QCOMPARE(
            LinhasDe(Base, QStringLiteral("SELECT COALESCE(IDC_USUARIO, 0), OK, CASE WHEN DATAHORA IS NULL"
                                          " THEN 0 ELSE 1 END, CASE WHEN LOGOUT IS NULL THEN 0 ELSE 1 END"
                                          " FROM LOGIN ORDER BY IDC_LOGIN")),
            (QStringList{Usuario + QStringLiteral("|0|1|0"),
                         QString::number(Base.Operador) + QStringLiteral("|1|1|1")}));
        // No LOGIN row keeps a password.
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT 1 FROM LOGIN WHERE SENHA IS NOT NULL")),
                 QStringList());
        // For the file engine, closes the database and reads the database file and its -wal file,
        // whichever exist, as raw bytes.
        if (Motor == TMotor::Arquivo) {
            Base.Db.Close();
            QByteArray Bytes;
            for (const QString& Nome : {Base.Folder.DatabasePath(), Base.Folder.DatabasePath() + "-wal"}) {
                QFile Arquivo(Nome);
                if (Arquivo.open(QIODevice::ReadOnly)) Bytes += Arquivo.readAll();
            }
            // The log-in being there shows the bytes were read, so the absent passwords mean
            // something.
            QVERIFY(Bytes.contains("operador"));
            QVERIFY(!Bytes.contains(BaseComUsuarios::SenhaOperador.toUtf8()));
            // An empty password is skipped, since any byte array contains an empty one.
            if (!Senha.isEmpty()) QVERIFY(!Bytes.contains(Senha.toUtf8()));
        }
    }

    // Five failures lock the log-in for a minute, during which even the right password is refused
    // unchecked; each failure after a lock ends locks it for twice as long, an hour at most; a
    // sign-in forgets it all.
    void Bloqueio_data() { LinhasPorMotor(); }
    void Bloqueio() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        TRelogioDeTeste Relogio;
        const auto Tenta = [&](const QString& Senha) {
            return Resposta(Entra(Base.Db, QStringLiteral("operador"), Senha, Relogio.Relogio()));
        };
        const QString Errada = QStringLiteral("errada");
        // FalhasParaBloquear minus one failures give the plain refusal; the next one locks, and
        // the counters then read 5/1, so that count is five.
        for (int Tentativa = 1; Tentativa < FalhasParaBloquear; ++Tentativa)
            QCOMPARE(Tenta(Errada), MensagemAcessoIncorreto());
        // The failure that locks answers with the lock's end, 60 seconds ahead.
        QCOMPARE(Tenta(Errada), MensagemBloqueado(Relogio.Agora.addSecs(60)));
        QCOMPARE(Falhas(Base.Db, Base.Operador), QStringLiteral("5/1"));

        // 59 seconds in, the right password is refused and the counters stay 5/1, so it was not
        // checked.
        Relogio.Agora = Relogio.Agora.addSecs(59);
        QCOMPARE(Tenta(BaseComUsuarios::SenhaOperador), MensagemBloqueado(Relogio.Agora.addSecs(1)));
        QCOMPARE(Falhas(Base.Db, Base.Operador), QStringLiteral("5/1"));

        // The lock lengths double from 120 seconds to 1920, then stop at 3600. Each step starts
        // one second before the previous lock's end, so moving Segundos/2 + 1 always passes that
        // end, e.g. 61 seconds after 59 of a 60-second lock.
        for (const qint64 Segundos : {120, 240, 480, 960, 1920, 3600, 3600}) {
            Relogio.Agora = Relogio.Agora.addSecs(Segundos / 2 + 1);
            // One failure after a lock ended locks again at once, for the next length.
            QCOMPARE(Tenta(Errada), MensagemBloqueado(Relogio.Agora.addSecs(Segundos)));
            Relogio.Agora = Relogio.Agora.addSecs(Segundos - 1);
            // One second before the end the right password is still refused.
            QCOMPARE(Tenta(BaseComUsuarios::SenhaOperador), MensagemBloqueado(Relogio.Agora.addSecs(1)));
        }
        // At the lock's end the right password signs in and both counters reset.
        Relogio.Agora = Relogio.Agora.addSecs(1);
        QCOMPARE(Tenta(BaseComUsuarios::SenhaOperador), QStringLiteral("entrou operador"));
        QCOMPARE(Falhas(Base.Db, Base.Operador), QStringLiteral("0/0"));
        // After the reset a single failure is a plain refusal again.
        QCOMPARE(Tenta(Errada), MensagemAcessoIncorreto());
    }

    // An administrator lifts a lock at once; an operator may not.
    void Desbloqueio_data() { LinhasPorMotor(); }
    void Desbloqueio() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        TRelogioDeTeste Relogio;
        // Gives user 1 a password so the administrator can sign in.
        GravaUsuario(Base.Db,
                     {1, QStringLiteral("admin"), QStringLiteral("Chefe-123"), TPerfil::Administrador, false},
                     TLimitesSenha::Minimo());
        const auto Administrador =
            std::get<TUsuarioConectado>(Entra(Base.Db, "admin", "Chefe-123", Relogio.Relogio()));
        const auto Operador = std::get<TUsuarioConectado>(
            Entra(Base.Db, "operador", BaseComUsuarios::SenhaOperador, Relogio.Relogio()));
        // FalhasParaBloquear failures lock the operator.
        for (int Tentativa = 0; Tentativa < FalhasParaBloquear; ++Tentativa)
            Entra(Base.Db, "operador", "errada", Relogio.Relogio());
        // An operator's unlock throws EVtmError and leaves the counters as they were.
        QVERIFY_THROWS_EXCEPTION(EVtmError, Desbloqueia(Base.Db, Operador, Base.Operador));
        QCOMPARE(Falhas(Base.Db, Base.Operador), QStringLiteral("5/1"));
        // The administrator's unlock zeroes both counters, and the right password works without
        // waiting.
        Desbloqueia(Base.Db, Administrador, Base.Operador);
        QCOMPARE(Falhas(Base.Db, Base.Operador), QStringLiteral("0/0"));
        QCOMPARE(Resposta(Entra(Base.Db, "operador", BaseComUsuarios::SenhaOperador, Relogio.Relogio())),
                 QStringLiteral("entrou operador"));
    }

    // The trail of signing in: each refusal with the user's key when the log-in is known (nothing of
    // an unknown one) and no user acting, whoever the connection served; the lock when it starts;
    // the administrator's unlock.
    void Auditoria_data() { LinhasPorMotor(); }
    void Auditoria() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        // The connection acts for user 1, yet the sign-in rows must carry no acting user, and
        // Usuario must still be 1 afterwards.
        Base.Db.Usuario = 1;
        TRelogioDeTeste Relogio;
        // Highest key before the attempts, so only rows written from here on are compared.
        const QString Inicio =
            LinhasDe(Base, QStringLiteral("SELECT max(IDC_AUDITORIA) FROM AUDITORIA")).value(0);
        Entra(Base.Db, QStringLiteral("Ninguem-Conhecido-55"), QStringLiteral("x"), Relogio.Relogio());
        for (int Tentativa = 0; Tentativa < FalhasParaBloquear; ++Tentativa)
            Entra(Base.Db, QStringLiteral("operador"), QStringLiteral("errada"), Relogio.Relogio());
        // The right password during the lock adds a refusal naming the lock's end.
        Entra(Base.Db, QStringLiteral("operador"), BaseComUsuarios::SenhaOperador, Relogio.Relogio());
        QCOMPARE(Base.Db.Usuario, qint64(1));
        // Unlocks as an administrator passed directly, so this row alone carries user 1.
        Desbloqueia(Base.Db, {1, QStringLiteral("admin"), QStringLiteral("EMPRESA"), TPerfil::Administrador},
                    Base.Operador);

        // The trail keeps the operator's key as quoted text.
        const QString Chave = QStringLiteral("'%1'").arg(Base.Operador);
        const QString Errada =
            QStringLiteral("NULL|'ACESSO_RECUSADO'|") + Chave + "|NULL|NULL|'Senha incorreta'";
        // In order: the unknown log-in with no key, five wrong passwords, the lock started by the
        // fifth with its end and failure count in DEPOIS, the refusal during the lock, and the
        // unlock with the lock state before and zero failures after.
        QCOMPARE(LinhasDe(Base, QStringLiteral(
                                    "SELECT IDC_USUARIO, ACAO, CHAVE, ANTES, DEPOIS, MOTIVO FROM AUDITORIA"
                                    " WHERE IDC_AUDITORIA > %1 ORDER BY IDC_AUDITORIA")
                                    .arg(Inicio)),
                 (QStringList{QStringLiteral("NULL|'ACESSO_RECUSADO'|NULL|NULL|NULL|'Log-in desconhecido'"),
                              Errada, Errada, Errada, Errada, Errada,
                              QStringLiteral("NULL|'USUARIO_BLOQUEADO'|") + Chave +
                                  "|NULL|'{\"bloqueado até\":\"2026-12-14 08:01:00\",\"falhas seguidas\":5}'|"
                                  "'Tentativas de acesso erradas'",
                              QStringLiteral("NULL|'ACESSO_RECUSADO'|") + Chave +
                                  "|NULL|NULL|'Acesso bloqueado até 2026-12-14 08:01:00'",
                              QStringLiteral("1|'USUARIO_DESBLOQUEADO'|") + Chave +
                                  "|'{\"bloqueado até\":\"2026-12-14 08:01:00\",\"falhas seguidas\":5}'|"
                                  "'{\"falhas seguidas\":0}'|NULL"}));
    }

    // No password typed, set or given is kept anywhere: not in LOGIN, not in the trail, not in the
    // log, not in the bytes of the station's file.
    void SenhaEmLugarNenhum_data() { LinhasPorMotor(); }
    void SenhaEmLugarNenhum() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        // Registro's log is read after the block, once the base has been destroyed.
        Recorder Registro;
        QStringList Senhas;
        {
            BaseComUsuarios Base(Motor);
            Base.Db.Usuario = 1;
            TRelogioDeTeste Relogio;
            // Every password the test uses: the operator's, the one set on creating and the one
            // set on changing, a wrong one, and one typed in the log-in field.
            Senhas << BaseComUsuarios::SenhaOperador << QStringLiteral("Criada-Com-Joao-8120")
                   << QStringLiteral("Trocada-Depois-3391") << QStringLiteral("Tentada-Errada-6604")
                   << QStringLiteral("Digitada-No-Login-7713");
            // Key 0 creates a new user; the returned key is used to change its password and role.
            const qint64 Joao = GravaUsuario(
                Base.Db,
                {0, QStringLiteral("joao"), Senhas[1], TPerfil::Operador, false, QStringLiteral("JOÃO")},
                TLimitesSenha::Minimo());
            GravaUsuario(Base.Db, {Joao, QStringLiteral("joao"), Senhas[2], TPerfil::Administrador, false},
                         TLimitesSenha::Minimo());
            for (int Tentativa = 0; Tentativa < FalhasParaBloquear; ++Tentativa)
                Entra(Base.Db, QStringLiteral("joao"), Senhas[3], Relogio.Relogio());
            // A password typed as the log-in must not be kept either, not even as the name of an
            // unknown log-in.
            Entra(Base.Db, Senhas[4], Senhas[2], Relogio.Relogio());
            // RedefineSenha returns the new password, which joins the list and must then sign in.
            Senhas << RedefineSenha(Base.Db, QStringLiteral("joao"), TLimitesSenha::Minimo());
            QVERIFY(std::holds_alternative<TUsuarioConectado>(
                Entra(Base.Db, QStringLiteral("joao"), Senhas.last(), Relogio.Relogio())));

            // The rows of the three tables as one text to search.
            QString Guardado =
                LinhasDe(Base, QStringLiteral("SELECT * FROM AUDITORIA")).join(QLatin1Char('\n')) +
                LinhasDe(Base, QStringLiteral("SELECT * FROM LOGIN")).join(QLatin1Char('\n')) +
                LinhasDe(Base, QStringLiteral("SELECT * FROM PESSOA_USUARIO")).join(QLatin1Char('\n'));
            // The refusals being there shows the rows were read.
            QVERIFY(Guardado.contains(QStringLiteral("ACESSO_RECUSADO")));
            for (const QString& Senha : Senhas)
                QVERIFY2(!Guardado.contains(Senha), qPrintable(Senha));
            if (Motor == TMotor::Arquivo) {
                Base.Db.Close();
                QByteArray Bytes;
                for (const QString& Nome :
                     {Base.Folder.DatabasePath(), Base.Folder.DatabasePath() + "-wal"}) {
                    QFile Arquivo(Nome);
                    if (Arquivo.open(QIODevice::ReadOnly)) Bytes += Arquivo.readAll();
                }
                QVERIFY(Bytes.contains("ACESSO_RECUSADO"));
                for (const QString& Senha : Senhas)
                    QVERIFY2(!Bytes.contains(Senha.toUtf8()), qPrintable(Senha));
            }
        }
        // The log is checked only after the database work has ended.
        const QString Log = Registro.Log.join(QLatin1Char('\n'));
        for (const QString& Senha : Senhas)
            QVERIFY2(!Log.contains(Senha), qPrintable(Senha));
    }
};

QTEST_GUILESS_MAIN(TestAcesso)
#include "tst_acesso.moc"
