/*
 * Runs the dialog modally with a result code. Setting a non-zero result, the close box and close()
 * (which reject() calls) all reach TryClose, which asks FormCloseQuery before calling done().
 * FormShow, FormCloseQuery (from closeEvent) and FormKeyDown run inside ExecutaProtegido, and a
 * failed FormShow closes the window afterwards through a queued done().
 */
#include "ModalForm.h"

#include "EnterPressionaBotao.h"
#include "Protegido.h"

#include <QCloseEvent>
#include <QKeyEvent>

ModalForm::ModalForm(QWidget* Parent) : QDialog(Parent) { EnterPressionaBotoes(); }

int ModalForm::ShowModal() {
    // Cleared first, so a window shut by the close box alone returns mrCancel and not a result
    // left from an earlier showing.
    FModalResult = mrNone;
    exec();
    return FModalResult;
}

bool ModalForm::TryClose(int Result) {
    bool CanClose = true;
    FormCloseQuery(CanClose);
    if (!CanClose) {
        FModalResult = mrNone;
        return false;
    }
    FModalResult = Result;
    done(Result);
    return true;
}

void ModalForm::SetModalResult(int Value) {
    FModalResult = Value;
    if (Value != mrNone && isVisible()) TryClose(Value);
}

void ModalForm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // Only a show the program asks for runs FormShow; a show the window system sends does not.
    if (Event->spontaneous()) return;
    FFalhouAoMostrar = false;
    ExecutaProtegido([this] {
        try {
            FormShow();
        } catch (...) {
            // A window that could not be made ready is not left open half-filled.
            FFalhouAoMostrar = true;
            // Queued so that done() runs after showEvent has returned.
            QMetaObject::invokeMethod(
                this, [this] { done(mrNone); }, Qt::QueuedConnection);
            throw;
        }
    });
}

void ModalForm::closeEvent(QCloseEvent* Event) {
    // Stays ignored unless TryClose agrees, so a refusing FormCloseQuery keeps the window open.
    Event->ignore();
    ExecutaProtegido([&] {
        if (TryClose(FModalResult != mrNone ? FModalResult : mrCancel)) Event->accept();
    });
}

void ModalForm::keyPressEvent(QKeyEvent* Event) {
    // Accepted beforehand so that only the ignore() of the default FormKeyDown passes the key on
    // to QWidget.
    Event->accept();
    ExecutaProtegido([&] { FormKeyDown(Event); });
    if (!Event->isAccepted()) QWidget::keyPressEvent(Event);
}

void ModalForm::reject() { close(); }
