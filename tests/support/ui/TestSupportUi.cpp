/*
 * Implements the typing and modal-window helpers for window tests. NaJanelaModal polls while Abre
 * sits in the dialog's event loop: every 10 ms, up to 500 times, which is five seconds. When an
 * active modal dialog of class Tipo turns up, it activates the dialog, runs Work and closes the
 * dialog if still shown. The caller then checks that the dialog was found.
 */
#include "TestSupportUi.h"

#include "ModalForm.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTest>
#include <QTimer>

void TypeText(QWidget* Widget, const QString& Text) {
    for (const QChar Character : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key(Character.toUpper().unicode()), QString(Character),
                            Qt::NoModifier);
}

void NaJanelaModal(const QMetaObject& Tipo, const std::function<void()>& Abre,
                   const std::function<void(QWidget&)>& Work) {
    bool Abriu = false;
    int Tentativas = 500;
    QTimer Procura;
    Procura.setInterval(10);
    QObject::connect(&Procura, &QTimer::timeout, [&] {
        auto* Janela = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!Janela || !Tipo.cast(Janela)) {
            // After 500 misses the search stops and Abriu stays false, so the check after Abre
            // fails with the class name.
            if (--Tentativas == 0) Procura.stop();
            return;
        }
        Procura.stop();
        Abriu = true;
        // The offscreen platform activates a window only when asked to, and keys typed before would
        // go to the window under it.
        Janela->activateWindow();
        // qWaitFor gives up after its default of five seconds. Work is then skipped, but the
        // dialog is still closed before the failure is reported.
        const bool Ativa = QTest::qWaitFor([Janela] { return QApplication::activeWindow() == Janela; });
        if (Ativa) Work(*Janela);
        if (Janela->isVisible()) Janela->done(ModalForm::mrClose);
        QVERIFY2(Ativa, "the window never became active");
    });
    Procura.start();
    Abre();
    QVERIFY2(Abriu, Tipo.className());
}
