/*
 * Gives QDialog a modal result: ShowModal clears it, runs the dialog and returns whatever was set.
 * Every close passes through TryClose, where FormCloseQuery can refuse it and leave the result at
 * mrNone. This covers SetModalResult, the window's close button, and Esc through reject.
 */
#include "ModalForm.h"

#include <QCloseEvent>
#include <QKeyEvent>

ModalForm::ModalForm(QWidget* Parent) : QDialog(Parent) {}

int ModalForm::ShowModal() {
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
    if (!Event->spontaneous()) FormShow();
}

void ModalForm::closeEvent(QCloseEvent* Event) {
    // A close with no result set counts as mrCancel.
    if (TryClose(FModalResult != mrNone ? FModalResult : mrCancel))
        Event->accept();
    else
        Event->ignore();
}

void ModalForm::keyPressEvent(QKeyEvent* Event) {
    Event->accept();
    FormKeyDown(Event);
    if (!Event->isAccepted()) QWidget::keyPressEvent(Event);
}

void ModalForm::reject() { close(); }
