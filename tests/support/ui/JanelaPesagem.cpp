/*
 * Drives the modal weighing window from a test. Opening the window blocks in its own event loop
 * until it closes, so a zero-delay timer is queued before Abre. The timer runs Work once
 * FormPesagem exists and is active. GravaPesoDigitado follows the same pattern for the
 * typed-weight dialog through NaJanela.
 */
#include "JanelaPesagem.h"

#include "DialogoPesoDigitado.h"
#include "TestSupportUi.h"
#include "UnitPesagem.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

void NaJanelaPesagem(QPushButton* Button, const std::function<void(TFormPesagem&)>& Work) {
    NaJanelaPesagem([Button] { QTest::mouseClick(Button, Qt::LeftButton); }, Work);
}

void NaJanelaPesagem(const std::function<void()>& Abre, const std::function<void(TFormPesagem&)>& Work) {
    QTimer::singleShot(0, [Work] {
        QVERIFY(FormPesagem);
        TFormPesagem& Janela = *FormPesagem;
        QVERIFY(QTest::qWaitForWindowActive(&Janela));
        Work(Janela);
        // Closing here is what lets Abre return when Work leaves the window open.
        if (FormPesagem && FormPesagem->isVisible()) FormPesagem->done(ModalForm::mrClose);
    });
    Abre();
    // Abre returns only after the modal window has closed, and by then FormPesagem is expected to
    // be null.
    QVERIFY(!FormPesagem);
}

void GravaPesoDigitado(TFormPesagem& Janela, const QString& Motivo) {
    NaJanela<TDialogoPesoDigitado>([&Janela] { QTest::mouseClick(Janela.BtnGravar, Qt::LeftButton); },
                                   [&Motivo](TDialogoPesoDigitado& Dialogo) {
                                       TypeText(Dialogo.EditMotivo, Motivo);
                                       QTest::keyClick(Dialogo.EditMotivo, Qt::Key_Return);
                                   });
}
