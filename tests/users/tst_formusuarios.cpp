// The users' window offscreen, as an administrator works it with the keyboard and the mouse: a new
// user whose password is hashed while the window shows it is busy, the data's refusals, unlocking,
// removing an access, and the main window that opens it.
#include "Acesso.h"
#include "BancoDeTeste.h"
#include "ElidedLabel.h"
#include "Permissoes.h"
#include "TestSupportUi.h"
#include "UnitPrincipal.h"
#include "UnitUsuarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// The signed-in administrator handed to every window here: key 1 and profile Administrador match
// the seeded user "admin", and SoParaAdministrador copies it and changes only the profile.
const TUsuarioConectado Administrador{1, QStringLiteral("admin"), QStringLiteral("EMPRESA"),
                                      TPerfil::Administrador};

// The window on a fresh database (user 1, the administrator "admin"), shown and active.
struct Janela {
    // Banco is declared before Form, so C++ builds it first and destroys it last; Form takes
    // Banco.Local->Conexao in its own initializer, so swapping these two members would hand the
    // window a connection that is not yet built.
    BancoDeTeste Banco;
    TFormUsuarios Form{Banco.Local->Conexao, Administrador};
    // The window is shown and activated at once, so each test only has to wait with
    // qWaitForWindowActive before it sends keys to the focused widget.
    Janela() {
        Form.show();
        Form.activateWindow();
    }
    // Each row as the list shows it: name, log-in, profile and state.
    QStringList Linhas() const {
        QStringList Lista;
        for (int Linha = 0; Linha < Form.ListaUsuarios->topLevelItemCount(); ++Linha) {
            const QTreeWidgetItem* Item = Form.ListaUsuarios->topLevelItem(Linha);
            Lista << QStringLiteral("%1|%2|%3|%4")
                         .arg(Item->text(0), Item->text(1), Item->text(2), Item->text(3));
        }
        return Lista;
    }
    // Column 0 must hold the name exactly, in exactly one row; that row becomes current, and the
    // edit fields and buttons below follow it.
    void Seleciona(const QString& Nome) {
        const auto Itens = Form.ListaUsuarios->findItems(Nome, Qt::MatchExactly, 0);
        QCOMPARE(Itens.size(), 1);
        Form.ListaUsuarios->setCurrentItem(Itens[0]);
    }
    // Adds a user through the window and waits for the password's hash.
    void NovoUsuario(const QString& Nome, const QString& Login, const QString& Senha) {
        // The Novo button is clicked first, so the fields below are typed into a blank record and
        // not over the selected user.
        QTest::mouseClick(Form.BtnNovo, Qt::LeftButton);
        Digita(Form.EditNome, Nome);
        Digita(Form.EditLogin, Login);
        Digita(Form.EditSenha, Senha);
        Digita(Form.EditConfirmacao, Senha);
        QTest::mouseClick(Form.BtnGravar, Qt::LeftButton);
        // Saving returns before the hash is done, so the helper waits for Ocupado to turn false;
        // the 20000 ms limit allows for hashing at the production limits.
        QTRY_VERIFY_WITH_TIMEOUT(!Form.Ocupado(), 20000);
    }
    // selectAll before typing makes the text replace what the field holds instead of adding to it;
    // DesbloqueiaERemove depends on this when it types into fields that still show the removed
    // access.
    static void Digita(QLineEdit* Edit, const QString& Texto) {
        Edit->setFocus();
        Edit->selectAll();
        TypeText(Edit, Texto);
    }
};
} // namespace

class TestFormUsuarios : public QObject {
    Q_OBJECT
private slots:
    // A new person with a log-in and a password, typed and saved from the keyboard; the password is
    // hashed off the window's thread, the window busy meanwhile, and stored at the production limits.
    void NovoUsuarioPeloTeclado() {
        Janela J;
        TFormUsuarios& F = J.Form;
        // Key clicks go to the active window's focus widget, so nothing is typed until the window
        // is active; the list is expected to hold that focus first.
        QVERIFY(QTest::qWaitForWindowActive(&F));
        QCOMPARE(F.windowTitle(), QStringLiteral("Usuários"));
        QCOMPARE(J.Linhas(), QStringList(QStringLiteral("EMPRESA|admin|Administrador|Ativo")));
        QCOMPARE(F.focusWidget(), F.ListaUsuarios);
        QVERIFY(!F.EditNome->isEnabled()); // the company's name is the company window's
        QVERIFY(!F.BtnDesbloquear->isEnabled());

        // Alt+N acts like the Novo button and moves focus to the name field; QTRY_COMPARE waits in
        // case focus moves on a later pass of the event loop.
        QTest::keyClick(&F, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(F.focusWidget(), F.EditNome);
        QVERIFY(F.EditNome->isEnabled());
        TypeText(F.EditNome, QStringLiteral("joão da silva"));
        // Return in each field moves focus to the next one, so the whole record is filled without
        // the mouse.
        QTest::keyClick(F.EditNome, Qt::Key_Return);
        QCOMPARE(F.focusWidget(), F.EditLogin);
        TypeText(F.EditLogin, QStringLiteral("joao"));
        QTest::keyClick(F.EditLogin, Qt::Key_Return);
        TypeText(F.EditSenha, QStringLiteral("Senha-Do-Joao-5150"));
        QTest::keyClick(F.EditSenha, Qt::Key_Return);
        TypeText(F.EditConfirmacao, QStringLiteral("Senha-Do-Joao-5150"));
        // "joão da silva" was typed in lower case, and the field holds it in upper case, accent
        // kept.
        QCOMPARE(F.EditNome->text(), QStringLiteral("JOÃO DA SILVA"));
        // The directory is created before grab().save(), because saving into a directory that does
        // not exist returns false and fails the check.
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
        QVERIFY(F.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/usuarios_novo.png")));
        F.BtnGravar->setFocus();
        // Return on the focused Gravar button starts the save, just as a click would.
        QTest::keyClick(F.BtnGravar, Qt::Key_Return);
        // Busy right after the key press shows that the hash runs after the save has returned; the
        // busy label shows and Gravar is disabled until it ends.
        QVERIFY(F.Ocupado());
        QVERIFY(F.TextOcupado->isVisible());
        QVERIFY(!F.BtnGravar->isEnabled());
        QTest::keyClick(&F, Qt::Key_Escape); // not while the password is hashed
        QVERIFY(F.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!F.Ocupado(), 20000);
        QVERIFY(!F.TextOcupado->isVisible());
        // Any message the window raised would appear in Record.Messages; it is printed on failure,
        // so a refusal shows up as its own text.
        QVERIFY2(J.Banco.Record.Messages.isEmpty(), qPrintable(J.Banco.Record.Messages.join('\n')));
        QCOMPARE(J.Linhas(), (QStringList{QStringLiteral("EMPRESA|admin|Administrador|Ativo"),
                                          QStringLiteral("JOÃO DA SILVA|joao|Operador|Ativo")}));
        // After saving, the new user is the current row, so a follow-up edit acts on it.
        QCOMPARE(F.ListaUsuarios->currentItem()->text(1), QStringLiteral("joao"));
        const QString Hash =
            J.Banco.Valor(QStringLiteral("SELECT SENHA_HASH FROM USUARIO_ACESSO WHERE LOGIN_NOME = 'joao'"));
        // These are the Argon2id PHC string fields: version 19, m in KiB (64 MiB), t passes and p
        // lanes; the prefix pins the parameters the window stores with, whatever the test limits
        // are.
        QVERIFY2(Hash.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$")), qPrintable(Hash));
        QVERIFY(SenhaConfere(Hash, QStringLiteral("Senha-Do-Joao-5150")));
        // With the newest IDC_AUDITORIA first, Valor's first row is the last trail entry, so this
        // checks the action of the save that just happened.
        QCOMPARE(J.Banco.Valor(QStringLiteral("SELECT ACAO FROM AUDITORIA ORDER BY IDC_AUDITORIA DESC")),
                 QStringLiteral("USUARIO_CRIADO"));
        QVERIFY(F.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/usuarios.png")));

        // Once the window is no longer busy, Escape closes it, unlike the Escape sent while
        // hashing.
        QTest::keyClick(&F, Qt::Key_Escape);
        QVERIFY(!F.isVisible());
    }

    // What the data refuse is shown as they say it, and nothing changes; a confirmation that does not
    // match stops before any hash.
    void Recusas_data() {
        // Rebaixa true means no new record: the seeded administrator is edited and demoted
        // instead. Mensagem is the one text the window must show.
        QTest::addColumn<QString>("Login");
        QTest::addColumn<QString>("Senha");
        QTest::addColumn<QString>("Confirmacao");
        QTest::addColumn<bool>("Rebaixa");
        QTest::addColumn<QString>("Mensagem");
        QTest::newRow("confirmação diferente")
            << QStringLiteral("maria") << QStringLiteral("Senha-1") << QStringLiteral("Senha-2") << false
            << QStringLiteral(
                   "A senha e a confirmação não conferem: digite a senha de novo nos dois campos.");
        // "ADMIN" clashes with the seeded "admin", so log-ins are compared without regard to case.
        QTest::newRow("log-in repetido")
            << QStringLiteral("ADMIN") << QStringLiteral("Senha-1") << QStringLiteral("Senha-1") << false
            << QStringLiteral("Já há um usuário com o log-in \"ADMIN\": escolha outro.");
        // Null strings type nothing, which leaves both password fields empty.
        QTest::newRow("sem senha") << QStringLiteral("maria") << QString() << QString() << false
                                   << QStringLiteral(
                                          "Informe uma senha: uma senha vazia não protege o acesso.");
        // Log-in "admin" with an empty password keeps the seeded access as it is and only changes
        // its profile to Operador, which would leave no active administrator.
        QTest::newRow("último administrador")
            << QStringLiteral("admin") << QString() << QString() << true
            << QStringLiteral("Este é o último administrador ativo: dê o perfil de administrador a outro "
                              "usuário ativo antes de mudar ou remover este.");
    }
    void Recusas() {
        QFETCH(QString, Login);
        QFETCH(QString, Senha);
        QFETCH(QString, Confirmacao);
        QFETCH(bool, Rebaixa);
        QFETCH(QString, Mensagem);
        Janela J;
        TFormUsuarios& F = J.Form;
        QVERIFY(QTest::qWaitForWindowActive(&F));
        // The trail's count is taken now and compared at the end, to show the refusal wrote no
        // audit row.
        const QString Antes = J.Banco.Valor(QStringLiteral("SELECT count(*) FROM AUDITORIA"));
        // Without Novo, the fields still hold the seeded administrator the window opened on, so
        // only the profile is changed.
        if (Rebaixa) {
            F.ComboPerfil->setCurrentIndex(F.ComboPerfil->findText(QStringLiteral("Operador")));
        } else {
            QTest::mouseClick(F.BtnNovo, Qt::LeftButton);
            Janela::Digita(F.EditNome, QStringLiteral("MARIA"));
        }
        Janela::Digita(F.EditLogin, Login);
        Janela::Digita(F.EditSenha, Senha);
        Janela::Digita(F.EditConfirmacao, Confirmacao);
        QTest::mouseClick(F.BtnGravar, Qt::LeftButton);
        // The wait is kept even for refusals that come before any hash, so all rows follow the
        // same steps.
        QTRY_VERIFY_WITH_TIMEOUT(!F.Ocupado(), 20000);
        // Exactly one message, with exactly this text, is expected: the window shows the data
        // layer's wording unchanged.
        QCOMPARE(J.Banco.Record.Messages, QStringList(Mensagem));
        QCOMPARE(J.Linhas(), QStringList(QStringLiteral("EMPRESA|admin|Administrador|Ativo")));
        QCOMPARE(J.Banco.Valor(QStringLiteral("SELECT count(*) FROM AUDITORIA")), Antes);
        // PESSOA_USUARIO still holds only the seed row, so no person was created for "MARIA".
        QCOMPARE(J.Banco.Valor(QStringLiteral("SELECT count(*) FROM PESSOA_USUARIO")), QStringLiteral("1"));
        // After a refusal Gravar is enabled again, so the operator can correct the data and retry.
        QVERIFY(F.BtnGravar->isEnabled());
    }

    // A locked user is unlocked at once; an access removed leaves the person, who may get one again.
    void DesbloqueiaERemove() {
        Janela J;
        TFormUsuarios& F = J.Form;
        QVERIFY(QTest::qWaitForWindowActive(&F));
        // Pedro is created through the window, which also leaves him as the last row of the list.
        J.NovoUsuario(QStringLiteral("PEDRO"), QStringLiteral("pedro"), QStringLiteral("Senha-Do-Pedro-1"));
        // The lock is written straight to the table with a far-future end, so it still runs
        // whatever the clock says.
        J.Banco.Executa(
            QStringLiteral("UPDATE USUARIO_ACESSO SET FALHAS_SEGUIDAS = 5, BLOQUEIOS = 1,"
                           " BLOQUEADO_ATE = '2999-01-01 00:00:00.000' WHERE LOGIN_NOME = 'pedro'"));
        // The window is closed and shown again; after reopening, the list is expected to show the
        // lock written behind its back.
        QTest::mouseClick(F.BtnFechar, Qt::LeftButton);
        F.show();
        F.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&F));
        J.Seleciona(QStringLiteral("PEDRO"));
        QCOMPARE(J.Linhas().last(), QStringLiteral("PEDRO|pedro|Operador|Bloqueado"));
        QVERIFY(F.BtnDesbloquear->isEnabled());
        // Alt+D is the unlock button's shortcut; QTRY_COMPARE allows for the list refreshing after
        // the click.
        QTest::keyClick(&F, Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(J.Linhas().last(), QStringLiteral("PEDRO|pedro|Operador|Ativo"));
        // Once the user is active, Desbloquear turns off again for that row.
        QVERIFY(!F.BtnDesbloquear->isEnabled());
        QCOMPARE(J.Banco.Valor(QStringLiteral("SELECT ACAO FROM AUDITORIA ORDER BY IDC_AUDITORIA DESC")),
                 QStringLiteral("USUARIO_DESBLOQUEADO"));

        // Record.Answer is the reply given to the confirmation; Record.Defaults records each
        // question's default button, and here the one question must default to No.
        J.Banco.Record.Answer = false;
        QTest::mouseClick(F.BtnRemover, Qt::LeftButton);
        QCOMPARE(J.Banco.Record.Defaults, QList<TPadraoPergunta>{TPadraoPergunta::Nao});
        // Answering no leaves the row unchanged.
        QCOMPARE(J.Linhas().last(), QStringLiteral("PEDRO|pedro|Operador|Ativo"));
        J.Banco.Record.Answer = true;
        // Answering yes removes only the access: the row stays with empty log-in and profile, and
        // it stays current.
        QTest::mouseClick(F.BtnRemover, Qt::LeftButton);
        QCOMPARE(J.Linhas().last(), QStringLiteral("PEDRO|||Sem acesso"));
        QCOMPARE(F.ListaUsuarios->currentItem()->text(0), QStringLiteral("PEDRO"));
        // A row without an access has nothing to remove, so Remover is disabled.
        QVERIFY(!F.BtnRemover->isEnabled());
        QCOMPARE(J.Banco.Valor(QStringLiteral("SELECT ACAO FROM AUDITORIA ORDER BY IDC_AUDITORIA DESC")),
                 QStringLiteral("USUARIO_REMOVIDO"));

        // The person gets a log-in again, as any person with the user's role.
        Janela::Digita(F.EditLogin, QStringLiteral("pedro2"));
        // PEDRO is still current and Novo is not clicked, so saving gives the same person a new
        // access and does not create another person.
        Janela::Digita(F.EditSenha, QStringLiteral("Outra-Senha-2"));
        Janela::Digita(F.EditConfirmacao, QStringLiteral("Outra-Senha-2"));
        QTest::mouseClick(F.BtnGravar, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!F.Ocupado(), 20000);
        QCOMPARE(J.Linhas().last(), QStringLiteral("PEDRO|pedro2|Operador|Ativo"));
        // A count of 1 shows the new access reused the existing person.
        QCOMPARE(J.Banco.Valor(QStringLiteral("SELECT count(*) FROM PESSOA WHERE NOME = 'PEDRO'")),
                 QStringLiteral("1"));
    }

    // Only an administrator has the window, whatever opens it.
    void SoParaAdministrador() {
        // Only the profile differs from the administrator, so the refusal below comes from the
        // profile alone.
        BancoDeTeste Banco;
        TUsuarioConectado Operador = Administrador;
        Operador.Perfil = TPerfil::Operador;
        try {
            // The constructor itself throws EVtmError for an operator; QFAIL is reached only if it
            // returns normally.
            TFormUsuarios Recusada(Banco.Local->Conexao, Operador);
            QFAIL("aberta para um operador");
        } catch (const EVtmError& E) {
            // The message must be the same one MotivoRecusa gives for this restricted action,
            // whoever opens the window.
            QCOMPARE(E.Message(), MotivoRecusa(TAcaoRestrita::Usuarios));
        }
    }

    // The main window opens it from the user's name: a click, Enter on it, or Ctrl+U.
    void AbertaPelaJanelaPrincipal() {
        TestFolder Folder;
        Recorder Record;
        TFormPrincipal Form;
        Form.show();
        QVERIFY(QTest::qWaitForWindowActive(&Form));
        // The pointing-hand cursor on the user's area shows that it can be clicked.
        QCOMPARE(Form.AreaUsuario->cursor().shape(), Qt::PointingHandCursor);
        // Fecha checks that the opened window lists the one seeded user and then closes it with
        // Escape, so each way of opening starts from a closed window.
        const auto Fecha = [](TFormUsuarios& J) {
            QCOMPARE(J.ListaUsuarios->topLevelItemCount(), 1);
            QTest::keyClick(&J, Qt::Key_Escape);
        };
        NaJanela<TFormUsuarios>([&] { QTest::mouseClick(Form.TextUsuarioNome, Qt::LeftButton); }, Fecha);
        // Return reaches AreaUsuario only when it has focus, so focus is set first.
        Form.AreaUsuario->setFocus();
        NaJanela<TFormUsuarios>([&] { QTest::keyClick(Form.AreaUsuario, Qt::Key_Return); }, Fecha);
        Form.activateWindow(); // Ctrl+U is the active main window's
        QVERIFY(QTest::qWaitForWindowActive(&Form));
        NaJanela<TFormUsuarios>([&] { QTest::keyClick(&Form, Qt::Key_U, Qt::ControlModifier); }, Fecha);
        // None of the three openings may raise a message.
        QVERIFY(Record.Messages.isEmpty());
    }
};

VTM_TEST_MAIN(TestFormUsuarios)
#include "tst_formusuarios.moc"
