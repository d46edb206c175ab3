// The company window offscreen: typing a company and its letterhead, refusals, the keyboard, and
// the main window that opens it.
#include "BancoDeTeste.h"
#include "CabecalhoTicket.h"
#include "Configuracao.h"
#include "ElidedLabel.h"
#include "TestSupportUi.h"
#include "UnitEmpresa.h"
#include "UnitPrincipal.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// The window on a fresh database, shown and active.
struct Janela {
    // Banco is declared before Form so it exists when Form's initialiser takes its connection; the
    // window edits the default company as administrator.
    BancoDeTeste Banco;
    TFormEmpresa Form{Banco.Local->Conexao, IdcEmpresaPadrao, TPerfil::Administrador};
    Janela() {
        Form.show();
        Form.activateWindow();
    }
    // Reads the database file directly, not through the window's connection, so only what was
    // written to the file is seen.
    QString Valor(const QString& Sql) const { return ValueFromFile(Banco.Folder.DatabasePath(), Sql); }
    std::optional<QString> Cabecalho() const {
        // Empty when no letterhead is stored under the key.
        return TConfiguracao(Banco.Local->Conexao).Le(ChaveConfig::TicketCabecalho);
    }
};

// Types over what the edit holds, as the operator does after selecting it.
void Digita(QLineEdit* Edit, const QString& Texto) {
    Edit->setFocus();
    // Selecting first makes the typed text replace the contents instead of adding to them.
    Edit->selectAll();
    TypeText(Edit, Texto);
}
} // namespace

class TestFormEmpresa : public QObject {
    Q_OBJECT
private slots:
    // The letterhead follows the fields typed, the ticket's top with it; stored, it is left to follow
    // the company's data.
    void TypingAValidCompanySavesIt() {
        Janela J;
        // Waiting for activation makes the keystrokes below reach the window.
        QVERIFY(QTest::qWaitForWindowActive(&J.Form));
        TFormEmpresa& F = J.Form;
        QCOMPARE(F.windowTitle(), QStringLiteral("Dados da empresa"));
        QCOMPARE(F.EditNome->text(), QStringLiteral("EMPRESA"));
        QCOMPARE(F.focusWidget(), F.EditNome);
        QCOMPARE(F.EditCabecalho->toPlainText(), CabecalhoTicket::Exemplo);
        // The ticket's top as first drawn, kept to show later that it follows the typing.
        const QImage Exemplo = F.ImagemTopo->pixmap().toImage();
        QVERIFY(!Exemplo.isNull());

        Digita(F.EditNome, QStringLiteral("cereais são joão ltda"));
        // The edit drops "_", capitalises the letters and inserts the punctuation, as checked
        // below.
        Digita(F.EditCpfCnpj, QStringLiteral("12abc_34501de35")); // a CNPJ with letters; "_" is refused
        Digita(F.EditInscricao, QStringLiteral("10.123.456-7"));
        Digita(F.EditRua, QStringLiteral("rua das flores"));
        Digita(F.EditNumero, QStringLiteral("123"));
        Digita(F.EditBairro, QStringLiteral("centro"));
        // The edit drops the letter, leaving "74000000", shown as "74000-000".
        Digita(F.EditCep, QStringLiteral("7400a0000")); // the letter is refused
        Digita(F.EditMunicipio, QStringLiteral("5208707"));
        Digita(F.EditTelefone, QStringLiteral("(62) 3333-4444"));
        Digita(F.EditEmail, QStringLiteral("balanca@cereais.com.br"));
        QCOMPARE(F.EditNome->text(), QStringLiteral("CEREAIS SÃO JOÃO LTDA"));
        QCOMPARE(F.EditCpfCnpj->text(), QStringLiteral("12.ABC.345/01DE-35"));
        QCOMPARE(F.EditCep->text(), QStringLiteral("74000-000"));
        const QString Padrao = QStringLiteral(
            "CEREAIS SÃO JOÃO LTDA\nRUA DAS FLORES, 123 - CENTRO\nCEP 74000-000 - FONE (62) 3333-4444");
        // The letterhead was rebuilt from the fields typed, with " - CENTRO" after the number.
        QCOMPARE(F.EditCabecalho->toPlainText(), Padrao);
        QVERIFY(F.ImagemTopo->pixmap().toImage() != Exemplo);
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
        // The window's image is saved for viewing; the save must succeed.
        QVERIFY(F.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/empresa.png")));

        QTest::mouseClick(F.BtnGravar, Qt::LeftButton);
        // Gravar closes the window with Ok and shows no message.
        QCOMPARE(F.ModalResult(), ModalForm::mrOk);
        QVERIFY(!F.isVisible());
        QVERIFY(J.Banco.Record.Messages.isEmpty());
        // The empty Complemento is stored as NULL and the CEP as the integer 74000000.
        QCOMPARE(
            RowsFromFile(J.Banco.Folder.DatabasePath(),
                         QStringLiteral("SELECT NOME, CPFCNPJ, INSCRICAO, RUA, NRO, CPL, BAIRRO, CEP, CMUN, "
                                        "TELEFONE, EMAIL FROM PESSOA WHERE IDC_PESSOA = 1")),
            QStringList{QStringLiteral("'CEREAIS SÃO JOÃO LTDA'|'12.ABC.345/01DE-35'|'10.123.456-7'|"
                                       "'RUA DAS FLORES'|'123'|NULL|'CENTRO'|74000000|5208707|"
                                       "'(62) 3333-4444'|'balanca@cereais.com.br'")});
        // The letterhead shown equals the default, so no key is stored, yet it is the one in
        // force.
        QVERIFY(!J.Cabecalho());
        QCOMPARE(CabecalhoTicket::EmVigor(J.Banco.Local->Conexao), Padrao);
    }

    // Campo is either the CPF/CNPJ edit or the letterhead edit.
    void Refused_data() {
        QTest::addColumn<QString>("Campo");
        QTest::addColumn<QString>("Valor");
        QTest::addColumn<QString>("Motivo");
        // Typed bare, the CNPJ appears punctuated in the message.
        QTest::newRow("CNPJ") << QStringLiteral("CpfCnpj") << QStringLiteral("11222333000180")
                              << QStringLiteral(
                                     "O CNPJ 11.222.333/0001-80 não é válido: os dígitos verificadores "
                                     "não conferem. Confira o número.");
        QTest::newRow("CPF") << QStringLiteral("CpfCnpj") << QStringLiteral("52998224724")
                             << QStringLiteral(
                                    "O CPF 529.982.247-24 não é válido: os dígitos verificadores não "
                                    "conferem. Confira o número.");
        // In the window, the letterhead's refusal comes under the company's header, as the
        // comparison below expects.
        QTest::newRow("five letterhead lines")
            << QStringLiteral("Cabecalho") << QStringLiteral("A\nB\nC\nD\nE")
            << QStringLiteral("O cabeçalho do ticket tem 5 linhas: use no "
                              "máximo 4.");
    }
    // Said in a message; the window stays open with what was typed, and nothing is stored.
    void Refused() {
        QFETCH(QString, Campo);
        QFETCH(QString, Valor);
        QFETCH(QString, Motivo);
        Janela J;
        QVERIFY(QTest::qWaitForWindowActive(&J.Form));
        TFormEmpresa& F = J.Form;
        Digita(F.EditNome, QStringLiteral("CEREAIS LTDA"));
        // The CPF/CNPJ goes through typing so the edit's filtering applies; the letterhead is set
        // directly because it holds line breaks.
        if (Campo == u"CpfCnpj")
            Digita(F.EditCpfCnpj, Valor);
        else
            F.EditCabecalho->setPlainText(Valor);
        QTest::mouseClick(F.BtnGravar, Qt::LeftButton);
        // Exactly one message, the window's header followed by the reason.
        QCOMPARE(J.Banco.Record.Messages,
                 QStringList{QStringLiteral("Os dados da empresa não foram gravados:\n") + Motivo});
        QVERIFY(F.isVisible());
        QCOMPARE(F.ModalResult(), ModalForm::mrNone);
        QCOMPARE(F.EditNome->text(), QStringLiteral("CEREAIS LTDA"));
        // Nothing was stored: the name is still the seed's, and CPFCNPJ is empty or NULL.
        QCOMPARE(J.Valor(QStringLiteral(
                     "SELECT NOME || '|' || ifnull(CPFCNPJ, '') FROM PESSOA WHERE IDC_PESSOA = 1")),
                 QStringLiteral("EMPRESA|"));
        QVERIFY(!J.Cabecalho());
    }

    // Tab follows the screen, Enter goes on from a field, Alt and the underlined letter reach a field
    // or a button, Esc gives up.
    void Keyboard() {
        Janela J;
        QVERIFY(QTest::qWaitForWindowActive(&J.Form));
        TFormEmpresa& F = J.Form;
        // The expected Tab order ends with EditNome again, so Tab from Cancelar wraps around. The
        // loop starts at 1 because focus starts on EditNome.
        const QList<QWidget*> Ordem = {F.EditNome,      F.EditCpfCnpj,     F.EditInscricao, F.EditRua,
                                       F.EditNumero,    F.EditComplemento, F.EditBairro,    F.EditCep,
                                       F.EditMunicipio, F.EditTelefone,    F.EditEmail,     F.EditCabecalho,
                                       F.BtnRestaurar,  F.BtnGravar,       F.BtnCancelar,   F.EditNome};
        for (qsizetype Indice = 1; Indice < Ordem.size(); ++Indice) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), Ordem[Indice]);
        }
        // Enter in a field moves on to the next one.
        QTest::keyClick(F.EditNome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), F.EditCpfCnpj);
        // Alt+E reaches the CEP field.
        QTest::keyClick(&F, Qt::Key_E, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), F.EditCep);

        // A letterhead changed by hand no longer follows the fields, until the default is restored.
        QTest::keyClick(&F, Qt::Key_X, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), F.EditCabecalho);
        // One typed character marks the letterhead as changed by hand.
        TypeText(F.EditCabecalho, QStringLiteral("X"));
        const QString DaMao = F.EditCabecalho->toPlainText();
        Digita(F.EditNome, QStringLiteral("ARMAZÉNS GERAIS"));
        QCOMPARE(F.EditCabecalho->toPlainText(), DaMao);
        // Alt+P restores the default, and QTRY waits for the delayed click. The default is then
        // just the name, the seed holding nothing else shown.
        QTest::keyClick(&F, Qt::Key_P, Qt::AltModifier); // a button's letter clicks it a moment later
        QTRY_COMPARE(F.EditCabecalho->toPlainText(), QStringLiteral("ARMAZÉNS GERAIS"));
        Digita(F.EditTelefone, QStringLiteral("(62) 3333-4444"));
        // Once restored, the letterhead follows the fields again.
        QCOMPARE(F.EditCabecalho->toPlainText(), QStringLiteral("ARMAZÉNS GERAIS\nFONE (62) 3333-4444"));

        // Esc cancels: the window closes with Cancel, and nothing is stored or said.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(F.ModalResult(), ModalForm::mrCancel);
        QVERIFY(!F.isVisible());
        QCOMPARE(J.Valor(QStringLiteral("SELECT NOME FROM PESSOA WHERE IDC_PESSOA = 1")),
                 QStringLiteral("EMPRESA"));
        QVERIFY(J.Banco.Record.Messages.isEmpty());
    }

    // The company's name opens the window, by mouse or keyboard; stored, the new name is in the header.
    void OpenedFromTheMainWindow() {
        TestFolder Folder;
        Recorder Record;
        TFormPrincipal Form;
        Form.show();
        QVERIFY(QTest::qWaitForWindowActive(&Form));
        // The company area shows a pointing hand, marking it as clickable.
        QCOMPARE(Form.AreaEmpresa->cursor().shape(), Qt::PointingHandCursor);
        // The first lambda opens the company window from the main one, the second works inside it.
        NaJanela<TFormEmpresa>([&] { QTest::mouseClick(Form.TextEmpresaNome, Qt::LeftButton); },
                               [](TFormEmpresa& J) {
                                   Digita(J.EditNome, QStringLiteral("CEREAIS SÃO JOÃO LTDA"));
                                   QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
                               });
        // After saving, the header shows the new name.
        QCOMPARE(Form.TextEmpresaNome->text(), QStringLiteral("CEREAIS SÃO JOÃO LTDA"));

        Form.AreaEmpresa->setFocus();
        // Enter on the focused company area opens the window as well.
        NaJanela<TFormEmpresa>([&] { QTest::keyClick(Form.AreaEmpresa, Qt::Key_Return); },
                               [](TFormEmpresa& J) {
                                   QCOMPARE(J.EditNome->text(), QStringLiteral("CEREAIS SÃO JOÃO LTDA"));
                                   Digita(J.EditNome, QStringLiteral("OUTRA"));
                                   QTest::keyClick(J.EditNome, Qt::Key_Escape);
                               });
        // Esc discarded "OUTRA", so the header keeps the stored name.
        QCOMPARE(Form.TextEmpresaNome->text(), QStringLiteral("CEREAIS SÃO JOÃO LTDA"));

        Form.activateWindow(); // Ctrl+E is the active main window's
        QVERIFY(QTest::qWaitForWindowActive(&Form));
        NaJanela<TFormEmpresa>([&] { QTest::keyClick(&Form, Qt::Key_E, Qt::ControlModifier); },
                               [](TFormEmpresa& J) {
                                   Digita(J.EditNome, QStringLiteral("ARMAZÉNS GERAIS"));
                                   // Alt+G clicks Gravar a moment later, hence the wait for the
                                   // window to close.
                                   QTest::keyClick(&J, Qt::Key_G, Qt::AltModifier);
                                   QTRY_VERIFY(!J.isVisible());
                               });
        QCOMPARE(Form.TextEmpresaNome->text(), QStringLiteral("ARMAZÉNS GERAIS"));
        // None of the three openings raised a message.
        QVERIFY(Record.Messages.isEmpty());
    }
};

VTM_TEST_MAIN(TestFormEmpresa)
#include "tst_formempresa.moc"
