#pragma once

#include <QDialog>

#include <QKeyEvent>

// A window shown modally until its ModalResult is set. Setting a non-zero result, the close box
// and close() all ask FormCloseQuery first; a refusal keeps the window open and clears the result.
class ModalForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int mrClose = 8;

    explicit ModalForm(QWidget* Parent = nullptr);

    int ShowModal();
    // The last showing failed to make the window ready (the error was reported, the window closed).
    bool FalhouAoMostrar() const { return FFalhouAoMostrar; }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value);

protected:
    virtual void FormShow() {}
    virtual void FormCloseQuery(bool& CanClose) { CanClose = true; }
    // Keys the focused control left unhandled; the default does nothing, Esc included.
    virtual void FormKeyDown(QKeyEvent* Event) { Event->ignore(); }

    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void reject() override;

private:
    bool TryClose(int Result);

    int FModalResult = mrNone;
    bool FFalhouAoMostrar = false;
};
