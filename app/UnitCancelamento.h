#pragma once

#include "ModalForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Asks why a weighing is voided, in one window: its number, what voiding means, the reason (several
// lines; Tab leaves it), and "Cancelar pesagem", enabled once the reason is long enough, or
// "Voltar" (Esc too). Voids nothing itself: the caller reads Motivo once it returned mrOk.
class TFormCancelamento : public ModalForm {
    Q_OBJECT
public:
    // Numero as the card shows it ("Nº 000000042").
    explicit TFormCancelamento(const QString& Numero, QWidget* Parent = nullptr);

    // The reason typed, spaces at its ends left out.
    QString Motivo() const;

    QPlainTextEdit* EditMotivo;
    QLabel* TextContagem;
    QPushButton* BtnCancelarPesagem;
    QPushButton* BtnVoltar;

protected:
    void FormKeyDown(QKeyEvent* Event) override;

private:
    void MotivoMudou();
};
