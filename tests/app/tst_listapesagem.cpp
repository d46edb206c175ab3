// The weighings list of the main window: cards, current card, guards.
#include "AvisoListaVazia.h"
#include "BarraBusca.h"
#include "CampoData.h"
#include "Frame.CardItemPesagem.h"
#include "Frame.MenuItem.h"
#include "Frame.MenuModuloGrid.h"
#include "JanelaPesagem.h"
#include "PesagemListModel.h"
#include "ReportPreview.h"
#include "TestSupportUi.h"
#include "UnitDataLocal.h"
#include "UnitPesagem.h"
#include "UnitPrincipal.h"

#include <QAbstractItemModelTester>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>

namespace {
// Weighing 1: type 1 with entry and exit readings, vehicle, driver, customer and product; 2: type 1
// entry only, a plate without its state; 3: type 0 without snapshots, NUMERO 7; 4: an unknown type;
// 5: type NULL. The net weights are negative, as stored for a truck that unloaded.
const char* const Pesagens = R"SQL(
INSERT INTO PESAGEM (IDC_PESAGEM, DATAHORA, TIPO) VALUES (1, '2026-12-01 08:00:00.000', 1);
INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (1, 'ABC1D23', 'GO');
INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME, CPF) VALUES (1, 'JOÃO DA SILVA', '12345678901');
INSERT INTO PESAGEM_PESSOA (IDC_PESAGEM, NOME) VALUES (1, 'CEREAIS SÃO JOÃO LTDA');
INSERT INTO PESAGEM_PRODUTO (IDC_PESAGEM, NOME) VALUES (1, 'SOJA EM GRÃOS');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (1, 0, 30000, '2026-12-01 08:00:00.000');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (1, 1, 12000, '2026-12-01 09:30:15.000');
INSERT INTO PESAGEM (IDC_PESAGEM, DATAHORA, TIPO) VALUES (2, '2026-12-02 00:00:00.000', 1);
INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA) VALUES (2, 'XYZ9A87');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (2, 0, 12.345, '2026-12-02 00:00:00.000');
INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO) VALUES (3, 7, 0);
INSERT INTO PESAGEM (IDC_PESAGEM, TIPO) VALUES (4, 5);
INSERT INTO PESAGEM (IDC_PESAGEM, TIPO, PESO_LIQCORR) VALUES (5, NULL, -1.5);
)SQL";

// Weighing 6: names longer than any card has room for, a plate with its state and a typed entry.
const char* const NomesLongos = R"SQL(
INSERT INTO PESAGEM (IDC_PESAGEM, DATAHORA, TIPO) VALUES (6, '2026-12-14 07:45:12.000', 1);
INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (6, 'BRA2E19', 'PR');
INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME, CPF)
    VALUES (6, 'MARIA APARECIDA DOS SANTOS OLIVEIRA DE SOUZA', '98765432100');
INSERT INTO PESAGEM_PESSOA (IDC_PESAGEM, NOME)
    VALUES (6, 'COOPERATIVA AGROINDUSTRIAL DOS PRODUTORES RURAIS DO VALE DO ARAGUAIA LTDA');
INSERT INTO PESAGEM_PRODUTO (IDC_PESAGEM, NOME) VALUES (6, 'SOJA EM GRÃOS TIPO EXPORTAÇÃO SAFRA 2026/2027');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA, MENSAGEM)
    VALUES (6, 0, 45680, '2026-12-14 07:45:12.000', 'Peso digitado');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (6, 1, 17320.5, '2026-12-14 10:02:40.000');
)SQL";

// Opens a main window on a fresh test folder, with Record collecting the messages the window would
// have shown. A first window is opened and closed before any rows are written. The second window
// is the one under test: it opens after the rows exist, is taken out of the maximized state, is
// resized to 1280x420, and the constructor waits until it is exposed, so visual rectangles and
// grabs read real geometry.
struct Janela {
    // Members are built in declaration order and destroyed in reverse, so Folder and Record exist
    // before Form and outlive it.
    TestFolder Folder;
    Recorder Record;
    // Held by pointer so the window under test can be built in the constructor body, after the
    // seed rows have been written to the file.
    std::unique_ptr<TFormPrincipal> Form;
    explicit Janela(bool ComPesagens = true) {
        {
            // Lives only inside this block, so it is destroyed before ExecOnFile writes to the
            // file and before the window under test opens.
            TFormPrincipal Seed;
            Seed.show();
        }
        // With false, the file keeps only what the first window left, which gives an empty list or
        // room for a test's own rows.
        if (ComPesagens) ExecOnFile(Folder.DatabasePath(), QString::fromUtf8(Pesagens));
        Form = std::make_unique<TFormPrincipal>();
        Form->show();
        // Without this, a maximized window ignores the resize on the next line.
        Form->setWindowState(Qt::WindowNoState);
        Form->resize(1280, 420);
        // A failed QVERIFY returns from the constructor early, with the test already marked
        // failed.
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }
    TPesagemListModel* Lista() const { return Form->ListaPesagem(); }
    // The tag of each row in order; CardTexts shows a tag is the weighing's IDC_PESAGEM, so {1, 2}
    // means weighings 1 and 2 are listed.
    QList<int> Tags() const {
        QList<int> Lista;
        for (int Row = 0; Row < this->Lista()->rowCount(); ++Row)
            Lista << this->Lista()->Tag(Row);
        return Lista;
    }
    QListView* View() const { return Form->ModuloPesagem->ListGrid; }
    // Clicks the centre of the row's card on the viewport, as a user would, so selection goes
    // through the view's own mouse handling.
    void Clica(int Row) {
        const QRect Card = View()->visualRect(Lista()->index(Row));
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, Card.center());
    }
};
// The title of the ticket preview Abre shows, closed at once; "" when none shows.
QString TituloDaPrevia(const std::function<void()>& Abre) {
    // Stays empty when Abre returns before the queued check has run.
    QString Titulo;
    // The zero timer fires inside the modal preview's own event loop, which Abre starts; accepting
    // the preview ends that loop so Abre can return.
    QTimer::singleShot(0, [&] {
        // Read from the application, because the preview is created inside Abre and this code has
        // no other pointer to it.
        auto* Preview = qobject_cast<TReportPreview*>(QApplication::activeModalWidget());
        QVERIFY(Preview);
        Titulo = Preview->windowTitle();
        Preview->accept();
    });
    Abre();
    return Titulo;
}
} // namespace

// Drives the weighing list of the main window, its search bar and its date fields through the
// mouse, keys and model calls. Almost every test builds a Janela, reads the model's rows, tags and
// cards, and saves screenshots under VTM_SCREENSHOT_DIR.
class TestListaPesagem : public QObject {
    Q_OBJECT
private slots:
    // The Brazilian locale gives the comma decimal ("12,345 Kg") and the day/month/year dates the
    // expected texts use.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // A card per row, laid out as a table.
    // clang-format off
    void CardTexts_data() {
        QTest::addColumn<int>("Row");
        QTest::addColumn<QStringList>("Texts");
        QTest::addColumn<int>("Foto");
        // Net weight from the two readings: 30000 − 12000 = 18000 Kg. The corrected net stays
        // empty.
        QTest::newRow("complete type 1")
            << 0
            << QStringList{QStringLiteral("Nº 000000001"), QStringLiteral("Tipo: 1 - Entrada/Saída;"),
                           QStringLiteral("01/12/2026 08:00:00"), QStringLiteral("ABC1D23 - GO"),
                           QStringLiteral("JOÃO DA SILVA"), QStringLiteral("CPF: 12345678901"),
                           QStringLiteral("01/12/2026 08:00:00"), QStringLiteral("30000 Kg"),
                           QStringLiteral("01/12/2026 09:30:15"), QStringLiteral("12000 Kg"),
                           QStringLiteral("18000 Kg"), QString(),
                           QStringLiteral("CEREAIS SÃO JOÃO LTDA"), QStringLiteral("SOJA EM GRÃOS")}
            << int(TCardPesagem::FotoCompleta);
        // A time of exactly midnight shows the date alone, and a plate with no state shows without
        // " - UF".
        QTest::newRow("entry only, at midnight")
            << 1
            << QStringList{QStringLiteral("Nº 000000002"), QStringLiteral("Tipo: 1 - Entrada/Saída;"),
                           QStringLiteral("02/12/2026"), QStringLiteral("XYZ9A87"), QString(),
                           QString(), QStringLiteral("02/12/2026"), QStringLiteral("12,345 Kg"),
                           QString(), QString(), QString(), QString(), QString(),
                           QString()}
            << int(TCardPesagem::FotoEntradaVazio);
        QTest::newRow("type 0, number 7, no snapshots")
            << 2
            << QStringList{QStringLiteral("Nº 000000007"), QStringLiteral("Tipo: 0 - Pesagem única;"),
                           QString(), QString(), QString(), QString(),
                           QString(), QString(), QString(), QString(), QString(),
                           QString(), QString(), QString()}
            << int(TCardPesagem::FotoCaixaLaranja);
        // Type 5 has no label of its own, so the card keeps its default text "1 - Entrada/Saída"
        // without the "Tipo:" prefix.
        QTest::newRow("unknown type keeps the design text")
            << 3
            << QStringList{QStringLiteral("Nº 000000008"), QStringLiteral("1 - Entrada/Saída"),
                           QString(), QString(), QString(), QString(),
                           QString(), QString(), QString(), QString(), QString(),
                           QString(), QString(), QString()}
            << int(TCardPesagem::FotoCaixaLaranja);
        // A NULL TIPO reads as type 0. The stored corrected net of −1.5 shows as "1,5 Kg", without
        // its sign.
        QTest::newRow("empty type counts as 0")
            << 4
            << QStringList{QStringLiteral("Nº 000000009"), QStringLiteral("Tipo: 0 - Pesagem única;"),
                           QString(), QString(), QString(), QString(),
                           QString(), QString(), QString(), QString(), QString(),
                           QStringLiteral("1,5 Kg"), QString(), QString()}
            << int(TCardPesagem::FotoCaixaLaranja);
    }
    // clang-format on
    void CardTexts() {
        QFETCH(int, Row);
        QFETCH(QStringList, Texts);
        QFETCH(int, Foto);
        Janela W;
        // Exactly the five weighings of Pesagens.
        QCOMPARE(W.Lista()->rowCount(), 5);
        // Compares the card's fourteen texts in a fixed order, then its photo kind and its tag.
        const TCardPesagem C = W.Lista()->Card(Row);
        QCOMPARE((QStringList{C.PsgNumero, C.PsgTipo, C.PsgDataHora, C.VeicPlaca, C.MotNome, C.MotCPF,
                              C.EntradaData, C.EntradaPeso, C.SaidaData, C.SaidaPeso, C.LiquidoPeso,
                              C.LiquidoCorrigido, C.PesNome, C.PrdNome}),
                 Texts);
        QCOMPARE(int(C.Foto), Foto);
        QCOMPARE(W.Lista()->Tag(Row), Row + 1);
    }

    void ListFollowsDatabase() {
        Janela W;
        // Checks the model's consistency on every signal it sends while the test runs, including
        // the rebuild below.
        QAbstractItemModelTester Tester(W.Lista(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Every row takes the card's fixed height.
        QCOMPARE(W.View()->sizeHintForRow(0), TFrameCardItemPesagem::Altura);
        for (int Row = 0; Row < 5; ++Row)
            QCOMPARE(W.Lista()->Tag(Row), Row + 1);
        // A new weighing shows after the next rebuild, at the bottom.
        ExecOnFile(W.Folder.DatabasePath(),
                   QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, TIPO) VALUES (10, 1)"));
        // ExibeDados rebuilds the list. With 0 no card is made current; SavedWeighingUnderASearch
        // passes a key to make that card current.
        W.Form->ExibeDados(0);
        QCOMPARE(W.Lista()->rowCount(), 6);
        // The new key 10 is listed last, at row 5.
        QCOMPARE(W.Lista()->Tag(5), 10);
    }

    // Thousands of weighings, one key missing from the middle: the cards read a page at a time are the
    // right ones wherever the list is scrolled, and one written meanwhile by other software shows
    // after the next rebuild.
    void PagesFollowTheScroll() {
        // No seed weighings, so only the generated rows exist.
        Janela W(false);
        // The recursive query counts 1 to 3001 and skips 1500, which gives 3000 weighings whose
        // NUMERO equals their key, each with a plate 'P' followed by the key.
        ExecOnFile(
            W.Folder.DatabasePath(),
            QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3001)"
                           " INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO) SELECT x, x, 1 FROM c"
                           " WHERE x <> 1500;"
                           "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA) SELECT IDC_PESAGEM,"
                           " 'P' || IDC_PESAGEM FROM PESAGEM;"));
        W.Form->ExibeDados(0);
        QAbstractItemModelTester Tester(W.Lista(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(W.Lista()->rowCount(), 3000);
        // It opens at the newest weighings.
        const QRect Ultimo = W.View()->visualRect(W.Lista()->index(2999));
        // The list opens scrolled to its end, with the last card wholly in the viewport.
        QVERIFY(Ultimo.top() >= 0 && Ultimo.bottom() < W.View()->viewport()->height());
        // Keys below the gap are row + 1, from the gap on they are row + 2: row 1498 is key 1499,
        // row 1499 is key 1501, row 2999 is key 3001.
        auto ChaveDaLinha = [](int Row) { return Row < 1499 ? Row + 1 : Row + 2; };
        auto Confere = [&](int Row) {
            const TCardPesagem C = W.Lista()->Card(Row);
            const int Chave = ChaveDaLinha(Row);
            QCOMPARE(C.PsgNumero, QStringLiteral("Nº %1").arg(Chave, 9, 10, QLatin1Char('0')));
            QCOMPARE(C.VeicPlaca, QStringLiteral("P%1").arg(Chave));
            QCOMPARE(W.Lista()->Tag(Row), Chave);
        };
        // Checks both ends of the list and both sides of the missing key.
        for (int Row : {0, 63, 64, 1498, 1499, 2999})
            Confere(Row);
        // Scrolls to the top and to the middle. After each move the card under the viewport's
        // top-left must match its key, and Linha must map that key back to the same row.
        for (int Posicao : {0, W.View()->verticalScrollBar()->maximum() / 2}) {
            W.View()->verticalScrollBar()->setValue(Posicao);
            const int Topo = W.View()->indexAt(QPoint(5, 5)).row();
            QVERIFY(Topo >= 0);
            Confere(Topo);
            QCOMPARE(W.Lista()->Linha(ChaveDaLinha(Topo)), Topo);
        }
        // A key with no weighing has no row.
        QCOMPARE(W.Lista()->Linha(1500), -1);

        // Key 1500 fills the gap and 3005 is added past the end: after the rebuild there are 3002
        // rows, 1500 sits at row 1499 and 3005 at row 3001.
        ExecOnFile(W.Folder.DatabasePath(), QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO)"
                                                           " VALUES (1500, 1500, 1), (3005, 3005, 1)"));
        W.Form->ExibeDados(0);
        QCOMPARE(W.Lista()->rowCount(), 3002);
        QCOMPARE(W.Lista()->Tag(1499), 1500);
        QCOMPARE(W.Lista()->Card(3001).PsgNumero, QStringLiteral("Nº 000003005"));
    }

    void ClickMarksOneCard() {
        Janela W;
        W.Clica(1);
        // Clicking a card makes it current; a later click moves current to the new card.
        QCOMPARE(W.Lista()->CurrentCard(), 1);
        W.Clica(3);
        QCOMPARE(W.Lista()->CurrentCard(), 3);
        // CurrentCardRole is true for the current row alone.
        for (int Row = 0; Row < 5; ++Row)
            QCOMPARE(W.Lista()->index(Row).data(TPesagemListModel::CurrentCardRole).toBool(), Row == 3);
        // Double click changes nothing.
        const QRect Card = W.View()->visualRect(W.Lista()->index(0));
        // A double click on a closed card must open nothing and record no message.
        QTest::mouseDClick(W.View()->viewport(), Qt::LeftButton, {}, Card.center());
        QVERIFY(W.Record.Messages.isEmpty());

        // A rebuild leaves no card current.
        W.Form->ExibeDados(0);
        // The rebuild forgets the current card, and so does choosing the module from its menu,
        // which rebuilds the list as well.
        QCOMPARE(W.Lista()->CurrentCard(), -1);
        QTest::mouseClick(W.Form->MenuItemPesagem, Qt::LeftButton);
        QCOMPARE(W.Lista()->CurrentCard(), -1);
    }

    void ActionsNeedACurrentCard() {
        Janela W;
        // With no card current, Saída and Imprimir each record this one message and nothing else.
        for (QPushButton* Button : {W.Form->BtnModPesagSaida, W.Form->BtnModPesagImprimir}) {
            W.Record.Messages.clear();
            QTest::mouseClick(Button, Qt::LeftButton);
            QCOMPARE(W.Record.Messages, QStringList{QStringLiteral("Selecione uma pesagem na lista.")});
        }
        // The same message holds on a list with no rows at all.
        Janela Vazia(false);
        QCOMPARE(Vazia.Lista()->rowCount(), 0);
        QTest::mouseClick(Vazia.Form->BtnModPesagSaida, Qt::LeftButton);
        QCOMPARE(Vazia.Record.Messages, QStringList{QStringLiteral("Selecione uma pesagem na lista.")});
    }

    void PrintShowsTheTicketPreview() {
        Janela W;
        // Row 1 is weighing 2, so the ticket title carries its number 000000002.
        W.Clica(1);
        QString Titulo;
        int Paginas = -1;
        // Queued so that it runs inside the preview's modal loop.
        QTimer::singleShot(0, [&] {
            auto* Preview = qobject_cast<TReportPreview*>(QApplication::activeModalWidget());
            QVERIFY(Preview);
            Titulo = Preview->windowTitle();
            // Forces the preview to lay out its pages before pageCount is read.
            Preview->Preview->updatePreview();
            Paginas = Preview->Preview->pageCount();
            Preview->accept();
        });
        QTest::mouseClick(W.Form->BtnModPesagImprimir, Qt::LeftButton);
        QCOMPARE(Titulo, QStringLiteral("Visualizar - Ticket000000002"));
        QCOMPARE(Paginas, 1);
        QVERIFY(W.Record.Messages.isEmpty());
    }

    void KeyboardChoosesTheCard() {
        Janela W;
        W.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(W.Form.get()));
        // Tab reaches the list from the action bar.
        W.Form->BtnModNovo->setFocus();
        // At most four Tabs from the Novo button; the loop stops as soon as the list has focus.
        for (int Vez = 0; Vez < 4 && !W.View()->hasFocus(); ++Vez)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(W.View()->hasFocus());
        // Each key with the card it must leave current among the five: Home goes to 0, Down to 1,
        // End to 4, Up to 3.
        const QList<QPair<Qt::Key, int>> Teclas = {
            {Qt::Key_Home, 0}, {Qt::Key_Down, 1}, {Qt::Key_End, 4}, {Qt::Key_Up, 3}, {Qt::Key_Home, 0}};
        for (const auto& [Tecla, Cartao] : Teclas) {
            QTest::keyClick(W.View(), Tecla);
            QCOMPARE(W.Lista()->CurrentCard(), Cartao);
        }
        QTest::keyClick(W.View(), Qt::Key_PageDown);
        // PageDown moves past the first card, and the new current card still shows at least partly
        // in the viewport.
        QVERIFY(W.Lista()->CurrentCard() > 0);
        QVERIFY(W.View()->viewport()->rect().intersects(
            W.View()->visualRect(W.Lista()->index(W.Lista()->CurrentCard()))));

        // Enter presses the focused button: "Imprimir" shows the current card's ticket.
        QTest::keyClick(W.View(), Qt::Key_Home);
        // Home made row 0 current, so Enter on the focused button previews weighing 1's ticket.
        W.Form->BtnModPesagImprimir->setFocus();
        QCOMPARE(TituloDaPrevia([&] { QTest::keyClick(W.Form->BtnModPesagImprimir, Qt::Key_Return); }),
                 QStringLiteral("Visualizar - Ticket000000001"));

        // The module menu answers Enter too.
        W.Form->MenuItemPesagem->setFocus();
        // Return on the menu item chooses the module again, which rebuilds the list and clears the
        // current card.
        QTest::keyClick(W.Form->MenuItemPesagem, Qt::Key_Return);
        QCOMPARE(W.Lista()->CurrentCard(), -1); // chosen again: the list was rebuilt
        QVERIFY(W.Record.Messages.isEmpty());
    }

    // What the search bar asks narrows the list: the text as typed (after the bar's pause), the
    // period, "Em aberto", together; Esc clears the text.
    void SearchBarNarrowsTheList_data() {
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<QDate>("De");
        QTest::addColumn<bool>("EmAberto");
        QTest::addColumn<QList<int>>("Tags");
        // The match ignores case: "bc1d" finds weighing 1's plate.
        QTest::newRow("plate, part of it") << QStringLiteral("bc1d") << QDate() << false << QList<int>{1};
        // Accents are ignored, so unaccented text still finds the accented names of weighing 1.
        QTest::newRow("driver without accents")
            << QStringLiteral("joao da") << QDate() << false << QList<int>{1};
        QTest::newRow("customer") << QStringLiteral("cereais sao") << QDate() << false << QList<int>{1};
        QTest::newRow("product") << QStringLiteral("graos") << QDate() << false << QList<int>{1};
        // The zero-filled text matches weighing 3, whose NUMERO is 7.
        QTest::newRow("number zero-filled")
            << QStringLiteral("000000007") << QDate() << false << QList<int>{3};
        // "%", "_" and a quote are matched as plain characters; no seed weighing contains them, so
        // each finds nothing.
        QTest::newRow("percent is literal") << QStringLiteral("%") << QDate() << false << QList<int>{};
        QTest::newRow("underscore is literal") << QStringLiteral("_") << QDate() << false << QList<int>{};
        QTest::newRow("quote is literal") << QStringLiteral("'") << QDate() << false << QList<int>{};
        // "De" alone keeps weighings from that day on. Weighing 1 is on an earlier day and
        // weighings 3 to 5 have no DATAHORA, so only 2 remains.
        QTest::newRow("period") << QString() << QDate(2026, 12, 2) << false << QList<int>{2};
        // Only weighing 2 has an entry reading without an exit reading.
        QTest::newRow("open only") << QString() << QDate() << true << QList<int>{2};
        // Weighing 1 matches "ABC" but is closed, so the two filters together leave nothing.
        QTest::newRow("open and a closed plate") << QStringLiteral("ABC") << QDate() << true << QList<int>{};
    }
    void SearchBarNarrowsTheList() {
        QFETCH(QString, Texto);
        QFETCH(QDate, De);
        QFETCH(bool, EmAberto);
        QFETCH(QList<int>, Tags);
        Janela W;
        TBarraBusca* Barra = W.Form->BarraBusca;
        // The count is "5 pesagens" before any filter is set.
        QCOMPARE(Barra->TextTotal->text(), QStringLiteral("5 pesagens"));
        if (De.isValid()) Barra->EditDe->SetData(De);
        Barra->CheckAberto->setChecked(EmAberto);
        Barra->EditBusca->setFocus();
        // QTRY_COMPARE below retries until the bar's pause has passed and the list has reloaded.
        TypeText(Barra->EditBusca, Texto);
        QTRY_COMPARE(W.Tags(), Tags);
        // The count uses the singular for one weighing.
        QCOMPARE(Barra->TextTotal->text(), Tags.size() == 1 ? QStringLiteral("1 pesagem")
                                                            : QStringLiteral("%1 pesagens").arg(Tags.size()));
        // With no text there is nothing for Esc to clear.
        if (Texto.isEmpty()) return;
        QTest::keyClick(Barra->EditBusca, Qt::Key_Escape);
        QVERIFY(Barra->EditBusca->text().isEmpty());
        // Esc clears only the text; the period or "Em aberto" still keeps weighing 2, one row, and
        // otherwise all five come back.
        QCOMPARE(W.Tags().size(), EmAberto || De.isValid() ? 1 : 5);
    }

    // A text of one or two characters is looked for in every weighing, on a thread of its own: the
    // window goes on meanwhile, the list showing what it showed and the count "Pesquisando…", and a
    // newer text drops the search running, whose answer never shows. The search is held by another
    // program's lock on the file (it takes a weighing written since into the index first), so that
    // it is surely running while the window is looked at.
    void ShortSearchLeavesTheWindowFree_data() {
        // Each text is typed while the previous search is still running, so only the last one may
        // answer.
        QTest::addColumn<QStringList>("Textos"); // asked one after the other, each while the last runs
        QTest::addColumn<QList<int>>("Tags");
        // "7" matches weighing 2's plate, weighing 3's NUMERO and weighing 6's plate.
        QTest::newRow("one character") << QStringList{QStringLiteral("7")} << QList<int>{2, 3, 6};
        QTest::newRow("two characters") << QStringList{QStringLiteral("da")} << QList<int>{1};
        QTest::newRow("changed while running")
            << QStringList{QStringLiteral("a"), QStringLiteral("7")} << QList<int>{2, 3, 6};
        // The answer for the last text, "a", lists weighings 1 and 2; the answers for "7" and "z"
        // are dropped.
        QTest::newRow("changed twice while running")
            << QStringList{QStringLiteral("7"), QStringLiteral("z"), QStringLiteral("a")} << QList<int>{1, 2};
    }
    void ShortSearchLeavesTheWindowFree() {
        QFETCH(QStringList, Textos);
        QFETCH(QList<int>, Tags);
        Janela W;
        TBarraBusca* Barra = W.Form->BarraBusca;
        // Weighing 6 is written here so the search has a row added after the window opened.
        ExecOnFile(W.Folder.DatabasePath(),
                   QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO) VALUES (6, 10, 1);"
                                  "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA) VALUES (6, 'RST7U89');"));
        W.Form->ExibeDados(0);
        const QList<int> Todas{1, 2, 3, 4, 5, 6};
        QCOMPARE(W.Tags(), Todas);
        // Filled only when the list changes while no search is running, so it holds only the
        // answers that were shown.
        QList<QList<int>> Mostradas; // every list shown from here on
        connect(W.Lista(), &TPesagemListModel::ListaMudou, W.Lista(), [&] {
            if (!W.Lista()->Pesquisando()) Mostradas << W.Tags();
        });
        auto Outro = std::make_unique<OutroPrograma>(W.Folder.DatabasePath());
        // The other connection takes the file's write lock, which holds the search while the
        // window is checked.
        QCOMPARE(Outro->Exec(QStringLiteral("BEGIN IMMEDIATE")), 0);
        QSignalSpy Pedidos(Barra, &TBarraBusca::FiltroMudou);
        // For each text, waits for the bar to ask, then checks the search is running and the list
        // still shows all six rows.
        for (const QString& Texto : Textos) {
            Barra->EditBusca->setText(Texto);
            QVERIFY(Pedidos.wait(5000));
            QVERIFY(W.Lista()->Pesquisando());
            QCOMPARE(W.Lista()->rowCount(), 6);
        }
        // The window's thread turns while the search runs.
        int Voltas = 0;
        QTimer Relogio;
        // The timer counts turns of the window's event loop; five ticks prove the thread is not
        // blocked by the search.
        connect(&Relogio, &QTimer::timeout, [&] { ++Voltas; });
        Relogio.start(1);
        QTRY_VERIFY(Voltas >= 5);
        QVERIFY(W.Lista()->Pesquisando());
        QCOMPARE(W.Tags(), Todas);
        QCOMPARE(Barra->TextTotal->text(), QStringLiteral("Pesquisando…"));
        // Only one data row saves the "Pesquisando…" picture.
        if (QByteArray(QTest::currentDataTag()) == "one character") {
            QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
            QVERIFY(W.Form->grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/principal_pesquisando.png")));
        }
        // No list has been shown yet, not even for the texts that were dropped.
        QVERIFY(Mostradas.isEmpty());

        // Releasing the lock lets the last search finish, and it must be the only answer shown.
        Outro.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!W.Lista()->Pesquisando(), 10000);
        QCOMPARE(W.Tags(), Tags);
        QCOMPARE(Mostradas, QList<QList<int>>{Tags});
        QCOMPARE(Barra->TextTotal->text(), Tags.size() == 1 ? QStringLiteral("1 pesagem")
                                                            : QStringLiteral("%1 pesagens").arg(Tags.size()));
        QVERIFY(W.Record.Messages.isEmpty());

        // A longer text is found through the index at once, and drops a short one still running:
        // a short search asked next answers, and nothing was shown in between.
        TFiltroPesagem Filtro;
        // "a" starts a short search, "rst7" is answered at once as {6} and drops "a", then "zz"
        // starts a new short search that answers {}.
        for (const QString& Texto : {QStringLiteral("a"), QStringLiteral("rst7"), QStringLiteral("zz")}) {
            Filtro.Texto = Texto;
            W.Lista()->Carrega(Filtro);
        }
        QVERIFY(W.Lista()->Pesquisando());
        QTRY_VERIFY_WITH_TIMEOUT(!W.Lista()->Pesquisando(), 10000);
        // The two later answers follow the earlier one, and "a" never shows.
        QCOMPARE(Mostradas, (QList<QList<int>>{Tags, {6}, {}}));
    }

    // A weighing saved while a text narrows the list is current once the text's answer lists it,
    // whether that answer comes at once or from a search off the window's thread.
    void SavedWeighingUnderASearch_data() {
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<QList<int>>("Tags");
        // Before weighing 6 exists, "7" lists {2, 3}; afterwards it lists {2, 3, 6}.
        QTest::newRow("short text, answered later") << QStringLiteral("7") << QList<int>{2, 3, 6};
        // "u89" lists nothing until weighing 6 is written.
        QTest::newRow("longer text, answered at once") << QStringLiteral("u89") << QList<int>{6};
    }
    void SavedWeighingUnderASearch() {
        QFETCH(QString, Texto);
        QFETCH(QList<int>, Tags);
        Janela W;
        W.Form->BarraBusca->EditBusca->setText(Texto);
        // The list as it stands before weighing 6 is written: every expected tag but the last.
        QTRY_COMPARE(W.Tags(), Tags.mid(0, Tags.size() - 1));
        QTRY_VERIFY(!W.Lista()->Pesquisando());
        ExecOnFile(W.Folder.DatabasePath(),
                   QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO) VALUES (6, 10, 1);"
                                  "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA) VALUES (6, 'RST7U89');"));
        // Passing key 6 asks for that weighing to be current once the rebuilt list holds it.
        W.Form->ExibeDados(6);
        QTRY_VERIFY(!W.Lista()->Pesquisando());
        QCOMPARE(W.Tags(), Tags);
        // Weighing 6 is the last row, and both the model and the view must have it current.
        QCOMPARE(W.Lista()->CurrentCard(), Tags.size() - 1);
        QCOMPARE(W.View()->currentIndex().row(), Tags.size() - 1);
        QCOMPARE(W.Form->BarraBusca->TextTotal->text(), Tags.size() == 1
                                                            ? QStringLiteral("1 pesagem")
                                                            : QStringLiteral("%1 pesagens").arg(Tags.size()));
    }

    // The period by keys: Tab goes from the search text into "De", "Até" and on to the list, and
    // Shift+Tab back; dates typed, with or without their slashes, narrow the list, and Esc or Delete
    // empties them.
    void PeriodByKeys() {
        Janela W;
        TBarraBusca* Barra = W.Form->BarraBusca;
        W.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(W.Form.get()));
        const auto Foco = [] { return QApplication::focusWidget(); };
        Barra->EditBusca->setFocus();
        QTest::keyClick(Foco(), Qt::Key_Tab);
        QCOMPARE(Foco(), Barra->EditDe);
        // Digits typed without slashes in "De" keep weighings 1 and 2.
        TypeText(Foco(), QStringLiteral("01122026"));
        QTRY_COMPARE(W.Tags(), (QList<int>{1, 2}));
        QTest::keyClick(Foco(), Qt::Key_Tab);
        QCOMPARE(Foco(), Barra->EditAte);
        // Leaving the field shows the date with its slashes.
        QCOMPARE(Barra->EditDe->text(), QStringLiteral("01/12/2026"));
        TypeText(Foco(), QStringLiteral("01/12/2026"));
        // "Até" set to the same day leaves weighing 1 alone.
        QTRY_COMPARE(W.Tags(), QList<int>{1});
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
        QVERIFY(Barra->grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/principal_periodo.png")));
        // Esc clears "Até", and weighings 1 and 2 come back.
        QTest::keyClick(Foco(), Qt::Key_Escape);
        QVERIFY(Barra->EditAte->text().isEmpty());
        QTRY_COMPARE(W.Tags(), (QList<int>{1, 2}));
        QTest::keyClick(Foco(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Foco(), Barra->EditDe);
        // Delete clears "De", and all five weighings come back.
        QTest::keyClick(Foco(), Qt::Key_Delete);
        QVERIFY(Barra->EditDe->text().isEmpty());
        QTRY_COMPARE(W.Tags().size(), 5);

        // Records each widget focus reaches from "De" on; "Até" must be the second. Ten Tabs at
        // most bound the loop.
        QList<QWidget*> Ida{Foco()};
        for (int Vez = 0; Vez < 10 && Foco() != W.View(); ++Vez) {
            QTest::keyClick(Foco(), Qt::Key_Tab);
            Ida << Foco();
        }
        QCOMPARE(Foco(), W.View());
        QCOMPARE(Ida.indexOf(Barra->EditAte), 1);
        // Shift+Tab must lead back to the search text within ten presses.
        for (int Vez = 0; Vez < 10 && Foco() != Barra->EditBusca; ++Vez)
            QTest::keyClick(Foco(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Foco(), Barra->EditBusca);
        QVERIFY(W.Record.Messages.isEmpty());
    }

    // What a date field takes: dd/MM/aaaa with or without the slashes; anything else is no date,
    // shown in red once the field is left.
    void DateTyped_data() {
        QTest::addColumn<QString>("Digitado");
        QTest::addColumn<QDate>("Data");
        QTest::addColumn<QString>("Mostrado"); // once the field is left
        const QDate Dezembro(2026, 12, 1);
        QTest::newRow("with slashes")
            << QStringLiteral("01/12/2026") << Dezembro << QStringLiteral("01/12/2026");
        QTest::newRow("without slashes")
            << QStringLiteral("01122026") << Dezembro << QStringLiteral("01/12/2026");
        // One-digit day and month are padded to two digits when shown.
        QTest::newRow("one-digit day and month")
            << QStringLiteral("1/2/2026") << QDate(2026, 2, 1) << QStringLiteral("01/02/2026");
        // Letters are dropped as typed, so the digits alone make the date.
        QTest::newRow("letters are not taken")
            << QStringLiteral("01a12b2026") << Dezembro << QStringLiteral("01/12/2026");
        // A day the calendar lacks gives no date, and the text stays as typed.
        QTest::newRow("no such day") << QStringLiteral("31022026") << QDate() << QStringLiteral("31022026");
        QTest::newRow("two-digit year")
            << QStringLiteral("01/12/26") << QDate() << QStringLiteral("01/12/26");
        QTest::newRow("incomplete") << QStringLiteral("0112202") << QDate() << QStringLiteral("0112202");
    }
    void DateTyped() {
        QFETCH(QString, Digitado);
        QFETCH(QDate, Data);
        QFETCH(QString, Mostrado);
        QWidget Dono;
        // Owned by Dono and deleted with it.
        auto* Campo = new TCampoData(QStringLiteral("De"), &Dono);
        // A second field to move focus to, so the date field is left and reformats.
        auto* Outro = new QLineEdit(&Dono);
        Outro->move(0, 40);
        Dono.show();
        Dono.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Dono));
        QSignalSpy Mudou(Campo, &TCampoData::DataMudou);
        Campo->setFocus();
        TypeText(Campo, Digitado);
        QCOMPARE(Campo->Data(), Data);
        // DataMudou is sent only when a valid date results.
        QCOMPARE(Mudou.count(), Data.isValid() ? 1 : 0);
        Outro->setFocus();
        QCOMPARE(Campo->text(), Mostrado);
        // The "invalida" property is set exactly when no date results; it is what marks the field
        // in red.
        QCOMPARE(Campo->property("invalida").toBool(), !Data.isValid());
    }

    // Esc and Delete empty the field wherever the cursor is; Esc in an empty field is left to the
    // window.
    void DateEmptied_data() {
        QTest::addColumn<int>("Tecla");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Delete") << int(Qt::Key_Delete);
    }
    void DateEmptied() {
        QFETCH(int, Tecla);
        TCampoData Campo(QStringLiteral("Até"));
        Campo.SetData(QDate(2026, 12, 1));
        QSignalSpy Mudou(&Campo, &TCampoData::DataMudou);
        // The cursor is put at the end to show the key clears the field wherever the cursor is.
        Campo.setCursorPosition(Campo.text().size());
        QTest::keyClick(&Campo, Qt::Key(Tecla));
        QVERIFY(Campo.text().isEmpty());
        QVERIFY(Campo.Data().isNull());
        // Clearing sends DataMudou once.
        QCOMPARE(Mudou.count(), 1);
        // Sent directly, so isAccepted can be read. The field is now empty, and Esc must go
        // unaccepted so it reaches the window.
        QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&Campo, &Esc);
        QVERIFY(!Esc.isAccepted());
    }

    // Alt+Down opens the calendar at today when the field is empty; Enter takes the day chosen.
    void DateFromTheCalendar() {
        QWidget Dono;
        auto* Campo = new TCampoData(QStringLiteral("De"), &Dono);
        Dono.show();
        Dono.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Dono));
        Campo->setFocus();
        QTest::keyClick(Campo, Qt::Key_Down, Qt::AltModifier);
        // The popup that opens is a QCalendarWidget.
        auto* Calendario = qobject_cast<QCalendarWidget*>(QApplication::activePopupWidget());
        QVERIFY(Calendario);
        // An empty field opens the calendar at today.
        QCOMPARE(Calendario->selectedDate(), QDate::currentDate());
        Calendario->setSelectedDate(QDate(2026, 12, 2));
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
        QVERIFY(Calendario->grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/principal_calendario.png")));
        // Keyboard focus is inside the calendar, so Return reaches it.
        QVERIFY(Calendario->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return closes the popup and writes the chosen day into the field.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(Campo->Data(), QDate(2026, 12, 2));
        QCOMPARE(Campo->text(), QStringLiteral("02/12/2026"));
    }

    // Ctrl+F goes to the search; F2, F4 and F5 act as the buttons; Enter on an open card weighs
    // its exit and on any other card does nothing.
    void ModuleKeys() {
        Janela W;
        W.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(W.Form.get()));
        // Ctrl+F puts focus in the search text.
        QTest::keyClick(W.Form.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), W.Form->BarraBusca->EditBusca);
        // The function keys are pressed through their shortcuts, which open the modal windows.
        auto Tecla = [&](Qt::Key Codigo) {
            for (QShortcut* Atalho : W.Form->findChildren<QShortcut*>())
                if (Atalho->key() == QKeySequence(Codigo))
                    return std::function<void()>([Atalho] { emit Atalho->activated(); });
            return std::function<void()>([] { QFAIL("no shortcut"); });
        };
        // F2 opens a new weighing, whose IdcPesagem is 0.
        NaJanelaPesagem(Tecla(Qt::Key_F2), [](TFormPesagem& J) { QCOMPARE(J.IdcPesagem, 0); });
        W.View()->setFocus();
        // F4 and Return on the list are two ways to open the same exit reading.
        const QList<std::function<void()>> Saidas = {Tecla(Qt::Key_F4),
                                                     [&] { QTest::keyClick(W.View(), Qt::Key_Return); }};
        for (const auto& Pressiona : Saidas)
            NaJanelaPesagem(
                [&] {
                    // Made current inside the opening function, just before the key, because the
                    // modal window opens on that key.
                    W.View()->setCurrentIndex(W.Lista()->index(1)); // weighing 2, open
                    Pressiona();
                },
                [](TFormPesagem& J) {
                    QCOMPARE(J.IdcPesagem, 2);
                    QCOMPARE(J.TipoLeitura, tpsleiFinal);
                });
        // Weighing 1 already has its exit reading, so Return opens no modal window.
        W.View()->setCurrentIndex(W.Lista()->index(0)); // a closed weighing: Enter opens nothing
        QTest::keyClick(W.View(), Qt::Key_Return);
        QVERIFY(!QApplication::activeModalWidget());
        // F5 previews the ticket of the current card, weighing 1.
        QCOMPARE(TituloDaPrevia(Tecla(Qt::Key_F5)), QStringLiteral("Visualizar - Ticket000000001"));
        QVERIFY(W.Record.Messages.isEmpty());
    }

    // At the window sizes of the stations' screens every weight of every card lies whole in the list's
    // sight, with no horizontal scroll bar; the columns share the width, so no text runs into another,
    // and the plate, the weights and the names are 10 points at least.
    void CardsFitTheWindow_data() {
        QTest::addColumn<QSize>("Tamanho");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1366x768") << QSize(1366, 768);
    }
    void CardsFitTheWindow() {
        QFETCH(QSize, Tamanho);
        Janela W;
        // Adds weighing 6, whose names are longer than a card has room for.
        ExecOnFile(W.Folder.DatabasePath(), QString::fromUtf8(NomesLongos));
        W.Form->resize(Tamanho);
        W.Form->ExibeDados(0);
        // Checks the window really took the size, since every later check depends on it.
        QCOMPARE(W.Form->size(), Tamanho);
        // Row 5 is weighing 6.
        W.Clica(5);
        QCoreApplication::processEvents();
        // Lays the items out again so the visual rectangles read below match the new size.
        W.View()->doItemsLayout();
        QVERIFY(!W.View()->horizontalScrollBar()->isVisible());
        const QRect Visivel = W.View()->viewport()->rect();
        QStringList Vistos;
        for (int Row = 0; Row < W.Lista()->rowCount(); ++Row) {
            const QRect Area = W.View()->visualRect(W.Lista()->index(Row));
            // All six cards lie wholly in the viewport.
            QVERIFY(Visivel.contains(Area));
            const TCardPesagem Card = W.Lista()->Card(Row);
            // Disposicao gives each text of the card with its rectangle, kind and font.
            const auto Textos = TFrameCardItemPesagem::Disposicao(Card, Area, W.View()->font());
            QStringList Pesos;
            for (int Indice = 0; Indice < Textos.size(); ++Indice) {
                const TFrameCardItemPesagem::TTexto& Texto = Textos[Indice];
                Vistos << Texto.Texto;
                if (Texto.Tipo == TFrameCardItemPesagem::TTexto::Peso) {
                    QVERIFY2(Visivel.contains(Texto.Rect), qPrintable(Texto.Texto));
                    Pesos << Texto.Texto;
                }
                if (Texto.Tipo == TFrameCardItemPesagem::TTexto::Peso ||
                    Texto.Tipo == TFrameCardItemPesagem::TTexto::Nome)
                    QVERIFY2(Texto.Fonte.pointSizeF() >= 10, qPrintable(Texto.Texto));
                // Checks each pair of texts once, so no two texts overlap.
                for (int Outro = Indice + 1; Outro < Textos.size(); ++Outro)
                    QVERIFY2(!Texto.Rect.intersects(Textos[Outro].Rect),
                             qPrintable(Texto.Texto + QStringLiteral(" / ") + Textos[Outro].Texto));
            }
            // Whole, never elided.
            QStringList Esperados{Card.LiquidoPeso, Card.LiquidoCorrigido, Card.SaidaPeso, Card.EntradaPeso};
            Esperados.removeAll(QString());
            QCOMPARE(Pesos, Esperados);
        }
        QVERIFY(Vistos.contains(QStringLiteral("BRA2E19 - PR")));
        // A typed entry shows its message in capitals before the weight.
        QVERIFY(Vistos.contains(QStringLiteral("PESO DIGITADO 45680 Kg")));
        // The long names end in "…" where the card has no room for them.
        const QString Cooperativa =
            QStringLiteral("COOPERATIVA AGROINDUSTRIAL DOS PRODUTORES RURAIS DO VALE DO ARAGUAIA LTDA");
        // At least one shown text ends in "…", and the part before it is the start of the long
        // name.
        QVERIFY(std::any_of(Vistos.begin(), Vistos.end(), [&](const QString& Texto) {
            return Texto.size() > 1 && Texto.endsWith(QChar(0x2026)) &&
                   Cooperativa.startsWith(Texto.chopped(1));
        }));
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
        QVERIFY(W.Form->grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/principal_%1x%2.png")
                                        .arg(Tamanho.width())
                                        .arg(Tamanho.height())));
    }

    // The current card is marked in the highlight colour, whether or not the list has the keyboard.
    void CurrentCardMarkedWithoutFocus() {
        Janela W;
        W.Clica(1);
        // The Active highlight colour is expected even while the list lacks focus.
        const QColor Realce = W.View()->palette().color(QPalette::Active, QPalette::Highlight);
        auto CorDaBorda = [&](int Row) {
            const QRect Area = W.View()->visualRect(W.Lista()->index(Row));
            // Samples the pixel 3 pixels in from the card's left edge, at its vertical middle.
            return W.View()->viewport()->grab().toImage().pixelColor(Area.left() + 3, Area.center().y());
        };
        // The check runs once with focus in the list and once with focus in the search bar.
        for (const bool Foco : {true, false}) {
            if (Foco)
                W.View()->setFocus();
            else
                W.Form->BarraBusca->EditBusca->setFocus();
            QCOMPARE(CorDaBorda(1), Realce);
            // A card that is not current must not take the colour.
            QVERIFY(CorDaBorda(0) != Realce);
        }
    }

    // Over an empty list, once its answer is known, what was looked for and found nothing.
    void SearchWithoutMatchSaysSo() {
        Janela W;
        TBarraBusca* Barra = W.Form->BarraBusca;
        QLabel* Aviso = W.Form->ModuloPesagem->TextAviso;
        // With rows listed, the notice stays hidden.
        QVERIFY(!Aviso->isVisible());
        Barra->EditDe->SetData(QDate(2026, 12, 1));
        Barra->EditAte->SetData(QDate(2026, 12, 14));
        Barra->EditBusca->setFocus();
        TypeText(Barra->EditBusca, QStringLiteral("QWE"));
        // Waits until the list is empty and no longer awaiting its answer, so the notice describes
        // a known result.
        QTRY_VERIFY(W.Lista()->rowCount() == 0 && !W.Lista()->Aguardando());
        QVERIFY(Aviso->isVisible());
        QCOMPARE(Aviso->text(),
                 QStringLiteral("Nenhuma pesagem encontrada para \"QWE\" de 01/12/2026 a 14/12/2026."));
        // The count shows "0 pesagens" over the empty list.
        QCOMPARE(Barra->TextTotal->text(), QStringLiteral("0 pesagens"));
        QTest::keyClick(Barra->EditBusca, Qt::Key_Escape);
        // Esc clears only the text; the period still keeps weighings 1 and 2, and the notice
        // hides.
        QTRY_COMPARE(W.Lista()->rowCount(), 2);
        QVERIFY(!Aviso->isVisible());
    }

    // What the empty list says, by what was asked and by what a new station still has to set.
    void EmptyListNotice_data() {
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<QDate>("De");
        QTest::addColumn<QDate>("Ate");
        QTest::addColumn<bool>("EmAberto");
        QTest::addColumn<bool>("EmpresaPadrao");
        QTest::addColumn<bool>("BalancaPadrao");
        QTest::addColumn<QString>("Aviso");
        const QString Primeira = QStringLiteral("Nenhuma pesagem ainda. F2 inicia uma pesagem.");
        const QDate De(2026, 12, 1), Ate(2026, 12, 14);
        // With no filter, the first-use sentence is followed by a hint for each setting still at
        // its default: company, scale, both or neither.
        QTest::newRow("new station")
            << QString() << QDate() << QDate() << false << true << true
            << Primeira +
                   QStringLiteral("\nConfira os dados da empresa em \"Dados da empresa\" e a balança em "
                                  "\"Configuração\".");
        QTest::newRow("company to set")
            << QString() << QDate() << QDate() << false << true << false
            << Primeira + QStringLiteral("\nConfira os dados da empresa em \"Dados da empresa\".");
        QTest::newRow("scale to set")
            << QString() << QDate() << QDate() << false << false << true
            << Primeira + QStringLiteral("\nConfira a balança em \"Configuração\".");
        QTest::newRow("all set") << QString() << QDate() << QDate() << false << false << false << Primeira;
        // With a filter, the notice names the text and the period, and the default-setting hints
        // are left out.
        QTest::newRow("text and period")
            << QStringLiteral("ABC") << De << Ate << false << true << true
            << QStringLiteral("Nenhuma pesagem encontrada para \"ABC\" de 01/12/2026 a 14/12/2026.");
        // With only one end of the period set, the notice uses "a partir de" or "até".
        QTest::newRow("from a day") << QString() << De << QDate() << false << false << false
                                    << QStringLiteral("Nenhuma pesagem encontrada a partir de 01/12/2026.");
        QTest::newRow("up to a day") << QString() << QDate() << Ate << false << false << false
                                     << QStringLiteral("Nenhuma pesagem encontrada até 14/12/2026.");
        // "Em aberto" adds "entre as em aberto" after the text.
        QTest::newRow("open ones") << QStringLiteral("ABC") << QDate() << QDate() << true << false << false
                                   << QStringLiteral(
                                          "Nenhuma pesagem encontrada para \"ABC\" entre as em aberto.");
    }
    void EmptyListNotice() {
        QFETCH(QString, Texto);
        QFETCH(QDate, De);
        QFETCH(QDate, Ate);
        QFETCH(bool, EmAberto);
        QFETCH(bool, EmpresaPadrao);
        QFETCH(bool, BalancaPadrao);
        QFETCH(QString, Aviso);
        // AvisoListaVazia is called directly, with no window: filter, company default, scale
        // default.
        QCOMPARE(AvisoListaVazia({Texto, De, Ate, EmAberto}, EmpresaPadrao, BalancaPadrao), Aviso);
    }

    void Screenshot() {
        Janela W;
        // Row 0 is made current before the picture, so it shows a marked card.
        W.Clica(0);
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
        QVERIFY(W.Form->grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/principal.png")));
        // "abc" matches weighing 1's plate, and the period then leaves that single row for the
        // second picture.
        TypeText(W.Form->BarraBusca->EditBusca, QStringLiteral("abc"));
        W.Form->BarraBusca->EditDe->SetData(QDate(2026, 12, 1));
        QTRY_COMPARE(W.Lista()->rowCount(), 1);
        QVERIFY(W.Form->grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/principal_busca.png")));
    }
};

VTM_TEST_MAIN(TestListaPesagem)
#include "tst_listapesagem.moc"
