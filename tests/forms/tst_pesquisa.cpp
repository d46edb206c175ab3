// Picking the driver, the supplier or customer, the place and the product from their registers.
#include "JanelaPesagem.h"
#include "TestSupportUi.h"
#include "UnitDataBalanca.h"
#include "UnitDataPesagem.h"
#include "UnitFrameLeitura.h"
#include "UnitFrameLocal.h"
#include "UnitFrameMotorista.h"
#include "UnitFramePesquisa.h"
#include "UnitFramePessoa.h"
#include "UnitFrameProduto.h"
#include "UnitPesagem.h"
#include "UnitPrincipal.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace {
// The seed rows for every test: five people, four of whom have a driver row. Person 6 is an
// inactive driver (INATIVO 1). Person 5 has a NULL INATIVO and is still offered as a driver. The
// doubled quote stores D'AVILA, and the lower-case, accented names let the filters be checked
// against case and accents.
const char* const Registros = R"SQL(
INSERT INTO PESSOA (IDC_PESSOA, NOME, CPFCNPJ, RG, CEP, CMUN, INSCRICAO) VALUES
  (2, 'JOÃO DA SILVA', '123.456.789-01', '55', 74000000, 5208707, 'IE2'),
  (3, 'MARIA JOANA', '98.765.432/0001-10', NULL, NULL, NULL, 'IE3'),
  (4, 'D''AVILA TRANSPORTES', '111', NULL, NULL, NULL, NULL),
  (5, 'joaozinho', '222', NULL, NULL, NULL, NULL),
  (6, 'ZÉ INATIVO', '333', NULL, NULL, NULL, NULL);
INSERT INTO PESSOA_MOTORISTA (IDC_PESSOA, INATIVO) VALUES (2, 0), (4, 0), (5, NULL), (6, 1);
INSERT INTO LOCAL (IDC_LOCAL, NOME, DESCRICAO, LOCALIZACAO) VALUES (1, 'ARMAZÉM CENTRAL', 'SILO 3', 'RIO VERDE');
INSERT INTO PRODUTO (IDC_PRODUTO, NOME, DESCRICAO, UN) VALUES (1, 'SOJA', 'SOJA EM GRÃOS', 'KG'), (2, 'MILHO', NULL, 'KG');
)SQL";

// Gives each test a fresh station. Members are destroyed in reverse order, so Form goes before
// Record and Folder, and the window closes while its database folder still exists.
struct Estacao {
    TestFolder Folder;
    // Tests that must raise no dialog check that Record.Messages is empty.
    Recorder Record;
    std::unique_ptr<TFormPrincipal> Form;
    // Seed is shown and destroyed inside its own block before ExecOnFile writes the rows. The Form
    // created afterwards is therefore the one that reads them.
    Estacao() {
        {
            TFormPrincipal Seed;
            Seed.show();
        }
        ExecOnFile(Folder.DatabasePath(), QString::fromUtf8(Registros));
        Form = std::make_unique<TFormPrincipal>();
        Form->show();
    }
    // Work receives the TFormPesagem that NaJanelaPesagem reaches through the main form's
    // BtnModNovo. Each test runs all its checks inside this callback.
    void NaJanela(const std::function<void(TFormPesagem&)>& Work) { NaJanelaPesagem(Form->BtnModNovo, Work); }
};

// Reads the shown column of each model row in model order, so a comparison checks the filtering
// and the ordering together. The expected lists place 'joaozinho' after every upper-case name.
QStringList Listados(TFormPesagem& J) {
    QStringList Nomes;
    QAbstractItemModel* Model = J.FramePesquisa->ListPesquisa->model();
    for (int Row = 0; Row < Model->rowCount(); ++Row)
        Nomes << Model->index(Row, J.FramePesquisa->ListPesquisa->modelColumn()).data().toString();
    return Nomes;
}

// A failed save counts as a test failure, but QVERIFY returns only from this helper, so the caller
// goes on.
void Salva(QWidget& Janela, const QString& Nome) {
    QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
    QVERIFY(Janela.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/") + Nome));
}

// Returns false both before any FramePesquisa exists and while it is hidden.
bool PainelAberto(TFormPesagem& J) { return J.FramePesquisa && J.FramePesquisa->isVisible(); }

// keyClicks types one character at a time, so each keystroke goes through the box's key handling,
// unlike insert().
void Digita(TFormPesagem& J, const QString& Texto) { QTest::keyClicks(J.FramePesquisa->EditPesquisa, Texto); }

// Every field is compared as text, so an id of 2 is checked as "2".
QString Campo(CachedRecordSet& Cds, const char* Nome) {
    return Cds.FieldByName(QLatin1String(Nome)).AsString();
}
} // namespace

class TestPesquisa : public QObject {
    Q_OBJECT
private slots:
    void F3OpensTheRightSearch() {
        Estacao E;
        E.NaJanela([](TFormPesagem& J) {
            // Each case pairs a panel's name box with the lookup kind that F3 must open and the
            // names that lookup lists with an empty filter.
            const QList<std::tuple<QLineEdit*, TTipoPesquisa, QStringList>> Casos = {
                // The inactive driver is no longer offered as a driver; he is still a person.
                {J.FrameMotorista->EditNome,
                 TTipoPesquisa::Motorista,
                 {QStringLiteral("D'AVILA TRANSPORTES"), QStringLiteral("JOÃO DA SILVA"),
                  QStringLiteral("joaozinho")}},
                {J.FramePessoa->EditNome,
                 TTipoPesquisa::Pessoa,
                 {QStringLiteral("D'AVILA TRANSPORTES"), QStringLiteral("EMPRESA"),
                  QStringLiteral("JOÃO DA SILVA"), QStringLiteral("MARIA JOANA"),
                  QStringLiteral("ZÉ INATIVO"), QStringLiteral("joaozinho")}},
                {J.FrameLocal->EditNome, TTipoPesquisa::Local, {QStringLiteral("ARMAZÉM CENTRAL")}},
                {J.FrameProduto->EditNome,
                 TTipoPesquisa::Produto,
                 {QStringLiteral("MILHO"), QStringLiteral("SOJA")}}};
            for (const auto& [Edit, Tipo, Nomes] : Casos) {
                Edit->setFocus();
                // Typing and then erasing an "x" leaves the name box empty before F3 is pressed.
                QTest::keyClicks(Edit, QStringLiteral("x"));
                QTest::keyClick(Edit, Qt::Key_Backspace);
                QTest::keyClick(Edit, Qt::Key_F3);
                QVERIFY(PainelAberto(J));
                QVERIFY(J.TipoPesquisa() == Tipo);
                QCOMPARE(Listados(J), Nomes);
                // The open panel covers the whole client area of the weighing window.
                QCOMPARE(J.FramePesquisa->geometry(), J.rect());
                QTest::keyClick(&J, Qt::Key_Escape); // closes only the panel, back at its name
                QVERIFY(!PainelAberto(J));
                QVERIFY(J.isVisible());
                // After Escape, focus returns to the same name box that opened the lookup.
                QCOMPARE(QApplication::focusWidget(), Edit);
            }
        });
    }

    void APastedLongNameIsSearched() {
        Estacao E;
        E.NaJanela([&E](TFormPesagem& J) {
            J.PesquisaMotorista();
            // The pasted text is 2500 × 8 = 20000 characters and contains 2500 quotes. It must
            // simply match nothing and raise no message.
            J.FramePesquisa->EditPesquisa->insert(QStringLiteral("D'AVILA ").repeated(2500));
            QVERIFY(Listados(J).isEmpty());
            J.FramePesquisa->EditPesquisa->clear();
            J.FramePesquisa->EditPesquisa->insert(QStringLiteral("D'AVILA"));
            QCOMPARE(Listados(J), QStringList{QStringLiteral("D'AVILA TRANSPORTES")});
            QCOMPARE(E.Record.Messages, QStringList());
        });
    }

    void FilterAndPick() {
        Estacao E;
        E.NaJanela([](TFormPesagem& J) {
            J.PesquisaMotorista();
            // "JOAO" matches both "JOÃO DA SILVA" and "joaozinho", so the filter ignores both
            // accents and case.
            Digita(J, QStringLiteral("JOAO"));
            QCOMPARE(Listados(J),
                     (QStringList{QStringLiteral("JOÃO DA SILVA"), QStringLiteral("joaozinho")}));
            J.FramePesquisa->EditPesquisa->clear();
            // A quote in the search text matches the stored D'AVILA.
            Digita(J, QStringLiteral("D'AV"));
            QCOMPARE(Listados(J), QStringList{QStringLiteral("D'AVILA TRANSPORTES")});
            J.FramePesquisa->EditPesquisa->clear();
            Digita(J, QStringLiteral("JOAO"));

            // Picking with an empty list does nothing; the search stays open.
            Digita(J, QStringLiteral("ZZZ"));
            QVERIFY(Listados(J).isEmpty());
            QTest::keyClick(J.FramePesquisa->EditPesquisa, Qt::Key_Return);
            QVERIFY(PainelAberto(J));
            QVERIFY(J.Dados()->CdsMotorista.IsEmpty());
            // Three backspaces bring the box back to "JOAO", which lists the two rows again.
            for (int Time = 0; Time < 3; ++Time)
                QTest::keyClick(J.FramePesquisa->EditPesquisa, Qt::Key_Backspace);

            // A click selects the row; Enter picks it.
            QListView* Lista = J.FramePesquisa->ListPesquisa;
            // The wait lets the list lay out, so that visualRect gives real positions to click.
            QTest::qWait(20);
            QTest::mouseClick(Lista->viewport(), Qt::LeftButton, {},
                              Lista->visualRect(Lista->model()->index(1, Lista->modelColumn())).center());
            // A click moves the cursor of CdsPesqMotorista: row 1 gives RecNo 1, and row 0 gives
            // RecNo 0.
            QCOMPARE(J.Dados()->CdsPesqMotorista.RecNo(), 1);
            QTest::mouseClick(Lista->viewport(), Qt::LeftButton, {},
                              Lista->visualRect(Lista->model()->index(0, Lista->modelColumn())).center());
            QCOMPARE(J.Dados()->CdsPesqMotorista.RecNo(), 0);
            QTest::keyClick(J.FramePesquisa->EditPesquisa, Qt::Key_Return);
            QVERIFY(!PainelAberto(J));
            CachedRecordSet& Motorista = J.Dados()->CdsMotorista;
            // The chosen person's IDC_PESSOA 2 becomes IDC_MOTORISTA, and CPFCNPJ is copied into
            // CPF.
            QCOMPARE(Campo(Motorista, "IDC_MOTORISTA"), QStringLiteral("2"));
            QCOMPARE(Campo(Motorista, "NOME"), QStringLiteral("JOÃO DA SILVA"));
            QCOMPARE(Campo(Motorista, "CPF"), QStringLiteral("123.456.789-01"));
            QCOMPARE(Campo(Motorista, "CEP"), QStringLiteral("74000000"));
            QCOMPARE(J.FrameMotorista->EditNome->text(), QStringLiteral("JOÃO DA SILVA"));

            // Enter on the picked name does nothing; after a change it searches again.
            QLineEdit* Nome = J.FrameMotorista->EditNome;
            Nome->setFocus();
            QTest::keyClick(Nome, Qt::Key_Return);
            QVERIFY(!PainelAberto(J));
            QTest::keyClicks(Nome, QStringLiteral("X"));
            QTest::keyClick(Nome, Qt::Key_Return);
            QVERIFY(PainelAberto(J));
            QTest::keyClick(&J, Qt::Key_Escape);

            // The list follows the box from the start: an emptied name opens the whole register, not
            // the rows the search before left.
            QCOMPARE(QApplication::focusWidget(), Nome);
            // With the name cleared, Enter opens the whole driver register again, and the search
            // box starts empty.
            Nome->selectAll();
            QTest::keyClick(Nome, Qt::Key_Backspace);
            QTest::keyClick(Nome, Qt::Key_Return);
            QVERIFY(PainelAberto(J));
            QCOMPARE(J.FramePesquisa->EditPesquisa->text(), QString());
            QCOMPARE(Listados(J),
                     (QStringList{QStringLiteral("D'AVILA TRANSPORTES"), QStringLiteral("JOÃO DA SILVA"),
                                  QStringLiteral("joaozinho")}));
            QTest::keyClick(&J, Qt::Key_Escape);
        });
    }

    void EnterDoubleClickAndButtonPickTheSameRow() {
        Estacao E;
        E.NaJanela([](TFormPesagem& J) {
            for (int Way = 0; Way < 3; ++Way) {
                QLineEdit* Nome = J.FramePessoa->EditNome;
                // Each pass clears the name, so Enter opens the search again even after the
                // previous pass picked someone.
                Nome->clear();
                Nome->setFocus();
                QTest::keyClick(Nome, Qt::Key_Return); // empty: opens the search
                QVERIFY(PainelAberto(J));
                QListView* Lista = J.FramePesquisa->ListPesquisa;
                QTest::qWait(20); // let the panel lay out before clicking into it
                const QPoint Maria =
                    Lista->visualRect(Lista->model()->index(3, Lista->modelColumn())).center();
                QTest::mouseClick(Lista->viewport(), Qt::LeftButton, {}, Maria);
                QVERIFY(PainelAberto(J)); // a single click only selects
                if (Way == 0)
                    QTest::mouseDClick(Lista->viewport(), Qt::LeftButton, {}, Maria);
                else if (Way == 1)
                    QTest::mouseClick(J.FramePesquisa->BtnSelecionar, Qt::LeftButton);
                else
                    QTest::keyClick(J.FramePesquisa->EditPesquisa, Qt::Key_Return);
                QVERIFY(!PainelAberto(J));
                QCOMPARE(QApplication::focusWidget(), J.FrameLocal->EditNome); // the next panel
                // Person 3's CPFCNPJ is read back from the CNPJCPF field, and its INSCRICAO is
                // IE3.
                QCOMPARE(Campo(J.Dados()->CdsPessoa, "IDC_PESSOA"), QStringLiteral("3"));
                QCOMPARE(Campo(J.Dados()->CdsPessoa, "NOME"), QStringLiteral("MARIA JOANA"));
                QCOMPARE(Campo(J.Dados()->CdsPessoa, "CNPJCPF"), QStringLiteral("98.765.432/0001-10"));
                QCOMPARE(Campo(J.Dados()->CdsPessoa, "INSCRICAO"), QStringLiteral("IE3"));
            }
        });
    }

    // The lookup by keyboard: a text typed into its box, then keys; Enter, in the box or on the list,
    // picks the marked row, and the arrows and the page keys move the mark without leaving the box.
    void KeysPickTheMarkedRow_data() {
        QTest::addColumn<QString>("Texto");
        // Each key is stored as an int. A keypad key carries its modifier inside that int.
        QTest::addColumn<QList<int>>("Teclas"); // pressed in the focused widget, after the text
        QTest::addColumn<QString>("Escolhido");
        const int Baixo = Qt::Key_Down, Cima = Qt::Key_Up, Tab = Qt::Key_Tab, Enter = Qt::Key_Return;
        // toCombined packs the keypad modifier and Key_Enter into a single int, and the test
        // splits it back with fromCombined.
        const int EnterNumerico = QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter).toCombined();
        const QString Joana = QStringLiteral("MARIA JOANA"), Silva = QStringLiteral("JOÃO DA SILVA");
        // "JO" lists JOÃO DA SILVA, MARIA JOANA and joaozinho.
        QTest::newRow("Enter na caixa") << "JO" << QList<int>{Enter} << Silva;
        QTest::newRow("Enter numérico na caixa") << "JO" << QList<int>{EnterNumerico} << Silva;
        // "JO" lists JOÃO(0), MARIA(1) and joaozinho(2). The mark starts at 0, so two Downs land
        // on row 2.
        QTest::newRow("↓ ↓ Enter na caixa") << "JO" << QList<int>{Baixo, Baixo, Enter} << "joaozinho";
        QTest::newRow("↓ ↓ ↑ Enter na caixa") << "JO" << QList<int>{Baixo, Baixo, Cima, Enter} << Joana;
        // Four Downs on three rows still end at joaozinho, so the mark stops at the last row.
        QTest::newRow("↓ além do fim")
            << "JO" << QList<int>{Baixo, Baixo, Baixo, Baixo, Enter} << "joaozinho";
        // Joana is picked only if PageUp leaves the mark at row 0, so the final Down reaches row
        // 1.
        QTest::newRow("PageDown PageUp na caixa")
            << "JO" << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp, Baixo, Enter} << Joana;
        // With no text the list starts D'AVILA(0), EMPRESA(1), so one Down marks EMPRESA.
        QTest::newRow("↓ sem texto") << "" << QList<int>{Baixo, Enter} << "EMPRESA";
        // Tab moves focus to the list, and Down there moves the same mark to row 1.
        QTest::newRow("Tab, ↓ e Enter na lista") << "JO" << QList<int>{Tab, Baixo, Enter} << Joana;
        QTest::newRow("Tab e Enter numérico na lista") << "JO" << QList<int>{Tab, EnterNumerico} << Silva;
        // The mark moved in the box is kept when focus passes to the list.
        QTest::newRow("↓ na caixa, Tab e Enter na lista") << "JO" << QList<int>{Baixo, Tab, Enter} << Joana;
    }

    void KeysPickTheMarkedRow() {
        QFETCH(QString, Texto);
        QFETCH(QList<int>, Teclas);
        QFETCH(QString, Escolhido);
        Estacao E;
        E.NaJanela([&](TFormPesagem& J) {
            J.PesquisaPessoa();
            Digita(J, Texto);
            bool NaLista = false;
            for (const int Tecla : Teclas) {
                const QKeyCombination Combinacao = QKeyCombination::fromCombined(Tecla);
                // Keys go to whatever widget holds focus, so after Tab they reach the list instead
                // of the box.
                QTest::keyClick(QApplication::focusWidget(), Combinacao.key(),
                                Combinacao.keyboardModifiers());
                // The flag stays set once a Tab has been pressed.
                NaLista = NaLista || Combinacao.key() == Qt::Key_Tab;
                // A pick closes the panel, so the loop stops before checking focus on a hidden
                // panel.
                if (!PainelAberto(J)) break;
                // Until Tab the keys stay in the box, its text as typed.
                QCOMPARE(QApplication::focusWidget(),
                         NaLista ? static_cast<QWidget*>(J.FramePesquisa->ListPesquisa)
                                 : static_cast<QWidget*>(J.FramePesquisa->EditPesquisa));
                // The arrow and page keys move the mark but never change the typed text.
                QCOMPARE(J.FramePesquisa->EditPesquisa->text(), Texto);
            }
            QVERIFY(!PainelAberto(J));
            QCOMPARE(Campo(J.Dados()->CdsPessoa, "NOME"), Escolhido);
            QCOMPARE(J.FramePessoa->EditNome->text(), Escolhido);
            QCOMPARE(QApplication::focusWidget(), J.FrameLocal->EditNome); // the next panel
        });
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // A name typed in the panel opens the lookup with that text in its box, the list filtered by it
    // at once; Enter takes its first row.
    void TypedNameFiltersAtOnce_data() {
        // The key is stored as an int and turned back into a Qt::Key by the test.
        QTest::addColumn<int>("Tecla");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("F3") << int(Qt::Key_F3);
    }

    void TypedNameFiltersAtOnce() {
        QFETCH(int, Tecla);
        Estacao E;
        E.NaJanela([&](TFormPesagem& J) {
            QLineEdit* Nome = J.FramePessoa->EditNome;
            Nome->setFocus();
            // The name is typed in lower case. The lookup then shows it upper-cased in its box,
            // already filtered.
            QTest::keyClicks(Nome, QStringLiteral("jo"));
            QTest::keyClick(Nome, Qt::Key(Tecla));
            QVERIFY(PainelAberto(J));
            QCOMPARE(J.FramePesquisa->EditPesquisa->text(), QStringLiteral("JO"));
            QCOMPARE(Listados(J), (QStringList{QStringLiteral("JOÃO DA SILVA"), QStringLiteral("MARIA JOANA"),
                                               QStringLiteral("joaozinho")}));
            // The first filtered row is marked as soon as the panel opens, so Enter takes JOÃO DA
            // SILVA.
            QCOMPARE(J.FramePesquisa->ListPesquisa->currentIndex().row(), 0);
            // Saves the open lookup as pesquisa.png in VTM_SCREENSHOT_DIR.
            Salva(J, QStringLiteral("pesquisa.png"));
            QTest::keyClick(J.FramePesquisa->EditPesquisa, Qt::Key_Return);
            QVERIFY(!PainelAberto(J));
            QCOMPARE(Campo(J.Dados()->CdsPessoa, "NOME"), QStringLiteral("JOÃO DA SILVA"));
            QCOMPARE(QApplication::focusWidget(), J.FrameLocal->EditNome);
        });
    }

    void FullWeighingWithLookups() {
        Estacao E;
        E.NaJanela([](TFormPesagem& J) {
            J.PesquisaMotorista();
            // The lower-case "avila" finds D'AVILA TRANSPORTES, and the button picks the first
            // row.
            Digita(J, QStringLiteral("avila"));
            QTest::mouseClick(J.FramePesquisa->BtnSelecionar, Qt::LeftButton);
            J.PesquisaPessoa();
            Digita(J, QStringLiteral("maria"));
            QTest::mouseClick(J.FramePesquisa->BtnSelecionar, Qt::LeftButton);
            // LOCAL holds a single row, so picking without text takes ARMAZÉM CENTRAL.
            J.PesquisaLocal();
            QTest::mouseClick(J.FramePesquisa->BtnSelecionar, Qt::LeftButton);
            J.PesquisaProduto();
            Digita(J, QStringLiteral("SOJA"));
            QTest::mouseClick(J.FramePesquisa->BtnSelecionar, Qt::LeftButton);
            QCOMPARE(Campo(J.Dados()->CdsProduto, "DESCRICAO"), QStringLiteral("SOJA EM GRÃOS"));
            // The typed weight of 15000 is confirmed with Enter. GravaPesoDigitado then saves the
            // weighing, after which the window is no longer visible.
            QTest::keyClicks(J.FrameLeitura->EditPeso, QStringLiteral("15000"));
            QTest::keyClick(J.FrameLeitura->EditPeso, Qt::Key_Return);
            GravaPesoDigitado(J);
            QVERIFY(!J.isVisible());
        });
        // One joined row from VW_GRID_PESAGEM checks every pick at once. The id 4 shows that the
        // driver saved is person 4.
        QCOMPARE(
            ValueFromFile(
                E.Folder.DatabasePath(),
                QStringLiteral("SELECT MOT_NOME || '|' || IDC_MOTORISTA || '|' || PES_NOME || '|' || LOC_NOME"
                               " || '|' || PRD_NOME FROM VW_GRID_PESAGEM")),
            QStringLiteral("D'AVILA TRANSPORTES|4|MARIA JOANA|ARMAZÉM CENTRAL|SOJA"));
        // The whole run, including the save, must raise no message.
        QVERIFY(E.Record.Messages.isEmpty());
    }
};

VTM_TEST_MAIN(TestPesquisa)
#include "tst_pesquisa.moc"
