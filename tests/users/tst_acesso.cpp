// Signing in on both engines: every attempt recorded, one refusal for a wrong log-in or password,
// the lock-out after failed attempts and its doubling, an administrator's unlock.
#include "Acesso.h"
#include "BaseComUsuarios.h"

#include <QFile>

namespace {
// The clock signing in reads, moved by the test.
struct TRelogioDeTeste {
    QDateTime Agora{QDate(2026, 12, 14), QTime(8, 0)};
    TRelogio Relogio() {
        return [this] { return Agora; };
    }
};

QString Resposta(const std::variant<TUsuarioConectado, TAcessoRecusado>& Resultado) {
    if (const auto* Recusado = std::get_if<TAcessoRecusado>(&Resultado)) return Recusado->Mensagem;
    return QStringLiteral("entrou ") + std::get<TUsuarioConectado>(Resultado).Login;
}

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
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<QString>("Login");
        QTest::addColumn<QString>("Senha");
        QTest::addColumn<bool>("Conhecido");
        for (TMotor Motor : Motores()) {
            const QByteArray Nome = NomeMotor(Motor);
            QTest::newRow(Nome + " log-in desconhecido")
                << Motor << QStringLiteral("ninguem") << BaseComUsuarios::SenhaOperador << false;
            QTest::newRow(Nome + " senha errada")
                << Motor << QStringLiteral("operador") << QStringLiteral("Tentativa-Errada-8812") << true;
            QTest::newRow(Nome + " usuário inativo, senha certa")
                << Motor << QStringLiteral("antigo") << QStringLiteral("Senha-Do-Antigo-2207") << true;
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
        QCOMPARE(Resposta(Entra(Base.Db, Login, Senha, Relogio.Relogio())), MensagemAcessoIncorreto());
        const auto Certo =
            Entra(Base.Db, QStringLiteral(" OPERADOR"), BaseComUsuarios::SenhaOperador, Relogio.Relogio());
        QCOMPARE(Resposta(Certo), QStringLiteral("entrou operador"));
        Relogio.Agora = Relogio.Agora.addSecs(3600);
        Sai(Base.Db, std::get<TUsuarioConectado>(Certo), Relogio.Relogio());

        StatementPtr Chave =
            Base.Db.Prepare(QStringLiteral("SELECT IDC_PESSOA FROM USUARIO_ACESSO WHERE LOGIN_NOME = ?"));
        Chave->Bind(1, Login, FieldKind::String);
        QCOMPARE(Chave->Step(), Conhecido);
        const QString Usuario = Conhecido ? Chave->Text(0) : QStringLiteral("0");
        QCOMPARE(
            LinhasDe(Base, QStringLiteral("SELECT COALESCE(IDC_USUARIO, 0), OK, CASE WHEN DATAHORA IS NULL"
                                          " THEN 0 ELSE 1 END, CASE WHEN LOGOUT IS NULL THEN 0 ELSE 1 END"
                                          " FROM LOGIN ORDER BY IDC_LOGIN")),
            (QStringList{Usuario + QStringLiteral("|0|1|0"),
                         QString::number(Base.Operador) + QStringLiteral("|1|1|1")}));
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT 1 FROM LOGIN WHERE SENHA IS NOT NULL")),
                 QStringList());
        if (Motor == TMotor::Arquivo) {
            Base.Db.Close();
            QByteArray Bytes;
            for (const QString& Nome : {Base.Folder.DatabasePath(), Base.Folder.DatabasePath() + "-wal"}) {
                QFile Arquivo(Nome);
                if (Arquivo.open(QIODevice::ReadOnly)) Bytes += Arquivo.readAll();
            }
            QVERIFY(Bytes.contains("operador"));
            QVERIFY(!Bytes.contains(BaseComUsuarios::SenhaOperador.toUtf8()));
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
        for (int Tentativa = 1; Tentativa < FalhasParaBloquear; ++Tentativa)
            QCOMPARE(Tenta(Errada), MensagemAcessoIncorreto());
        QCOMPARE(Tenta(Errada), MensagemBloqueado(Relogio.Agora.addSecs(60)));
        QCOMPARE(Falhas(Base.Db, Base.Operador), QStringLiteral("5/1"));

        Relogio.Agora = Relogio.Agora.addSecs(59);
        QCOMPARE(Tenta(BaseComUsuarios::SenhaOperador), MensagemBloqueado(Relogio.Agora.addSecs(1)));
        QCOMPARE(Falhas(Base.Db, Base.Operador), QStringLiteral("5/1"));

        for (const qint64 Segundos : {120, 240, 480, 960, 1920, 3600, 3600}) {
            Relogio.Agora = Relogio.Agora.addSecs(Segundos / 2 + 1);
            QCOMPARE(Tenta(Errada), MensagemBloqueado(Relogio.Agora.addSecs(Segundos)));
            Relogio.Agora = Relogio.Agora.addSecs(Segundos - 1);
            QCOMPARE(Tenta(BaseComUsuarios::SenhaOperador), MensagemBloqueado(Relogio.Agora.addSecs(1)));
        }
        Relogio.Agora = Relogio.Agora.addSecs(1);
        QCOMPARE(Tenta(BaseComUsuarios::SenhaOperador), QStringLiteral("entrou operador"));
        QCOMPARE(Falhas(Base.Db, Base.Operador), QStringLiteral("0/0"));
        QCOMPARE(Tenta(Errada), MensagemAcessoIncorreto());
    }

    // An administrator lifts a lock at once; an operator may not.
    void Desbloqueio_data() { LinhasPorMotor(); }
    void Desbloqueio() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        TRelogioDeTeste Relogio;
        GravaUsuario(Base.Db,
                     {1, QStringLiteral("admin"), QStringLiteral("Chefe-123"), TPerfil::Administrador, false},
                     TLimitesSenha::Minimo());
        const auto Administrador =
            std::get<TUsuarioConectado>(Entra(Base.Db, "admin", "Chefe-123", Relogio.Relogio()));
        const auto Operador = std::get<TUsuarioConectado>(
            Entra(Base.Db, "operador", BaseComUsuarios::SenhaOperador, Relogio.Relogio()));
        for (int Tentativa = 0; Tentativa < FalhasParaBloquear; ++Tentativa)
            Entra(Base.Db, "operador", "errada", Relogio.Relogio());
        QVERIFY_THROWS_EXCEPTION(EVtmError, Desbloqueia(Base.Db, Operador, Base.Operador));
        QCOMPARE(Falhas(Base.Db, Base.Operador), QStringLiteral("5/1"));
        Desbloqueia(Base.Db, Administrador, Base.Operador);
        QCOMPARE(Falhas(Base.Db, Base.Operador), QStringLiteral("0/0"));
        QCOMPARE(Resposta(Entra(Base.Db, "operador", BaseComUsuarios::SenhaOperador, Relogio.Relogio())),
                 QStringLiteral("entrou operador"));
    }
};

QTEST_GUILESS_MAIN(TestAcesso)
#include "tst_acesso.moc"
