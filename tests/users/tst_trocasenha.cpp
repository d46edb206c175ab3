// A user's own password on both engines: the current one checked, or the change asked of them after a
// password someone else set; the obligation cleared once changed.
#include "Acesso.h"
#include "BaseComUsuarios.h"
#include "TrocaSenha.h"

class TestTrocaSenha : public QObject {
    Q_OBJECT
private slots:
    // Obrigado sets TROCAR_SENHA before the change, ComAtual says whether a current password is
    // passed at all, and an empty Recusa means the change must be accepted.
    void TrocaPropria_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<bool>("Obrigado");
        QTest::addColumn<bool>("ComAtual");
        QTest::addColumn<QString>("Atual");
        QTest::addColumn<QString>("Nova");
        QTest::addColumn<QString>("Recusa");
        const QString Nova = QStringLiteral("Nova-Senha-5501");
        const QString Certa = BaseComUsuarios::SenhaOperador;
        for (TMotor Motor : Motores()) {
            const QByteArray Nome = NomeMotor(Motor);
            QTest::newRow(Nome + " com a senha atual")
                << Motor << false << true << Certa << Nova << QString();
            QTest::newRow(Nome + " obrigatória, sem a atual")
                << Motor << true << false << QString() << Nova << QString();
            QTest::newRow(Nome + " senha atual errada")
                << Motor << true << true << QStringLiteral("errada") << Nova
                << QStringLiteral("A senha atual não confere: digite-a de novo.");
            // With no obligation, leaving out the current password is refused with the same words
            // as a wrong one.
            QTest::newRow(Nome + " sem a atual, sem obrigação")
                << Motor << false << false << QString() << Nova
                << QStringLiteral("A senha atual não confere: digite-a de novo.");
            // Even when the change is obligatory, reusing the current password is refused.
            QTest::newRow(Nome + " nova igual à atual")
                << Motor << true << false << QString() << Certa
                << QStringLiteral("A nova senha é igual à atual: escolha outra.");
            QTest::newRow(Nome + " nova vazia")
                << Motor << false << true << Certa << QString()
                << QStringLiteral("Informe a nova senha: uma senha vazia não protege o acesso.");
        }
    }
    void TrocaPropria() {
        QFETCH(TMotor, Motor);
        QFETCH(bool, Obrigado);
        QFETCH(bool, ComAtual);
        QFETCH(QString, Atual);
        QFETCH(QString, Nova);
        QFETCH(QString, Recusa);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        // The flag is set on every access in the base, including the operator's.
        if (Obrigado) Base.Db.ExecSQL(QStringLiteral("UPDATE USUARIO_ACESSO SET TROCAR_SENHA = 1"));
        // ErrorOf yields the refusal's message, or an empty string when the call returns normally,
        // so the comparison covers success and failure alike.
        QCOMPARE(ErrorOf([&] {
                     TrocaPropriaSenha(Base.Db, Base.Operador, ComAtual ? std::optional(Atual) : std::nullopt,
                                       Nova, TLimitesSenha::Minimo());
                 }),
                 Recusa);
        const QDateTime Agora(QDate(2026, 12, 14), QTime(8, 0));
        // This local Entra shadows the global ::Entra and only says whether signing in at the
        // fixed time returned a connected user.
        const auto Entra = [&](const QString& Senha) {
            return std::holds_alternative<TUsuarioConectado>(
                ::Entra(Base.Db, QStringLiteral("operador"), Senha, [Agora] { return Agora; }));
        };
        const bool Trocou = Recusa.isEmpty();
        // Vigente is the password that must still sign in and Outra the one that must not. For
        // "nova igual à atual" both are SenhaOperador, so the negative check is skipped; for "nova
        // vazia", Outra is the empty string.
        const QString Vigente = Trocou ? Nova : BaseComUsuarios::SenhaOperador;
        const QString Outra = Trocou ? BaseComUsuarios::SenhaOperador : Nova;
        if (Outra != Vigente) QVERIFY(!Entra(Outra));
        QVERIFY(Entra(Vigente));
        // The flag stays 1 only when the change was obligatory and refused; an accepted change
        // clears it, and an unobliged user had 0 all along.
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT TROCAR_SENHA FROM USUARIO_ACESSO WHERE LOGIN_NOME = "
                                               "'operador'")),
                 QStringList{Obrigado && !Trocou ? QStringLiteral("1") : QStringLiteral("0")});
    }
};

QTEST_GUILESS_MAIN(TestTrocaSenha)
#include "tst_trocasenha.moc"
