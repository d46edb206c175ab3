// A voided weighing in the main window: its card, the search, no exit, and voiding it from the card's
// menu, the action bar or its key, by an administrator only.
#include "BarraBusca.h"
#include "CampoData.h"
#include "Frame.CardItemPesagem.h"
#include "Frame.MenuModuloGrid.h"
#include "JanelaPesagem.h"
#include "Permissoes.h"
#include "PesagemCancelada.h"
#include "PesagemListModel.h"
#include "TestSupportUi.h"
#include "UnitCancelamento.h"
#include "UnitPesagem.h"
#include "UnitPrincipal.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

namespace {
// 1: complete; 2: open, entry only; 3: open and voided.
const char* const Pesagens = R"SQL(
INSERT INTO PESAGEM (IDC_PESAGEM, DATAHORA, TIPO) VALUES (1, '2026-12-01 08:00:00.000', 1);
INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (1, 'ABC1D23', 'GO');
INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME, CPF) VALUES (1, 'JOÃO DA SILVA', '12345678901');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (1, 0, 30000, '2026-12-01 08:00:00.000');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (1, 1, 12000, '2026-12-01 09:30:15.000');
INSERT INTO PESAGEM (IDC_PESAGEM, DATAHORA, TIPO) VALUES (2, '2026-12-02 07:10:00.000', 1);
INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (2, 'XYZ9A87', 'PR');
INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME, CPF) VALUES (2, 'MARIA APARECIDA', '98765432100');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (2, 0, 41500, '2026-12-02 07:10:00.000');
INSERT INTO PESAGEM (IDC_PESAGEM, DATAHORA, TIPO) VALUES (3, '2026-12-02 08:20:00.000', 1);
INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (3, 'QWE4R56', 'SP');
INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME, CPF) VALUES (3, 'PEDRO ALVES', '11122233344');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (3, 0, 28750, '2026-12-02 08:20:00.000');
INSERT INTO PESAGEM_CANCELAMENTO (IDC_PESAGEM, DATAHORA, IDC_USUARIO, MOTIVO)
    VALUES (3, '2026-12-02 08:25:00.000', 1, 'Caminhão entrou na balança errada');
)SQL";

// 32 characters, above the 10 the voiding dialog asks for.
const QString Motivo = QStringLiteral("Placa digitada errada na entrada");

// A main window on its own test folder with the three weighings above in its list; Record gathers
// the message boxes shown.
struct Janela {
    TestFolder Folder;
    Recorder Record;
    std::unique_ptr<TFormPrincipal> Form;
    Janela() {
        {
            // A first window, shown and dropped in this scope, leaves the database in the folder,
            // so the SQL runs on a file that exists and the window built next reads the three
            // weighings at start.
            TFormPrincipal Seed;
            Seed.show();
        }
        ExecOnFile(Folder.DatabasePath(), QString::fromUtf8(Pesagens));
        Form = std::make_unique<TFormPrincipal>();
        Form->show();
        Form->setWindowState(Qt::WindowNoState);
        // The card rectangles that Disposicao and AbreMenu use come from this fixed, unmaximised
        // size.
        Form->resize(1280, 420);
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        // Key clicks and shortcuts reach the form only once it is the active window.
        Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    }
    TPesagemListModel* Lista() const { return Form->ListaPesagem(); }
    QListView* View() const { return Form->ModuloPesagem->ListGrid; }
    // The Tag of each row in list order; with this fixture it matches the weighing numbers, as in
    // {1, 2, 3}.
    QList<int> Tags() const {
        QList<int> Tags;
        for (int Row = 0; Row < Lista()->rowCount(); ++Row)
            Tags << Lista()->Tag(Row);
        return Tags;
    }
    void Escolhe(int Row) {
        // Focus goes to the list first, so the key events that follow land on it.
        View()->setFocus();
        View()->setCurrentIndex(Lista()->index(Row));
    }
    // The key's shortcut of the main window, pressed.
    void Tecla(const QKeySequence& Teclas) {
        // The shortcut's activated signal is emitted directly instead of simulating keys; only
        // shortcuts owned by the main window itself count, and finding none fails the test.
        for (QShortcut* Atalho : Form->findChildren<QShortcut*>())
            if (Atalho->key() == Teclas && Atalho->parent() == Form.get()) {
                emit Atalho->activated();
                return;
            }
        QFAIL("no shortcut");
    }
    QStringList Cancelamentos() const {
        // Each row comes back as its fields joined by |, the text quoted, as the comparison with
        // "2|1|'…'" in Cancela shows.
        return RowsFromFile(Folder.DatabasePath(),
                            QStringLiteral("SELECT IDC_PESAGEM, IDC_USUARIO, MOTIVO FROM PESAGEM_CANCELAMENTO"
                                           " ORDER BY IDC_PESAGEM"));
    }
};

// Runs Work on the pop-up menu Abre opens, once it is there (looked for during five seconds at
// most); closes it afterwards when Work left it open.
void NoMenu(const std::function<void()>& Abre, const std::function<void(QMenu&)>& Work) {
    bool Abriu = false;
    // 500 tries every 10 ms make the five seconds.
    int Tentativas = 500;
    QTimer Procura;
    Procura.setInterval(10);
    QObject::connect(&Procura, &QTimer::timeout, [&] {
        auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!Menu) {
            if (--Tentativas == 0) Procura.stop();
            return;
        }
        Procura.stop();
        Abriu = true;
        // Work runs inside the timer's slot, while the menu is still open.
        Work(*Menu);
        // Closing a menu that Work left open lets Abre return.
        if (Menu->isVisible()) Menu->close();
    });
    // The timer starts before Abre because opening the menu may run its own event loop and not
    // return until the menu closes; the timer fires inside that loop.
    Procura.start();
    Abre();
    // Abriu stays false when no popup showed within the tries.
    QVERIFY2(Abriu, "no menu");
}

// Looked up by object name; null when the menu lacks the action, which the callers check before
// using it.
QAction* AcaoCancelar(QMenu& Menu) { return Menu.findChild<QAction*>(QStringLiteral("AcaoCancelarPesagem")); }

// The ways to the card's menu, the card at Row made current by them or before.
enum TCaminho { BotaoDireito, TeclaMenu, ShiftF10 };

void AbreMenu(Janela& W, int Row, TCaminho Caminho) {
    // The card's rectangle in viewport coordinates; its centre is where the right click lands.
    const QRect Cartao = W.View()->visualRect(W.Lista()->index(Row));
    if (Caminho == BotaoDireito) {
        // A mouse context request at the card's centre, sent to the viewport as a real right click
        // would be, with no card made current first.
        QContextMenuEvent Pedido(QContextMenuEvent::Mouse, Cartao.center(),
                                 W.View()->viewport()->mapToGlobal(Cartao.center()));
        QApplication::sendEvent(W.View()->viewport(), &Pedido);
        return;
    }
    W.Escolhe(Row);
    if (Caminho == TeclaMenu) {
        // The menu key's request carries no local position, only the view's global origin; the
        // card is the one Escolhe made current.
        QContextMenuEvent Pedido(QContextMenuEvent::Keyboard, {}, W.View()->mapToGlobal(QPoint()));
        QApplication::sendEvent(W.View(), &Pedido);
    } else {
        // Shift+F10 goes to the view as an actual key click.
        QTest::keyClick(W.View(), Qt::Key_F10, Qt::ShiftModifier);
    }
}
} // namespace

class TestJanelaCancelamento : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // The voided card is greyed with "CANCELADA" where its date would be; the others are as always.
    void CartaoCancelado() {
        Janela W;
        // Fixture order: weighings 1, 2, then 3.
        QCOMPARE(W.Tags(), (QList<int>{1, 2, 3}));
        for (int Row = 0; Row < 3; ++Row) {
            const TCardPesagem Card = W.Lista()->Card(Row);
            QCOMPARE(Card.Cancelada, Row == 2);
            QCOMPARE(W.Lista()->Cancelada(Row), Row == 2);
            // The card's laid-out texts for its rectangle and the view's font; those of type Selo
            // are the stamps drawn on it.
            const auto Textos = TFrameCardItemPesagem::Disposicao(
                Card, W.View()->visualRect(W.Lista()->index(Row)), W.View()->font());
            QStringList Selos;
            for (const auto& Texto : Textos)
                if (Texto.Tipo == TFrameCardItemPesagem::TTexto::Selo) Selos << Texto.Texto;
            QCOMPARE(Selos, Row == 2 ? QStringList{MarcaCancelada} : QStringList{});
            // The display text carries the mark too, for the voided card only.
            QCOMPARE(W.Lista()->index(Row).data().toString().contains(MarcaCancelada), Row == 2);
        }
        // Open is only the weighing waiting for its exit and not voided.
        QVERIFY(W.Lista()->EmAberto(1));
        // Weighing 3 also has only its entry reading, but being voided it is not open.
        QVERIFY(!W.Lista()->EmAberto(2));
        W.Escolhe(0);
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
        // Saved in the screenshot folder, created first when missing.
        QVERIFY(W.Form->grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/principal_cancelada.png")));
    }

    // The search finds voided weighings and can leave them out; "Em aberto" never counts them.
    void Pesquisa_data() {
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<bool>("EmAberto");
        QTest::addColumn<bool>("Oculta");
        QTest::addColumn<QList<int>>("Tags");
        QTest::newRow("everything") << QString() << false << false << QList<int>{1, 2, 3};
        QTest::newRow("voided left out") << QString() << false << true << QList<int>{1, 2};
        QTest::newRow("open") << QString() << true << false << QList<int>{2};
        QTest::newRow("open, voided left out") << QString() << true << true << QList<int>{2};
        // Lower-case text still finds the plate QWE4R56.
        QTest::newRow("voided one's plate") << QStringLiteral("qwe4") << false << false << QList<int>{3};
        QTest::newRow("voided one's plate, left out")
            << QStringLiteral("qwe4") << false << true << QList<int>{};
    }
    void Pesquisa() {
        QFETCH(QString, Texto);
        QFETCH(bool, EmAberto);
        QFETCH(bool, Oculta);
        QFETCH(QList<int>, Tags);
        Janela W;
        TBarraBusca* Barra = W.Form->BarraBusca;
        QVERIFY(!Barra->CheckOcultaCanceladas->isChecked());
        // The check box is on the keyboard's way: Tab reaches it from "Em aberto", Space marks it.
        Barra->CheckAberto->setFocus();
        // The tab order goes from Em aberto straight to the box that hides voided weighings.
        QTest::keyClick(Barra->CheckAberto, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Barra->CheckOcultaCanceladas);
        // Space toggles the box from the unchecked state it starts in.
        if (Oculta) QTest::keyClick(Barra->CheckOcultaCanceladas, Qt::Key_Space);
        Barra->CheckAberto->setChecked(EmAberto);
        if (!Texto.isEmpty()) TypeText(Barra->EditBusca, Texto);
        // The list reloads after the filters change, so the tags are polled.
        QTRY_COMPARE_WITH_TIMEOUT(W.Tags(), Tags, 5000);
        QCOMPARE(Barra->CheckOcultaCanceladas->isChecked(), Oculta);
    }

    // Neither F4 nor Enter opens the weighing window on a voided weighing: the operator reads why,
    // also when another station voided it after the list was read.
    void SemSaida_data() {
        QTest::addColumn<bool>("Enter");
        QTest::addColumn<bool>("CanceladaDepois");
        QTest::newRow("F4") << false << false;
        QTest::newRow("Enter") << true << false;
        QTest::newRow("F4, voided since") << false << true;
        QTest::newRow("Enter, voided since") << true << true;
    }
    void SemSaida() {
        QFETCH(bool, Enter);
        QFETCH(bool, CanceladaDepois);
        Janela W;
        // Row 1 is weighing 2, open when the list was read and voided afterwards straight in the
        // file; row 2 is weighing 3, voided from the start.
        const int Row = CanceladaDepois ? 1 : 2;
        W.Escolhe(Row);
        // The card has a weighing number, which the message quotes.
        QVERIFY(W.Lista()->Card(Row).PsgNumero.size() > 0);
        if (CanceladaDepois)
            ExecOnFile(
                W.Folder.DatabasePath(),
                QStringLiteral("INSERT INTO PESAGEM_CANCELAMENTO (IDC_PESAGEM, DATAHORA, MOTIVO)"
                               " VALUES (2, '2026-12-02 09:00:00.000', 'Cancelada na outra portaria')"));
        if (Enter)
            QTest::keyClick(W.View(), Qt::Key_Return);
        else
            W.Tecla(QKeySequence(Qt::Key_F4));
        // No weighing window opened; only the message was shown.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(W.Record.Messages,
                 QStringList{QStringLiteral("A pesagem Nº %1 foi cancelada e não recebe mais a pesagem de "
                                            "saída.\r\nPara pesar o veículo, use \"Nova pesagem\" (F2).")
                                 .arg(NumeroPesagem(Row + 1))});
        // The card says so from now on.
        QVERIFY(W.Lista()->Cancelada(Row));
    }

    // An administrator voids the current card's weighing from its menu (a right click, the menu key,
    // Shift+F10), the action bar's button or Ctrl+Del, with a reason of 10 characters at least; the
    // card reads again, greyed.
    void Cancela_data() {
        QTest::addColumn<int>("Caminho");
        // Non-negative values are TCaminho members for the card's menu; -1 is the action bar's
        // button and -2 is Ctrl+Del.
        QTest::newRow("right click") << int(BotaoDireito);
        QTest::newRow("menu key") << int(TeclaMenu);
        QTest::newRow("Shift+F10") << int(ShiftF10);
        QTest::newRow("button") << -1;
        QTest::newRow("Ctrl+Del") << -2;
    }
    void Cancela() {
        QFETCH(int, Caminho);
        Janela W;
        // The administrator the station starts with may void weighings.
        QVERIFY(W.Form->BtnModCancelar->isEnabled());
        auto Abre = [&] {
            if (Caminho >= 0) {
                NoMenu([&] { AbreMenu(W, 1, TCaminho(Caminho)); },
                       [&](QMenu& Menu) {
                           QAction* Acao = AcaoCancelar(Menu);
                           QVERIFY(Acao && Acao->isEnabled());
                           // Whichever way the menu opened, row 1 is current, even after the right
                           // click, which set no current row beforehand.
                           QCOMPARE(W.Lista()->CurrentCard(), 1);
                           Menu.setActiveAction(Acao);
                           QTest::keyClick(&Menu, Qt::Key_Return);
                       });
                return;
            }
            // The button and Ctrl+Del act on the current card, so row 1 is chosen first.
            W.Escolhe(1);
            if (Caminho == -1)
                QTest::mouseClick(W.Form->BtnModCancelar, Qt::LeftButton);
            else
                W.Tecla(QKeySequence(Qt::CTRL | Qt::Key_Delete));
        };
        NaJanela<TFormCancelamento>(Abre, [&](TFormCancelamento& J) {
            QCOMPARE(J.windowTitle(), QStringLiteral("Cancelar pesagem"));
            QVERIFY(J.findChild<QLabel*>(QStringLiteral("TextPesagemCancelada"))
                        ->text()
                        .contains(QStringLiteral("Nº 000000002")));
            // The reason field has the focus as the dialog opens.
            QCOMPARE(QApplication::focusWidget(), J.EditMotivo);
            QVERIFY(!J.BtnCancelarPesagem->isEnabled());
            // Surrounding spaces don't count: "Placa er" is 8 characters, 2 short of 10, so the
            // button stays disabled.
            TypeText(J.EditMotivo, QStringLiteral("  Placa er  "));
            QVERIFY(!J.BtnCancelarPesagem->isEnabled());
            QCOMPARE(J.TextContagem->text(), QStringLiteral("Faltam 2 caracteres."));
            J.EditMotivo->clear();
            TypeText(J.EditMotivo, Motivo);
            QVERIFY(J.BtnCancelarPesagem->isEnabled());
            // The screenshot is taken on the menu key row only.
            if (Caminho == TeclaMenu) {
                QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
                QVERIFY(J.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/cancelamento_motivo.png")));
            }
            // Tab leaves the reason for the button, and Enter presses it.
            QTest::keyClick(J.EditMotivo, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), J.BtnCancelarPesagem);
            // Enter on the focused button confirms the voiding.
            QTest::keyClick(J.BtnCancelarPesagem, Qt::Key_Return);
        });
        // Ordered by weighing, the new voiding of weighing 2 comes before the fixture's of 3: user
        // 1, the reason as typed.
        QCOMPARE(W.Cancelamentos().value(0), QStringLiteral("2|1|'%1'").arg(Motivo));
        QVERIFY(W.Lista()->Card(1).Cancelada);
        // The list reads again with the same card current.
        QCOMPARE(W.Lista()->CurrentCard(), 1);
        // The voiding showed no message box.
        QVERIFY(W.Record.Messages.isEmpty());
    }

    // "Voltar", Esc and the window's close void nothing; a voided weighing is not voided again.
    void Desiste_data() {
        QTest::addColumn<int>("Como");
        QTest::newRow("Voltar") << 0;
        QTest::newRow("Esc") << 1;
    }
    void Desiste() {
        QFETCH(int, Como);
        Janela W;
        // The voidings before the dialog, to show that nothing was added.
        const QStringList Antes = W.Cancelamentos();
        NaJanela<TFormCancelamento>(
            [&] {
                W.Escolhe(1);
                W.Tecla(QKeySequence(Qt::CTRL | Qt::Key_Delete));
            },
            [&](TFormCancelamento& J) {
                TypeText(J.EditMotivo, Motivo);
                if (Como == 0) {
                    // Enter on the focused Voltar button, the first way to give up.
                    J.BtnVoltar->setFocus();
                    QTest::keyClick(J.BtnVoltar, Qt::Key_Return);
                } else {
                    // Esc from within the reason field, with text already typed, still voids
                    // nothing.
                    QTest::keyClick(J.EditMotivo, Qt::Key_Escape);
                }
                QVERIFY(!J.isVisible());
            });
        QCOMPARE(W.Cancelamentos(), Antes);
        QVERIFY(!W.Lista()->Cancelada(1));

        // Row 2 is weighing 3, already voided by the fixture: only a message, no dialog.
        W.Escolhe(2);
        W.Tecla(QKeySequence(Qt::CTRL | Qt::Key_Delete));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(W.Record.Messages, QStringList{QStringLiteral("A pesagem Nº 000000003 já está cancelada.")});
    }

    // An operator sees the action disabled, with the reason, in the action bar and in the card's menu;
    // its key does nothing.
    void OperadorNaoCancela() {
        Janela W;
        // Same user id, now with the operator profile, set on the running window.
        W.Form->SetUsuarioConectado(
            {1, QStringLiteral("operador"), QStringLiteral("OPERADOR"), TPerfil::Operador});
        QVERIFY(!W.Form->BtnModCancelar->isEnabled());
        // The disabled button's tooltip gives the refusal reason for voiding.
        QCOMPARE(W.Form->BtnModCancelar->toolTip(), MotivoRecusa(TAcaoRestrita::CancelamentoPesagem));
        NoMenu([&] { AbreMenu(W, 1, ShiftF10); },
               [&](QMenu& Menu) {
                   QAction* Acao = AcaoCancelar(Menu);
                   QVERIFY(Acao && !Acao->isEnabled());
                   QCOMPARE(Acao->toolTip(), MotivoRecusa(TAcaoRestrita::CancelamentoPesagem));
               });
        // For an operator the key opens no dialog.
        W.Tecla(QKeySequence(Qt::CTRL | Qt::Key_Delete));
        QVERIFY(!QApplication::activeModalWidget());
        // Only the fixture's voiding of weighing 3 remains.
        QVERIFY(W.Cancelamentos().size() == 1);
    }
};

VTM_TEST_MAIN(TestJanelaCancelamento)
#include "tst_janelacancelamento.moc"
