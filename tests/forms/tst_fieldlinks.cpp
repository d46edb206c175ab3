// Links between real widgets and record-set fields, offscreen.
#include "FieldLinks.h"
#include "RecordSetFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

namespace {
struct Pessoas : RecordSetFixture {
    TestSet Pai{Db, QStringLiteral("PAI"), QStringLiteral("IDC_PAI"), pfInUpdate | pfInWhere | pfInKey};
    Pessoas() {
        Db.ExecSQL(QStringLiteral("INSERT INTO PAI (NOME, PESO) VALUES ('ANA', 1), ('BRUNO', 0), ('CARLA', 12.5)"));
        Pai.Cds.FilterCaseInsensitive = true;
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
        new LinkControlToField(&Fx.Pai.Cds, QStringLiteral("NOME"), Edit);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        QCOMPARE(Edit->text(), QStringLiteral("ANA"));

        // Moving the row and changing the field by code both show.
        Fx.Pai.Cds.Next();
        QCOMPARE(Edit->text(), QStringLiteral("BRUNO"));
        Fx.Pai.Cds.Edit();
        Fx.Pai.F("NOME").SetAsString(QStringLiteral("BRUNA"));
        QCOMPARE(Edit->text(), QStringLiteral("BRUNA"));
        Fx.Pai.Cds.Post();

        // Typing reaches the field only when committed with Enter.
        Edit->setFocus();
        Edit->selectAll();
        QTest::keyClicks(Edit, QStringLiteral("BIA"));
        QCOMPARE(Fx.Pai.F("NOME").AsString(), QStringLiteral("BRUNA"));
        QTest::keyClick(Edit, Qt::Key_Return);
        QCOMPARE(Fx.Pai.Cds.State(), DataSetState::Edit);
        QCOMPARE(Fx.Pai.F("NOME").AsString(), QStringLiteral("BIA"));

        // ... or when the edit loses the focus.
        Edit->setFocus();
        QTest::keyClicks(Edit, QStringLiteral("NCA"));
        Other->setFocus();
        QCOMPARE(Fx.Pai.F("NOME").AsString(), QStringLiteral("BIANCA"));
    }

    void TrackingEditCommitsEachKey() {
        Pessoas Fx;
        QLineEdit Edit;
        new LinkControlToField(&Fx.Pai.Cds, QStringLiteral("PESO"), &Edit, true);
        QCOMPARE(Edit.text(), QStringLiteral("1"));
        Edit.selectAll();
        QTest::keyClicks(&Edit, QStringLiteral("30"));
        QCOMPARE(Fx.Pai.F("PESO").AsFloat(), 30.0);
        // A text that is no number is refused with a message, and the field keeps its value.
        Recorder Record;
        QTest::keyClicks(&Edit, QStringLiteral("x"));
        QCOMPARE(Record.Messages, QStringList{QStringLiteral("'30x' não é um valor numérico válido")});
        QCOMPARE(Fx.Pai.F("PESO").AsFloat(), 30.0);
        QCOMPARE(Edit.text(), QStringLiteral("30"));
    }

    void PropertiesFollowOneWay() {
        Pessoas Fx;
        QLabel Caption;
        QComboBox Combo;
        Combo.addItems({QStringLiteral("0 - Inicial"), QStringLiteral("1 - Final")});
        new LinkPropertyToField(&Fx.Pai.Cds, QStringLiteral("NOME"), &Caption, "text", QStringLiteral("Motorista: %s"));
        new LinkPropertyToField(&Fx.Pai.Cds, QStringLiteral("PESO"), &Combo, "currentIndex");
        QCOMPARE(Caption.text(), QStringLiteral("Motorista: ANA"));
        QCOMPARE(Combo.currentIndex(), 1);
        Fx.Pai.Cds.Next();
        QCOMPARE(Combo.currentIndex(), 0);
        Fx.Pai.Cds.Edit();
        Fx.Pai.F("PESO").Clear();
        QCOMPARE(Combo.currentIndex(), -1);
        Fx.Pai.F("NOME").SetAsString(QStringLiteral("D'ÁVILA"));
        QCOMPARE(Caption.text(), QStringLiteral("Motorista: D'ÁVILA"));
    }

    void ListAndCurrentRowMoveTogether() {
        Pessoas Fx;
        QListView List;
        LinkListControlToField Link(&List);
        Link.SetSource(&Fx.Pai.Cds, QStringLiteral("NOME"));
        Link.SetActive(true);
        List.show();
        QVERIFY(QTest::qWaitForWindowExposed(&List));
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
        QTest::mouseClick(List.viewport(), Qt::LeftButton, {}, Third.center());
        QCOMPARE(Fx.Pai.F("NOME").AsString(), QStringLiteral("CARLA"));
        Fx.Pai.Cds.First();
        QCOMPARE(List.currentIndex().row(), 0);

        // The list refills with the filter and keeps showing the current row.
        Fx.Pai.Cds.SetFilter(QStringLiteral("NOME LIKE '%r%'"));
        Fx.Pai.Cds.SetFiltered(true);
        QCOMPARE(Names(), QStringLiteral("BRUNO,CARLA"));
        QCOMPARE(List.currentIndex().row(), Fx.Pai.Cds.RecNo());

        // Pointed at another set while inactive, then active again.
        TestSet Filho(Fx.Db, QStringLiteral("FILHO"), QStringLiteral("IDC_FILHO"), pfInWhere | pfInKey);
        Fx.Db.ExecSQL(QStringLiteral("INSERT INTO FILHO (IDC_PAI, NOME) VALUES (1, 'ZECA')"));
        Filho.Load(QStringLiteral("SELECT * FROM FILHO"));
        Link.SetActive(false);
        Link.SetSource(&Filho.Cds, QStringLiteral("NOME"));
        Link.SetActive(true);
        QCOMPARE(Names(), QStringLiteral("ZECA"));
    }
};

VTM_TEST_MAIN(TestFieldLinks)
#include "tst_fieldlinks.moc"
