// Links between real widgets and record-set fields, offscreen.
#include "FieldLinks.h"
#include "FramePainel.h"
#include "RecordSetFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

namespace {
// Exercises the links between widgets and record-set fields on a fixture table loaded in name
// order with three rows whose PESO values are 1, 0 and 12.5. Pessoas builds that set. Each test
// wires widgets through LinkControlToField, LinkPropertyToField or LinkListControlToField, then
// moves rows, changes fields by code or types into the widgets. The checks show that a line edit
// mirrors the current field and writes back on Enter or focus loss, or on every key in tracking
// mode. They also show that property links follow the field one way only, and that a list view and
// the current row move together through a filter and a change of source.
struct Pessoas : RecordSetFixture {
    // Members are initialised before the constructor body runs, so Pai exists, built on the base's
    // Db, by the time the constructor inserts rows and loads it.
    TestSet Pai{Db, QStringLiteral("PAI"), QStringLiteral("IDC_PAI"), pfInUpdate | pfInWhere | pfInKey};
    Pessoas() {
        Db.ExecSQL(
            QStringLiteral("INSERT INTO PAI (NOME, PESO) VALUES ('ANA', 1), ('BRUNO', 0), ('CARLA', 12.5)"));
        // This is set before Load, and the list test depends on it: the filter '%r%' keeps the two
        // upper-case names holding an R only because case is ignored.
        Pai.Cds.FilterCaseInsensitive = true;
        // ORDER BY NOME makes the first row current, and the tests compare against it right after
        // linking.
        Pai.Load(QStringLiteral("SELECT * FROM PAI ORDER BY NOME; "));
    }
};
} // namespace

class TestFieldLinks : public QObject {
    Q_OBJECT
private slots:
    void EditFollowsFieldAndCommitsAtEnter() {
        Pessoas Fx;
        QWidget Window;
        auto* Edit = new QLineEdit(&Window);
        auto* Other = new QLineEdit(&Window);
        // The link shows the current row's NOME as soon as it is built, before the window is even
        // shown.
        new LinkControlToField(&Fx.Pai.Cds, QStringLiteral("NOME"), Edit);
        Window.show();
        // The focus checks later in this test need an exposed window; on a hidden window setFocus
        // would not move the focus, and the focus-loss commit could not be seen.
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        QCOMPARE(Edit->text(), QStringLiteral("ANA"));

        // Moving the row and changing the field by code both show.
        Fx.Pai.Cds.Next();
        QCOMPARE(Edit->text(), QStringLiteral("BRUNO"));
        // Edit then Post brings the set back to Browse, so the typed commit below has to start the
        // edit itself, which the state check after Enter confirms.
        Fx.Pai.Cds.Edit();
        Fx.Pai.F("NOME").SetAsString(QStringLiteral("BRUNA"));
        QCOMPARE(Edit->text(), QStringLiteral("BRUNA"));
        Fx.Pai.Cds.Post();

        // Typing reaches the field only when committed with Enter.
        Edit->setFocus();
        // With the whole text selected, the typed "BIA" replaces the field text instead of being
        // inserted into it.
        Edit->selectAll();
        QTest::keyClicks(Edit, QStringLiteral("BIA"));
        // Keys alone leave the field as it was; only the commit writes it.
        QCOMPARE(Fx.Pai.F("NOME").AsString(), QStringLiteral("BRUNA"));
        QTest::keyClick(Edit, Qt::Key_Return);
        // The commit moved the set from Browse into Edit.
        QCOMPARE(Fx.Pai.Cds.State(), DataSetState::Edit);
        QCOMPARE(Fx.Pai.F("NOME").AsString(), QStringLiteral("BIA"));

        // ... or when the edit loses the focus.
        Edit->setFocus();
        // The focus is already on the edit and the cursor sits after "BIA", so "NCA" is appended:
        // "BIA" + "NCA" gives "BIANCA".
        QTest::keyClicks(Edit, QStringLiteral("NCA"));
        // Moving the focus to the other edit is the commit here.
        Other->setFocus();
        QCOMPARE(Fx.Pai.F("NOME").AsString(), QStringLiteral("BIANCA"));
    }

    void FirstValueTypedIntoAnEmptySetIsKept() {
        RecordSetFixture Fx;
        TestSet Pai(Fx.Db, QStringLiteral("PAI"), QStringLiteral("IDC_PAI"),
                    pfInUpdate | pfInWhere | pfInKey);
        // The query filters on key 0, so the set opens with no current record, and the first
        // commit must create one.
        Pai.Load(QStringLiteral("SELECT * FROM PAI WHERE IDC_PAI = 0;"));
        QWidget Window;
        auto* Nome = new QLineEdit(&Window);
        auto* Peso = new QLineEdit(&Window);
        new LinkControlToField(&Pai.Cds, QStringLiteral("NOME"), Nome);
        new LinkControlToField(&Pai.Cds, QStringLiteral("PESO"), Peso);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        // The commit starts the record, whose empty fields the links show before the text is written.
        Nome->setFocus();
        QTest::keyClicks(Nome, QStringLiteral("ANA"));
        // Leaving Nome is the first commit; the set must be in Insert afterwards, and the edit
        // must still hold what was typed even though the links refreshed from the new, empty
        // record.
        Peso->setFocus();
        QCOMPARE(Pai.Cds.State(), DataSetState::Insert);
        QCOMPARE(Pai.F("NOME").AsString(), QStringLiteral("ANA"));
        QCOMPARE(Nome->text(), QStringLiteral("ANA"));
    }

    // An upper-case edit shows the field as stored; only what the operator types or pastes becomes
    // capitals, where it is typed, and only then is the field written.
    void UpperCaseEditChangesOnlyWhatIsTyped_data() {
        // The columns read as follows: where typing starts, what is typed, whether it arrives by
        // paste, the text expected in the edit and field, and the cursor position after it.
        QTest::addColumn<int>("Cursor"); // where the typing starts; -1: the edit is only passed through
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<bool>("Pasted");
        QTest::addColumn<QString>("Expected");
        QTest::addColumn<int>("CursorAfter");
        // No typing at all, so the lower-case stored text is written back unchanged and the set
        // stays in Browse.
        QTest::newRow("passed through") << -1 << QString() << false << QStringLiteral("joão") << 0;
        QTest::newRow("typed at the end")
            << 4 << QStringLiteral("x") << false << QStringLiteral("joãoX") << 5;
        QTest::newRow("typed at the start")
            << 0 << QStringLiteral("sr. ") << false << QStringLiteral("SR. joão") << 4;
        // The pasted text has 13 characters, accented letters included, all turned to capitals;
        // the cursor goes from 4 to 4 + 13 = 17.
        QTest::newRow("pasted") << 4 << QStringLiteral(" da conceição") << true
                                << QStringLiteral("joão DA CONCEIÇÃO") << 17;
    }
    void UpperCaseEditChangesOnlyWhatIsTyped() {
        QFETCH(int, Cursor);
        QFETCH(QString, Typed);
        QFETCH(bool, Pasted);
        QFETCH(QString, Expected);
        QFETCH(int, CursorAfter);
        Pessoas Fx;
        // The row is given a lower-case name, to show that the upper-case edit displays stored
        // text without changing it.
        Fx.Db.ExecSQL(QStringLiteral("UPDATE PAI SET NOME = 'joão' WHERE NOME = 'ANA'"));
        // Reloading by key makes the updated row current, as the first check on the edit confirms.
        Fx.Pai.Load(QStringLiteral("SELECT * FROM PAI ORDER BY IDC_PAI; "));
        QWidget Window;
        // The edit under test comes from TFramePainel::Edicao with true as its second argument; it
        // is parented to Window like the other edit.
        QLineEdit* Edit = TFramePainel::Edicao(QStringLiteral("Nome"), true, &Window);
        auto* Other = new QLineEdit(&Window);
        new LinkControlToField(&Fx.Pai.Cds, QStringLiteral("NOME"), Edit);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        QCOMPARE(Edit->text(), QStringLiteral("joão"));
        Edit->setFocus();
        if (Cursor >= 0) {
            Edit->setCursorPosition(Cursor);
            if (Pasted) {
                // The text goes through the clipboard so Ctrl+V inserts it at the cursor, as an
                // operator's paste would.
                QGuiApplication::clipboard()->setText(Typed);
                QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(Edit, Typed);
            }
            QCOMPARE(Edit->text(), Expected);
            QCOMPARE(Edit->cursorPosition(), CursorAfter);
        }
        // Focus loss is the commit in every row, including the one where nothing was typed.
        Other->setFocus();
        QCOMPARE(Fx.Pai.F("NOME").AsString(), Expected);
        // A pass-through commit writes nothing, so the set stays in Browse; any typing leaves it
        // in Edit.
        QCOMPARE(Fx.Pai.Cds.State(), Cursor < 0 ? DataSetState::Browse : DataSetState::Edit);
    }

    void TrackingEditCommitsEachKey() {
        Pessoas Fx;
        QLineEdit Edit;
        // The fourth argument true makes the link commit on every key; no window is shown because
        // no focus change is needed.
        new LinkControlToField(&Fx.Pai.Cds, QStringLiteral("PESO"), &Edit, true);
        // The first row's PESO is 1, shown as "1".
        QCOMPARE(Edit.text(), QStringLiteral("1"));
        Edit.selectAll();
        // "3" replaces the selected "1" and is committed, then "0" makes 30, committed again.
        QTest::keyClicks(&Edit, QStringLiteral("30"));
        QCOMPARE(Fx.Pai.F("PESO").AsFloat(), 30.0);
        // A text that is no number is refused with a message, and the field keeps its value.
        Recorder Record;
        QTest::keyClicks(&Edit, QStringLiteral("x"));
        QCOMPARE(Record.Messages, QStringList{QStringLiteral("'30x' não é um valor numérico válido")});
        QCOMPARE(Fx.Pai.F("PESO").AsFloat(), 30.0);
        // The edit goes back to "30", so text and field agree again after the refusal.
        QCOMPARE(Edit.text(), QStringLiteral("30"));
    }

    void PropertiesFollowOneWay() {
        Pessoas Fx;
        QLabel Caption;
        QComboBox Combo;
        Combo.addItems({QStringLiteral("0 - Inicial"), QStringLiteral("1 - Final")});
        // The format's %s receives the field text, so the caption reads "Motorista: " followed by
        // the current name.
        new LinkPropertyToField(&Fx.Pai.Cds, QStringLiteral("NOME"), &Caption, "text",
                                QStringLiteral("Motorista: %s"));
        // PESO is used as the item index: the first row's 1 selects item 1, the second row's 0
        // selects item 0, and a cleared field gives -1, no item.
        new LinkPropertyToField(&Fx.Pai.Cds, QStringLiteral("PESO"), &Combo, "currentIndex");
        QCOMPARE(Caption.text(), QStringLiteral("Motorista: ANA"));
        QCOMPARE(Combo.currentIndex(), 1);
        Fx.Pai.Cds.Next();
        QCOMPARE(Combo.currentIndex(), 0);
        Fx.Pai.Cds.Edit();
        Fx.Pai.F("PESO").Clear();
        QCOMPARE(Combo.currentIndex(), -1);
        // A name with a quote and an accented letter reaches the caption verbatim through the
        // format.
        Fx.Pai.F("NOME").SetAsString(QStringLiteral("D'ÁVILA"));
        QCOMPARE(Caption.text(), QStringLiteral("Motorista: D'ÁVILA"));
    }

    void ListAndCurrentRowMoveTogether() {
        Pessoas Fx;
        QListView List;
        // The link lives on the stack and knows only the view at first; SetSource and then
        // SetActive(true) fill the view.
        LinkListControlToField Link(&List);
        Link.SetSource(&Fx.Pai.Cds, QStringLiteral("NOME"));
        Link.SetActive(true);
        List.show();
        QVERIFY(QTest::qWaitForWindowExposed(&List));
        // Names reads the column the view displays, row by row, joined with commas, so each
        // comparison sees the list's contents and order.
        auto Names = [&] {
            QStringList Shown;
            for (int Row = 0; Row < List.model()->rowCount(); ++Row)
                Shown << List.model()->index(Row, List.modelColumn()).data().toString();
            return Shown.join(QLatin1Char(','));
        };
        QCOMPARE(Names(), QStringLiteral("ANA,BRUNO,CARLA"));
        QCOMPARE(List.currentIndex().row(), 0);

        // A click on the list moves the current row; moving the row moves the selection.
        const QRect Third = List.visualRect(List.model()->index(2, List.modelColumn()));
        // Clicking the third row makes its record current in the set.
        QTest::mouseClick(List.viewport(), Qt::LeftButton, {}, Third.center());
        QCOMPARE(Fx.Pai.F("NOME").AsString(), QStringLiteral("CARLA"));
        Fx.Pai.Cds.First();
        QCOMPARE(List.currentIndex().row(), 0);

        // The list refills with the filter and keeps showing the current row.
        Fx.Pai.Cds.SetFilter(QStringLiteral("NOME LIKE '%r%'"));
        Fx.Pai.Cds.SetFiltered(true);
        QCOMPARE(Names(), QStringLiteral("BRUNO,CARLA"));
        // After the refill from three rows to two, the view's current row must equal RecNo as is.
        QCOMPARE(List.currentIndex().row(), Fx.Pai.Cds.RecNo());

        // Pointed at another set while inactive, then active again.
        TestSet Filho(Fx.Db, QStringLiteral("FILHO"), QStringLiteral("IDC_FILHO"), pfInWhere | pfInKey);
        // The row is written after the set object exists but before its Load, so Load sees it.
        Fx.Db.ExecSQL(QStringLiteral("INSERT INTO FILHO (IDC_PAI, NOME) VALUES (1, 'ZECA')"));
        Filho.Load(QStringLiteral("SELECT * FROM FILHO"));
        // The source is changed only while the link is inactive, in the order the comment above
        // gives.
        Link.SetActive(false);
        Link.SetSource(&Filho.Cds, QStringLiteral("NOME"));
        Link.SetActive(true);
        // After reactivation the list shows only the new set's single row.
        QCOMPARE(Names(), QStringLiteral("ZECA"));
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test; the moc include
// provides the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TestFieldLinks)
#include "tst_fieldlinks.moc"
