// The sign-in window and the obligatory change of password, on both engines: the password checked off
// the window's thread while the window says it waits, the refusal as the sign-in words it.
#include "BaseComUsuarios.h"
#include "TestSupportUi.h"
#include "UnitEntrada.h"
#include "UnitTrocaSenha.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
TRelogio Relogio() {
    return [] { return QDateTime(QDate(2026, 12, 14), QTime(8, 0)); };
}

void Captura(QWidget& Janela, const QString& Nome) {
    QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
    QVERIFY(Janela.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/") + Nome));
}

// Types the log-in and the password as the operator does, Enter after each.
void DigitaEntrada(TFormEntrada& J, const QString& Login, const QString& Senha) {
    QVERIFY(J.EditLogin->hasFocus());
    TypeText(J.EditLogin, Login);
    QTest::keyClick(J.EditLogin, Qt::Key_Return);
    QVERIFY(J.EditSenha->hasFocus());
    TypeText(J.EditSenha, Senha);
    QTest::keyClick(J.EditSenha, Qt::Key_Return);
}
} // namespace

class TestJanelaEntrada : public QObject {
    Q_OBJECT
private slots:
    // The right password signs in and closes the window; a wrong one leaves it open with the one
    // refusal that does not say what was wrong, the password cleared for another try. Either way the
    // window waits, disabled, while the password is checked.
    void Entrada_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<bool>("Certa");
        for (TMotor Motor : Motores()) {
            QTest::newRow(QByteArray(NomeMotor(Motor)) + " senha certa") << Motor << true;
            QTest::newRow(QByteArray(NomeMotor(Motor)) + " senha errada") << Motor << false;
        }
    }
    void Entrada() {
        QFETCH(TMotor, Motor);
        QFETCH(bool, Certa);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        TFormEntrada Janela(Base.Db, Relogio());
        NaJanela<TFormEntrada>([&] { Janela.ShowModal(); },
                               [&](TFormEntrada& J) {
                                   if (Motor == TMotor::Arquivo && Certa)
                                       Captura(J, QStringLiteral("entrada.png"));
                                   DigitaEntrada(J, QStringLiteral("operador"),
                                                 Certa ? BaseComUsuarios::SenhaOperador
                                                       : QStringLiteral("errada"));
                                   QCOMPARE(J.BtnEntrar->text(), QStringLiteral("Verificando…"));
                                   QVERIFY(!J.BtnEntrar->isEnabled());
                                   if (Certa) {
                                       QTRY_VERIFY_WITH_TIMEOUT(!J.isVisible(), 10000);
                                       return;
                                   }
                                   QTRY_VERIFY_WITH_TIMEOUT(J.BtnEntrar->isEnabled(), 10000);
                                   QVERIFY(J.isVisible());
                                   QVERIFY(J.TextRecusa->isVisible());
                                   QCOMPARE(J.TextRecusa->text(), MensagemAcessoIncorreto());
                                   QVERIFY(J.EditSenha->text().isEmpty());
                                   QVERIFY(J.EditSenha->hasFocus());
                                   if (Motor == TMotor::Arquivo)
                                       Captura(J, QStringLiteral("entrada_recusada.png"));
                               });
        QCOMPARE(Janela.ModalResult(), Certa ? ModalForm::mrOk : ModalForm::mrNone);
        if (Certa) QCOMPARE(Janela.Usuario().IdcPessoa, Base.Operador);
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT IDC_USUARIO, OK FROM LOGIN")),
                 QStringList{QString::number(Base.Operador) + (Certa ? "|1" : "|0")});
    }

    // A password set by someone else is changed before going on: the new one twice, without the
    // current; the change stored, its obligation cleared, and the new password the one that signs in.
    void TrocaObrigatoria_data() { LinhasPorMotor(); }
    void TrocaObrigatoria() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComUsuarios Base(Motor);
        Base.Db.ExecSQL(QStringLiteral("UPDATE USUARIO_ACESSO SET TROCAR_SENHA = 1"));
        const QString Nova = QStringLiteral("So-Minha-4410");
        std::optional<TUsuarioConectado> Entrou;
        NaJanela<TFormTrocaSenha>(
            [&] {
                NaJanela<TFormEntrada>(
                    [&] { Entrou = Identifica(Base.Db, Relogio(), TLimitesSenha::Minimo(), nullptr); },
                    [&](TFormEntrada& J) {
                        DigitaEntrada(J, QStringLiteral("operador"), BaseComUsuarios::SenhaOperador);
                        QTRY_VERIFY_WITH_TIMEOUT(!J.isVisible(), 10000);
                    });
            },
            [&](TFormTrocaSenha& J) {
                QVERIFY(J.EditAtual->isHidden());
                QVERIFY(J.EditNova->hasFocus());
                TypeText(J.EditNova, Nova);
                QTest::keyClick(J.EditNova, Qt::Key_Return);
                TypeText(J.EditConfirma, Nova + QLatin1Char('x'));
                QTest::keyClick(J.EditConfirma, Qt::Key_Return);
                QCOMPARE(J.TextRecusa->text(),
                         QStringLiteral("A nova senha e a repetição não conferem: digite-as de novo."));
                QVERIFY(J.EditConfirma->text().isEmpty());
                if (Motor == TMotor::Arquivo) Captura(J, QStringLiteral("troca_senha_obrigatoria.png"));
                TypeText(J.EditConfirma, Nova);
                QTest::keyClick(J.EditConfirma, Qt::Key_Return);
                QCOMPARE(J.BtnGravar->text(), QStringLiteral("Gravando…"));
                QTRY_VERIFY_WITH_TIMEOUT(!J.isVisible(), 10000);
            });
        QVERIFY(Entrou);
        QCOMPARE(Entrou->IdcPessoa, Base.Operador);
        QVERIFY(!Entrou->TrocarSenha);
        QCOMPARE(LinhasDe(Base, QStringLiteral("SELECT TROCAR_SENHA FROM USUARIO_ACESSO WHERE LOGIN_NOME = "
                                               "'operador'")),
                 QStringList{QStringLiteral("0")});
        QVERIFY(std::holds_alternative<TUsuarioConectado>(
            Entra(Base.Db, QStringLiteral("operador"), Nova, Relogio())));
    }
};

VTM_TEST_MAIN(TestJanelaEntrada)
#include "tst_janelaentrada.moc"
