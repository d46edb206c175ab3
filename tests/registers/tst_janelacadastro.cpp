// The registers' windows: adding and editing from the keyboard, the search, deleting, and an
// import, as the operator does them; opened from the main window's menu.
#include "CadastroListModel.h"
#include "DefinicaoCadastro.h"
#include "Frame.MenuItem.h"
#include "TestSupportUi.h"
#include "UnitCadastro.h"
#include "UnitDataLocal.h"
#include "UnitEdicaoCadastro.h"
#include "UnitImportacao.h"
#include "UnitPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <memory>
#include <vector>

namespace {
// Members are built in the order they are declared. The test folder and the recorder therefore
// exist before the main window is built and shown, and they are destroyed after it. Value queries
// the database file through its path, so a check sees what was stored rather than what a window
// shows.
struct Estacao {
    TestFolder Folder;
    Recorder Record;
    TFormPrincipal Form;
    Estacao() { Form.show(); }
    QString Value(const QString& Sql) const { return ValueFromFile(Folder.DatabasePath(), Sql); }
};

// Clears the named edit before typing, so the typed text replaces whatever the form loaded.
void Digita(TFormEdicaoCadastro& J, const char* Coluna, const QString& Texto) {
    QLineEdit* Edit = J.Edit(QLatin1String(Coluna));
    QVERIFY(Edit);
    Edit->clear();
    TypeText(Edit, Texto);
}
// Picks a code in a field's list by typing its start, as the operator does.
void Escolhe(TFormEdicaoCadastro& J, const char* Coluna, const char* Digitado, const QString& Mostrado) {
    // A focused QComboBox selects the first item whose text begins with the keys typed, so 03
    // picks "03 - Cavalo mecânico". The comparison shows which item the keys reached.
    QComboBox* Combo = J.Combo(QLatin1String(Coluna));
    QVERIFY(Combo);
    Combo->setFocus();
    QTest::keyClicks(Combo, QLatin1String(Digitado));
    QCOMPARE(Combo->currentText(), Mostrado);
}

// The letter Alt presses each of a window's buttons with, by the button's text.
QMap<QString, QString> Mnemonicos(QWidget& Janela) {
    // Results are keyed by the button's text, so two buttons sharing a text count once. A text
    // with no & gives an empty letter.
    QMap<QString, QString> Letras;
    for (QPushButton* Botao : Janela.findChildren<QPushButton*>())
        Letras.insert(Botao->text(), QKeySequence::mnemonic(Botao->text()).toString());
    return Letras;
}
} // namespace

class TestJanelaCadastro : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR)); // whichever test runs first makes it
    }

    // From the menu to the drivers' window; Insert adds, a wrong CPF is refused in the form.
    void DriversFromTheMenu() {
        Estacao E;
        NaJanela<TFormCadastro>(
            [&] {
                // This is queued before the key that opens the menu. It then runs from the event
                // loop while the menu is the active popup, and drives it with keys.
                QTimer::singleShot(0, [] {
                    auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    QVERIFY(Menu);
                    QCOMPARE(Menu->actions().first()->text(), QStringLiteral("Motoristas"));
                    QTest::keyClick(Menu, Qt::Key_Down); // the first entry
                    QTest::keyClick(Menu, Qt::Key_Return);
                });
                // The register's window opens once the menu has closed.
                QTest::keyClick(E.Form.MenuItemCadastros, Qt::Key_Return);
            },
            [&](TFormCadastro& C) {
                QCOMPARE(C.windowTitle(), QStringLiteral("Motoristas"));
                NaJanela<TFormEdicaoCadastro>([&] { QTest::keyClick(C.Grade, Qt::Key_Insert); },
                                              [&](TFormEdicaoCadastro& J) {
                                                  Digita(J, "NOME", QStringLiteral("JOÃO DA SILVA"));
                                                  Digita(J, "CPFCNPJ", QStringLiteral("123.456.789-00"));
                                                  // 123.456.789-00 is not a valid CPF, so Gravar keeps
                                                  // the form open and shows an error that mentions
                                                  // CPF.
                                                  QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
                                                  QVERIFY(J.isVisible());
                                                  QVERIFY2(
                                                      J.TextErros->text().contains(QStringLiteral("CPF")),
                                                      qPrintable(J.TextErros->text()));
                                                  // The bare 52998224725 is valid, so this time Gravar
                                                  // stores it and closes the form.
                                                  Digita(J, "CPFCNPJ", QStringLiteral("52998224725"));
                                                  QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
                                                  QVERIFY(!J.isVisible());
                                              });
                // The total uses the singular for one row, and the new row becomes the current
                // one.
                QCOMPARE(C.TextTotal->text(), QStringLiteral("1 registro"));
                QCOMPARE(C.Grade->currentIndex().data().toString(), QStringLiteral("JOÃO DA SILVA"));
            });
        QVERIFY(!QApplication::activeModalWidget());
        // The CPF typed bare is stored with its punctuation.
        QCOMPARE(E.Value(QStringLiteral(
                     "SELECT p.CPFCNPJ FROM PESSOA p JOIN PESSOA_MOTORISTA m USING (IDC_PESSOA)")),
                 QStringLiteral("529.982.247-25"));
        // The recorder holds no message, so the CPF refusal was shown only inside the form.
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // Vehicles: a plate typed in lower case with a hyphen, the search, Enter to edit, and Delete
    // refused for a vehicle that weighings name, done for one they do not.
    void VehiclesSearchEditDelete() {
        Estacao E;
        // Weighing 1 names vehicle 1 through PESAGEM_VEICULO. Vehicle 2 is named by no weighing.
        ExecOnFile(
            E.Folder.DatabasePath(),
            QStringLiteral(
                "INSERT INTO VEICULO (IDC_VEICULO, PLACA, UF) VALUES (1, 'ABC1234', 'GO'),"
                " (2, 'XYZ9A88', 'SP');"
                "INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO) VALUES (1, 1, 0);"
                "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, IDC_VEICULO, PLACA) VALUES (1, 1, 'ABC1234');"));
        TFormCadastro C(DataLocal->Conexao, TTipoCadastro::Veiculos, TPerfil::Administrador);
        C.show();
        QCOMPARE(C.TextTotal->text(), QStringLiteral("2 registros"));
        NaJanela<TFormEdicaoCadastro>([&] { QTest::keyClick(C.Grade, Qt::Key_Insert); },
                                      [&](TFormEdicaoCadastro& J) {
                                          // The lower-case plate with a hyphen is stored as
                                          // QWE1D23, and the lower-case UF comes back as GO when
                                          // the row is reopened.
                                          Digita(J, "PLACA", QStringLiteral("qwe-1d23"));
                                          Digita(J, "UF", QStringLiteral("go"));
                                          Escolhe(J, "TIPO", "0", QStringLiteral("0 - Tração"));
                                          Escolhe(J, "TPROD", "03", QStringLiteral("03 - Cavalo mecânico"));
                                          Escolhe(J, "TPCAR", "03", QStringLiteral("03 - Graneleira"));
                                          // Enter in a list goes on to the next field, as in an edit.
                                          J.Combo(QStringLiteral("TPROD"))->setFocus();
                                          // Enter in the TPROD list moves focus to TPCAR, the
                                          // field after it.
                                          QTest::keyClick(J.Combo(QStringLiteral("TPROD")), Qt::Key_Return);
                                          QVERIFY(J.Combo(QStringLiteral("TPCAR"))->hasFocus());
                                          QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
                                          QVERIFY2(!J.isVisible(), qPrintable(J.TextErros->text()));
                                      });
        // quote() shows TIPO stored as the number 0, and TPROD and TPCAR stored as the texts '03'.
        QCOMPARE(
            E.Value(QStringLiteral(
                "SELECT quote(TIPO) || quote(TPROD) || quote(TPCAR) FROM VEICULO WHERE PLACA = 'QWE1D23'")),
            QStringLiteral("0'03''03'"));
        // Of the three plates, only QWE1D23 contains 1D2. The lower-case search still finds it,
        // leaving one row.
        TypeText(C.EditBusca, QStringLiteral("1d2"));
        QCOMPARE(C.TextTotal->text(), QStringLiteral("1 registro"));
        QCOMPARE(C.Grade->currentIndex().data().toString(), QStringLiteral("QWE1D23"));
        QVERIFY(C.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/cadastro_veiculos.png")));
        // Return on the grid opens the current row in the editor, loaded with what was stored
        // above.
        NaJanela<TFormEdicaoCadastro>(
            [&] { QTest::keyClick(C.Grade, Qt::Key_Return); },
            [&](TFormEdicaoCadastro& J) {
                QCOMPARE(J.Edit(QStringLiteral("UF"))->text(), QStringLiteral("GO"));
                QCOMPARE(J.Combo(QStringLiteral("TPROD"))->currentText(),
                         QStringLiteral("03 - Cavalo mecânico"));
                QVERIFY(J.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/cadastro_veiculo.png")));
            });

        C.EditBusca->clear();
        // RowDaChave(1) gives the grid row of the vehicle with key 1, whose plate the refusal
        // below names as ABC1234.
        C.Grade->setCurrentIndex(C.Modelo()->index(C.Modelo()->RowDaChave(1), 0));
        // With the recorder set to answer yes, any question would be accepted. So the empty
        // Questions after the first Delete shows that no question was asked.
        E.Record.Answer = true;
        // A vehicle in use is refused at once, with the count, without a question first.
        QTest::keyClick(C.Grade, Qt::Key_Delete);
        QCOMPARE(E.Record.Messages, QStringList{QStringLiteral(
                                        "O veículo ABC1234 é usado em 1 pesagem e não pode ser excluído.")});
        QCOMPARE(E.Record.Questions, QStringList());
        C.Grade->setCurrentIndex(C.Modelo()->index(C.Modelo()->RowDaChave(2), 0));
        QTest::keyClick(C.Grade, Qt::Key_Delete);
        // Vehicle 2 is asked about, answered yes and deleted. ABC1234 and QWE1D23 remain, two
        // rows.
        QCOMPARE(E.Record.Questions, QStringList{QStringLiteral("Excluir \"XYZ9A88\"?")});
        QCOMPARE(C.TextTotal->text(), QStringLiteral("2 registros"));
        QCOMPARE(E.Value(QStringLiteral("SELECT count(*) FROM VEICULO WHERE IDC_VEICULO = 2")),
                 QStringLiteral("0"));
    }

    // A long list shows its first screen at once and reads the rest while the window is in use:
    // a search typed meanwhile finds rows read after it, and a row saved beyond what was read is
    // shown.
    void LongListReadWhileInUse() {
        Estacao E;
        // This inserts 5000 products, PRODUTO 0001 to PRODUTO 5000; the %04d padding gives every
        // name the same length.
        ExecOnFile(
            E.Folder.DatabasePath(),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
                           " INSERT INTO PRODUTO (NOME) SELECT printf('PRODUTO %04d', i) FROM n"));
        TFormCadastro C(DataLocal->Conexao, TTipoCadastro::Produtos, TPerfil::Administrador);
        C.show();
        // Right after show, the model is still loading, and the total says so.
        QVERIFY(C.Modelo()->Carregando());
        QVERIFY2(C.TextTotal->text().endsWith(QStringLiteral(" (carregando…)")),
                 qPrintable(C.TextTotal->text()));
        TypeText(C.EditBusca, QStringLiteral("produto 4999"));
        // PRODUTO 4999 may not have been read yet when the search is typed, so QTRY_COMPARE waits
        // until loading reaches it.
        QTRY_COMPARE(C.TextTotal->text(), QStringLiteral("1 registro"));
        QCOMPARE(C.Grade->currentIndex().data().toString(), QStringLiteral("PRODUTO 4999"));

        C.EditBusca->clear();
        // Loading starts over, so TRIGO is saved while rows are still being read.
        C.Modelo()->Recarrega();
        QVERIFY(C.Modelo()->Carregando());
        NaJanela<TFormEdicaoCadastro>([&] { QTest::keyClick(C.Grade, Qt::Key_Insert); },
                                      [&](TFormEdicaoCadastro& J) {
                                          Digita(J, "NOME", QStringLiteral("TRIGO"));
                                          QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
                                      });
        // The saved row is current at once. The total reaches 5001 only when the reading finishes.
        QCOMPARE(C.Grade->currentIndex().data().toString(), QStringLiteral("TRIGO"));
        QTRY_COMPARE(C.TextTotal->text(), QStringLiteral("5001 registros"));
        QVERIFY(C.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/cadastro_produtos.png")));
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // Tipo, Rodado and Carroceria are lists of the named codes, storing the code as before; a code
    // other software stored outside the lists shows as such and stays until another is picked.
    void VehicleCodes_data() {
        QTest::addColumn<QString>("Coluna");
        QTest::addColumn<QString>("Antes"); // the stored value, as an SQL literal
        QTest::addColumn<QStringList>("Itens");
        QTest::addColumn<QString>("Mostrado");
        QTest::addColumn<QString>("Escolhido"); // the item picked, none to keep the shown one
        QTest::addColumn<QString>("Depois");
        // Each list starts with an empty item, the one shown when no code is stored.
        const QStringList Tipos = {QString(), QStringLiteral("0 - Tração"), QStringLiteral("1 - Reboque")};
        const QStringList Rodados = {QString(),
                                     QStringLiteral("01 - Truck"),
                                     QStringLiteral("02 - Toco"),
                                     QStringLiteral("03 - Cavalo mecânico"),
                                     QStringLiteral("04 - VAN"),
                                     QStringLiteral("05 - Utilitário"),
                                     QStringLiteral("06 - Outros")};
        const QStringList Carrocerias = {QString(),
                                         QStringLiteral("00 - Não aplicável"),
                                         QStringLiteral("01 - Aberta"),
                                         QStringLiteral("02 - Fechada/Baú"),
                                         QStringLiteral("03 - Graneleira"),
                                         QStringLiteral("04 - Porta-contêiner"),
                                         QStringLiteral("05 - Sider")};
        // TIPO is stored as a number. The stored 1 shows as 1 - Reboque, and picking 0 - Tração
        // stores 0 unquoted.
        QTest::newRow("type, a number")
            << QStringLiteral("TIPO") << QStringLiteral("1") << Tipos << QStringLiteral("1 - Reboque")
            << QStringLiteral("0 - Tração") << QStringLiteral("0");
        // TPROD is stored as text, so Antes is a quoted literal and Depois keeps its quotes.
        QTest::newRow("wheels, a text")
            << QStringLiteral("TPROD") << QStringLiteral("'02'") << Rodados << QStringLiteral("02 - Toco")
            << QStringLiteral("06 - Outros") << QStringLiteral("'06'");
        // An empty Escolhido makes findText land on the empty first item. The code is cleared and
        // stored as NULL.
        QTest::newRow("body, emptied")
            << QStringLiteral("TPCAR") << QStringLiteral("'00'") << Carrocerias
            << QStringLiteral("00 - Não aplicável") << QString() << QStringLiteral("NULL");
        // A stored NULL shows the empty item as current. Picking Sider stores the text '05'.
        QTest::newRow("body, none picked")
            << QStringLiteral("TPCAR") << QStringLiteral("NULL") << Carrocerias << QString()
            << QStringLiteral("05 - Sider") << QStringLiteral("'05'");
        // 07 is in no list. An item for it is added after the known codes and shown as current,
        // and keeping it stores '07' again.
        QTest::newRow("unknown wheels kept")
            << QStringLiteral("TPROD") << QStringLiteral("'07'")
            << Rodados + QStringList{"07 - (código desconhecido)"}
            << QStringLiteral("07 - (código desconhecido)") << QStringLiteral("07 - (código desconhecido)")
            << QStringLiteral("'07'");
        // Picking a listed code replaces the unknown 5, which is stored as the number 1.
        QTest::newRow("unknown type replaced")
            << QStringLiteral("TIPO") << QStringLiteral("5")
            << Tipos + QStringList{"5 - (código desconhecido)"} << QStringLiteral("5 - (código desconhecido)")
            << QStringLiteral("1 - Reboque") << QStringLiteral("1");
    }
    void VehicleCodes() {
        QFETCH(QString, Coluna);
        QFETCH(QString, Antes);
        QFETCH(QStringList, Itens);
        QFETCH(QString, Mostrado);
        QFETCH(QString, Escolhido);
        QFETCH(QString, Depois);
        Estacao E;
        // Besides the key and the plate, only the tested column gets a value. %1 takes the column
        // and %2 the SQL literal.
        ExecOnFile(E.Folder.DatabasePath(),
                   QStringLiteral("INSERT INTO VEICULO (IDC_VEICULO, PLACA, %1) VALUES (1, 'ABC1234', %2)")
                       .arg(Coluna, Antes));
        TOperacoesCadastro Operacoes(DataLocal->Conexao, TTipoCadastro::Veiculos);
        // The editor opens on the vehicle with key 1, the one inserted above.
        TFormEdicaoCadastro J(Operacoes, 1);
        J.show();
        QComboBox* Combo = J.Combo(Coluna);
        QVERIFY(Combo);
        QStringList Mostrados;
        for (int Indice = 0; Indice < Combo->count(); ++Indice)
            Mostrados << Combo->itemText(Indice);
        // The whole list is compared, so both the item order and any added unknown item are
        // checked.
        QCOMPARE(Mostrados, Itens);
        QCOMPARE(Combo->currentText(), Mostrado);
        // Only rows with an unknown code save a screenshot, named after their column.
        if (Combo->currentText().endsWith(QStringLiteral("(código desconhecido)")))
            QVERIFY(J.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/cadastro_veiculo_%1_desconhecido.png")
                                      .arg(Coluna.toLower())));
        // findText gives the index of the item with exactly this text.
        Combo->setCurrentIndex(Combo->findText(Escolhido));
        // TARA is edited alongside, to check that saving a list value keeps the other field's
        // change.
        Digita(J, "TARA", QStringLiteral("15000")); // another field edited alongside
        QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
        QVERIFY2(!J.isVisible(), qPrintable(J.TextErros->text()));
        // quote() turns NULL into the text NULL, so the concatenation does not become NULL, and a
        // cleared code still compares with Depois.
        QCOMPARE(E.Value(QStringLiteral("SELECT quote(%1) || '|' || TARA FROM VEICULO").arg(Coluna)),
                 Depois + QStringLiteral("|15000"));
    }

    // Esc in the search clears it, the row the operator was on staying current; with the search
    // empty, Esc closes the window.
    void EscClearsTheSearchThenCloses_data() {
        QTest::addColumn<bool>("NaLista"); // Esc pressed in the list rather than in the search
        QTest::newRow("in the search") << false;
        QTest::newRow("in the list") << true;
    }
    void EscClearsTheSearchThenCloses() {
        QFETCH(bool, NaLista);
        Estacao E;
        ExecOnFile(E.Folder.DatabasePath(),
                   QStringLiteral("INSERT INTO PRODUTO (NOME) VALUES ('MILHO'), ('SOJA'), ('TRIGO')"));
        TFormCadastro C(DataLocal->Conexao, TTipoCadastro::Produtos, TPerfil::Administrador);
        C.show();
        TypeText(C.EditBusca, QStringLiteral("soj"));
        // Only SOJA contains soj, so one row is left before Esc is pressed.
        QCOMPARE(C.TextTotal->text(), QStringLiteral("1 registro"));
        // The static_cast gives both branches of the conditional the type QWidget*.
        QWidget* Foco = NaLista ? static_cast<QWidget*>(C.Grade) : C.EditBusca;
        // The first Esc only clears the search. The window stays open, all three rows come back,
        // and SOJA, found by the search, stays current.
        QTest::keyClick(Foco, Qt::Key_Escape);
        QVERIFY(C.isVisible());
        QCOMPARE(C.EditBusca->text(), QString());
        QCOMPARE(C.TextTotal->text(), QStringLiteral("3 registros"));
        QCOMPARE(C.Grade->currentIndex().data().toString(), QStringLiteral("SOJA"));
        // With the search now empty, the same key closes the window, leaving mrClose as its
        // result.
        QTest::keyClick(Foco, Qt::Key_Escape);
        QVERIFY(!C.isVisible());
        QCOMPARE(C.ModalResult(), int(ModalForm::mrClose));
    }

    // Every button of the registers' windows has its own underlined letter, which Alt presses.
    void ButtonsHaveTheirOwnLetters() {
        Estacao E;
        std::vector<std::unique_ptr<QWidget>> Janelas;
        // Builds one register window for each type TiposCadastro gives, then adds a vehicle editor
        // and the import dialog. unique_ptr destroys them all when the test ends.
        for (TTipoCadastro Tipo : TiposCadastro())
            Janelas.push_back(
                std::make_unique<TFormCadastro>(DataLocal->Conexao, Tipo, TPerfil::Administrador));
        TOperacoesCadastro Operacoes(DataLocal->Conexao, TTipoCadastro::Veiculos);
        Janelas.push_back(std::make_unique<TFormEdicaoCadastro>(Operacoes, 0));
        Janelas.push_back(std::make_unique<TFormImportacao>(QStringLiteral("Produtos")));
        for (const auto& Janela : Janelas) {
            const QMap<QString, QString> Letras = Mnemonicos(*Janela);
            // A window with no buttons would pass the loop below unchecked, so each must have at
            // least one.
            QVERIFY(!Letras.isEmpty());
            for (auto Letra = Letras.cbegin(); Letra != Letras.cend(); ++Letra) {
                QVERIFY2(!Letra.value().isEmpty(), qPrintable(Letra.key()));
                // Each letter must appear once among the window's letters. Two buttons sharing a
                // letter fail, naming the window's title and the button's text.
                QVERIFY2(Letras.values().count(Letra.value()) == 1,
                         qPrintable(Janela->windowTitle() + QStringLiteral(": ") + Letra.key()));
            }
        }
        // The window of the first type TiposCadastro gives must press Importar CSV with Alt+I.
        // ImportDialogChoosesTheDecimal relies on that key.
        QCOMPARE(Mnemonicos(*Janelas[0]).value(QStringLiteral("&Importar CSV…")), QStringLiteral("Alt+I"));
    }

    void ImportShowsWhatCameOfIt() {
        Estacao E;
        QFile Arquivo(E.Folder.Path() + QStringLiteral("/produtos.csv"));
        QVERIFY(Arquivo.open(QIODevice::WriteOnly));
        // Lower-case header names still match. 1,20 and 2,5 are read with the decimal comma.
        // FEIJÃO's -3 refuses the fourth line.
        Arquivo.write("nome;un;prc_venda\nMILHO;kg;1,20\nSOJA;kg;2,5\nFEIJÃO;kg;-3\n");
        Arquivo.close();
        TFormCadastro C(DataLocal->Conexao, TTipoCadastro::Produtos, TPerfil::Administrador);
        C.show();
        // The import is called directly, without the dialog. The recorder gets its summary as a
        // single message.
        C.ImportaArquivo(Arquivo.fileName(), TDecimalCsv::Virgula);
        // Only MILHO and SOJA were added, so the total counts two rows.
        QCOMPARE(C.TextTotal->text(), QStringLiteral("2 registros"));
        QCOMPARE(E.Record.Messages.size(), 1);
        QVERIFY2(
            E.Record.Messages[0].startsWith(QStringLiteral("Importados: 2. Atualizados: 0. Rejeitados: 1.")),
            qPrintable(E.Record.Messages[0]));
        QVERIFY2(E.Record.Messages[0].contains(QStringLiteral("Linha 4: ")),
                 qPrintable(E.Record.Messages[0]));

        // A file refused whole says that nothing was imported.
        QVERIFY(Arquivo.open(QIODevice::WriteOnly));
        // Opening with WriteOnly truncated the file, so it now holds only these bytes. The quote
        // opened on the second line never closes.
        Arquivo.write("nome;un\n\"TRIGO;kg\n");
        Arquivo.close();
        // A whole-file refusal reaches the caller as an error, prefixed with Nada foi importado:.
        QCOMPARE(ErrorOf([&] { C.ImportaArquivo(Arquivo.fileName(), TDecimalCsv::Virgula); }),
                 QStringLiteral("Nada foi importado: As aspas abertas na linha 2 não se fecham até o fim do "
                                "arquivo: feche-as e importe o arquivo de novo."));
        // The refused import leaves the register with the two rows it had.
        QCOMPARE(C.TextTotal->text(), QStringLiteral("2 registros"));
    }

    // "Importar CSV…" asks for the file and how its numbers are written, from the keyboard; the
    // summary counts the lines read as Windows-1252.
    void ImportDialogChoosesTheDecimal() {
        Estacao E;
        const QString Caminho = E.Folder.Path() + QStringLiteral("/produtos.csv");
        QFile Arquivo(Caminho);
        QVERIFY(Arquivo.open(QIODevice::WriteOnly));
        // 1250.5 fits only the decimal dot. The second data line's bytes are not UTF-8, which
        // gives the count of 1 in the summary.
        Arquivo.write("NOME;PRC_VENDA\nMILHO;1250.5\nFEIJ\xC3O;2\n");
        Arquivo.close();
        TFormCadastro C(DataLocal->Conexao, TTipoCadastro::Produtos, TPerfil::Administrador);
        C.show();
        C.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&C));
        NaJanela<TFormImportacao>(
            [&] {
                // A button's letter clicks it a moment later; the import's summary ends the wait.
                QTest::keyClick(&C, Qt::Key_I, Qt::AltModifier);
                QVERIFY(QTest::qWaitFor([&] { return !E.Record.Messages.isEmpty(); }));
            },
            [&](TFormImportacao& J) {
                QCOMPARE(J.windowTitle(), QStringLiteral("Importar Produtos"));
                // Importar stays disabled until a file path is typed.
                QVERIFY(!J.BtnImportar->isEnabled());
                J.EditArquivo->setFocus();
                TypeText(J.EditArquivo, Caminho);
                // Alt+D moves focus to the decimal list, and Down selects the item after the
                // default, the decimal dot.
                QTest::keyClick(&J, Qt::Key_D, Qt::AltModifier);
                QVERIFY(J.ComboDecimal->hasFocus());
                QTest::keyClick(J.ComboDecimal, Qt::Key_Down);
                QCOMPARE(J.ComboDecimal->currentText(), QStringLiteral("ponto (12500.5)"));
                QVERIFY(J.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/importacao.png")));
                QTest::keyClick(&J, Qt::Key_I, Qt::AltModifier);
                QTRY_VERIFY(!J.isVisible());
            });
        // Under the chosen dot, 1250.5 is stored as typed.
        QCOMPARE(E.Value(QStringLiteral("SELECT group_concat(NOME || '=' || PRC_VENDA, ' ') FROM PRODUTO")),
                 QStringLiteral("MILHO=1250.5 FEIJÃO=2"));
        // The summary gets a second line for the count of lines read as Windows-1252.
        QCOMPARE(E.Record.Messages,
                 QStringList{QStringLiteral("Importados: 2. Atualizados: 0. Rejeitados: 0.\n"
                                            "Linhas lidas como Windows-1252: 1 (as demais, como UTF-8).")});
    }
};

VTM_TEST_MAIN(TestJanelaCadastro)
#include "tst_janelacadastro.moc"
