// The registers' windows: adding and editing from the keyboard, the search, deleting, and an
// import, as the operator does them; opened from the main window's menu.
#include "CadastroListModel.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {
struct Estacao {
    TestFolder Folder;
    Recorder Record;
    TFormPrincipal Form;
    Estacao() { Form.show(); }
    QString Value(const QString& Sql) const { return ValueFromFile(Folder.DatabasePath(), Sql); }
};

void Digita(TFormEdicaoCadastro& J, const char* Coluna, const QString& Texto) {
    QLineEdit* Edit = J.Edit(QLatin1String(Coluna));
    QVERIFY(Edit);
    Edit->clear();
    TypeText(Edit, Texto);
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
                                                  QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
                                                  QVERIFY(J.isVisible());
                                                  QVERIFY2(
                                                      J.TextErros->text().contains(QStringLiteral("CPF")),
                                                      qPrintable(J.TextErros->text()));
                                                  Digita(J, "CPFCNPJ", QStringLiteral("52998224725"));
                                                  QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
                                                  QVERIFY(!J.isVisible());
                                              });
                QCOMPARE(C.TextTotal->text(), QStringLiteral("1 registro"));
                QCOMPARE(C.Grade->currentIndex().data().toString(), QStringLiteral("JOÃO DA SILVA"));
            });
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(E.Value(QStringLiteral(
                     "SELECT p.CPFCNPJ FROM PESSOA p JOIN PESSOA_MOTORISTA m USING (IDC_PESSOA)")),
                 QStringLiteral("529.982.247-25"));
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // Vehicles: a plate typed in lower case with a hyphen, the search, Enter to edit, and Delete
    // refused for a vehicle that weighings name, done for one they do not.
    void VehiclesSearchEditDelete() {
        Estacao E;
        ExecOnFile(
            E.Folder.DatabasePath(),
            QStringLiteral(
                "INSERT INTO VEICULO (IDC_VEICULO, PLACA, UF) VALUES (1, 'ABC1234', 'GO'),"
                " (2, 'XYZ9A88', 'SP');"
                "INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO) VALUES (1, 1, 0);"
                "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, IDC_VEICULO, PLACA) VALUES (1, 1, 'ABC1234');"));
        TFormCadastro C(DataLocal->Conexao, TTipoCadastro::Veiculos);
        C.show();
        QCOMPARE(C.TextTotal->text(), QStringLiteral("2 registros"));
        NaJanela<TFormEdicaoCadastro>([&] { QTest::keyClick(C.Grade, Qt::Key_Insert); },
                                      [&](TFormEdicaoCadastro& J) {
                                          Digita(J, "PLACA", QStringLiteral("qwe-1d23"));
                                          Digita(J, "UF", QStringLiteral("go"));
                                          QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
                                          QVERIFY2(!J.isVisible(), qPrintable(J.TextErros->text()));
                                      });
        TypeText(C.EditBusca, QStringLiteral("1d2"));
        QCOMPARE(C.TextTotal->text(), QStringLiteral("1 registro"));
        QCOMPARE(C.Grade->currentIndex().data().toString(), QStringLiteral("QWE1D23"));
        QVERIFY(C.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/cadastro_veiculos.png")));
        NaJanela<TFormEdicaoCadastro>(
            [&] { QTest::keyClick(C.Grade, Qt::Key_Return); },
            [&](TFormEdicaoCadastro& J) {
                QCOMPARE(J.Edit(QStringLiteral("UF"))->text(), QStringLiteral("GO"));
                QVERIFY(J.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/cadastro_veiculo.png")));
            });

        C.EditBusca->clear();
        C.Grade->setCurrentIndex(C.Modelo()->index(C.Modelo()->RowDaChave(1), 0));
        E.Record.Answer = true;
        QTest::keyClick(C.Grade, Qt::Key_Delete);
        QCOMPARE(E.Record.Messages.size(), 1);
        QVERIFY2(E.Record.Messages[0].contains(QStringLiteral("1 pesage")), qPrintable(E.Record.Messages[0]));
        C.Grade->setCurrentIndex(C.Modelo()->index(C.Modelo()->RowDaChave(2), 0));
        QTest::keyClick(C.Grade, Qt::Key_Delete);
        QCOMPARE(C.TextTotal->text(), QStringLiteral("2 registros"));
        QCOMPARE(E.Value(QStringLiteral("SELECT count(*) FROM VEICULO WHERE IDC_VEICULO = 2")),
                 QStringLiteral("0"));
    }

    // A long list shows its first screen at once and reads the rest while the window is in use:
    // a search typed meanwhile finds rows read after it, and a row saved beyond what was read is
    // shown.
    void LongListReadWhileInUse() {
        Estacao E;
        ExecOnFile(
            E.Folder.DatabasePath(),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
                           " INSERT INTO PRODUTO (NOME) SELECT printf('PRODUTO %04d', i) FROM n"));
        TFormCadastro C(DataLocal->Conexao, TTipoCadastro::Produtos);
        C.show();
        QVERIFY(C.Modelo()->Carregando());
        QVERIFY2(C.TextTotal->text().endsWith(QStringLiteral(" (carregando…)")),
                 qPrintable(C.TextTotal->text()));
        TypeText(C.EditBusca, QStringLiteral("produto 4999"));
        QTRY_COMPARE(C.TextTotal->text(), QStringLiteral("1 registro"));
        QCOMPARE(C.Grade->currentIndex().data().toString(), QStringLiteral("PRODUTO 4999"));

        C.EditBusca->clear();
        C.Modelo()->Recarrega();
        QVERIFY(C.Modelo()->Carregando());
        NaJanela<TFormEdicaoCadastro>([&] { QTest::keyClick(C.Grade, Qt::Key_Insert); },
                                      [&](TFormEdicaoCadastro& J) {
                                          Digita(J, "NOME", QStringLiteral("TRIGO"));
                                          QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
                                      });
        QCOMPARE(C.Grade->currentIndex().data().toString(), QStringLiteral("TRIGO"));
        QTRY_COMPARE(C.TextTotal->text(), QStringLiteral("5001 registros"));
        QVERIFY(C.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/cadastro_produtos.png")));
        QVERIFY(E.Record.Messages.isEmpty());
    }

    void ImportShowsWhatCameOfIt() {
        Estacao E;
        QFile Arquivo(E.Folder.Path() + QStringLiteral("/produtos.csv"));
        QVERIFY(Arquivo.open(QIODevice::WriteOnly));
        Arquivo.write("nome;un;prc_venda\nMILHO;kg;1,20\nSOJA;kg;2,5\nFEIJÃO;kg;-3\n");
        Arquivo.close();
        TFormCadastro C(DataLocal->Conexao, TTipoCadastro::Produtos);
        C.show();
        C.ImportaArquivo(Arquivo.fileName(), TDecimalCsv::Virgula);
        QCOMPARE(C.TextTotal->text(), QStringLiteral("2 registros"));
        QCOMPARE(E.Record.Messages.size(), 1);
        QVERIFY2(
            E.Record.Messages[0].startsWith(QStringLiteral("Importados: 2. Atualizados: 0. Rejeitados: 1.")),
            qPrintable(E.Record.Messages[0]));
        QVERIFY2(E.Record.Messages[0].contains(QStringLiteral("Linha 4: ")),
                 qPrintable(E.Record.Messages[0]));

        // A file refused whole says that nothing was imported.
        QVERIFY(Arquivo.open(QIODevice::WriteOnly));
        Arquivo.write("nome;un\n\"TRIGO;kg\n");
        Arquivo.close();
        QCOMPARE(ErrorOf([&] { C.ImportaArquivo(Arquivo.fileName(), TDecimalCsv::Virgula); }),
                 QStringLiteral("Nada foi importado: As aspas abertas na linha 2 não se fecham até o fim do "
                                "arquivo: feche-as e importe o arquivo de novo."));
        QCOMPARE(C.TextTotal->text(), QStringLiteral("2 registros"));
    }

    // "Importar CSV…" asks for the file and how its numbers are written, from the keyboard; the
    // summary counts the lines read as Windows-1252.
    void ImportDialogChoosesTheDecimal() {
        Estacao E;
        const QString Caminho = E.Folder.Path() + QStringLiteral("/produtos.csv");
        QFile Arquivo(Caminho);
        QVERIFY(Arquivo.open(QIODevice::WriteOnly));
        Arquivo.write("NOME;PRC_VENDA\nMILHO;1250.5\nFEIJ\xC3O;2\n");
        Arquivo.close();
        TFormCadastro C(DataLocal->Conexao, TTipoCadastro::Produtos);
        C.show();
        C.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&C));
        NaJanela<TFormImportacao>(
            [&] {
                // A button's letter clicks it a moment later; the import's summary ends the wait.
                QTest::keyClick(&C, Qt::Key_M, Qt::AltModifier);
                QVERIFY(QTest::qWaitFor([&] { return !E.Record.Messages.isEmpty(); }));
            },
            [&](TFormImportacao& J) {
                QCOMPARE(J.windowTitle(), QStringLiteral("Importar Produtos"));
                QVERIFY(!J.BtnImportar->isEnabled());
                J.EditArquivo->setFocus();
                TypeText(J.EditArquivo, Caminho);
                QTest::keyClick(&J, Qt::Key_D, Qt::AltModifier);
                QVERIFY(J.ComboDecimal->hasFocus());
                QTest::keyClick(J.ComboDecimal, Qt::Key_Down);
                QCOMPARE(J.ComboDecimal->currentText(), QStringLiteral("ponto (12500.5)"));
                QVERIFY(J.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/importacao.png")));
                QTest::keyClick(&J, Qt::Key_I, Qt::AltModifier);
                QTRY_VERIFY(!J.isVisible());
            });
        QCOMPARE(E.Value(QStringLiteral("SELECT group_concat(NOME || '=' || PRC_VENDA, ' ') FROM PRODUTO")),
                 QStringLiteral("MILHO=1250.5 FEIJÃO=2"));
        QCOMPARE(E.Record.Messages,
                 QStringList{QStringLiteral("Importados: 2. Atualizados: 0. Rejeitados: 0.\n"
                                            "Linhas lidas como Windows-1252: 1 (as demais, como UTF-8).")});
    }
};

VTM_TEST_MAIN(TestJanelaCadastro)
#include "tst_janelacadastro.moc"
