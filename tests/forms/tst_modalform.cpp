// Modal windows: the result ends the modal loop unless the close query refuses.
#include "ModalForm.h"
#include "TestSupport.h"

#include <QTimer>

namespace {
// Janela is a ModalForm that counts its shows and close queries, refuses the first close query
// when Recusa is set, and turns F5 into mrClose. Each test queues its steps on a zero-delay timer
// that fires inside ShowModal's loop, so they run while the form is modal. ShowModal then returns
// only the result that a close query accepted.
class Janela : public ModalForm {
public:
    bool Recusa = false;
    int Shows = 0;
    int Queries = 0;

protected:
    void FormShow() override { ++Shows; }
    void FormCloseQuery(bool& CanClose) override {
        ++Queries;
        CanClose = !Recusa;
        // Clearing the flag makes the refusal happen once, so the second query in each test lets
        // the form close.
        Recusa = false; // refuses once
    }
    void FormKeyDown(QKeyEvent* Event) override {
        if (Event->key() == Qt::Key_F5)
            SetModalResult(mrClose);
        else
            Event->ignore();
    }
};
} // namespace

class TestModalForm : public QObject {
    Q_OBJECT
private slots:
    void ResultEndsLoopAfterCloseQuery() {
        Janela Form;
        Form.Recusa = true;
        QTimer::singleShot(0, &Form, [&] {
            QTest::keyClick(&Form, Qt::Key_Escape); // nothing handles Esc here
            Form.SetModalResult(ModalForm::mrOk);   // refused once: stays open, result cleared
            QCOMPARE(Form.ModalResult(), ModalForm::mrNone);
            QVERIFY(Form.isVisible());
            QTest::keyClick(&Form, Qt::Key_F5);
        });
        QCOMPARE(Form.ShowModal(), ModalForm::mrClose);
        QCOMPARE(Form.Shows, 1);
        // There are two queries: the one that refused mrOk and the one that accepted F5's mrClose.
        QCOMPARE(Form.Queries, 2);
    }

    void CloseBoxAsksToo() {
        Janela Form;
        Form.Recusa = true;
        QTimer::singleShot(0, &Form, [&] {
            Form.close();
            QVERIFY(Form.isVisible());
            Form.close();
        });
        // Closed without any result set, the form ends with mrCancel, after the refused first
        // close and the accepted second one.
        QCOMPARE(Form.ShowModal(), ModalForm::mrCancel);
        QCOMPARE(Form.Queries, 2);
    }
};

QTEST_MAIN(TestModalForm)
#include "tst_modalform.moc"
