#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The confirmation a weight typed by hand needs before it is saved: the weight asked about, and the
// reason it was typed, kept with the reading. "Gravar" stays disabled until the reason holds at least
// MinimoMotivo characters; Enter then confirms, and Esc goes back to the weighing unsaved.
class TDialogoPesoDigitado : public QDialog {
    Q_OBJECT
public:
    static constexpr int MinimoMotivo = 10;

    TDialogoPesoDigitado(double Peso, QWidget* Parent = nullptr);

    // The reason as typed, without surrounding spaces.
    QString Motivo() const;

    QLabel* TextPergunta;
    QLineEdit* EditMotivo;
    QLabel* TextSituacao; // what is still missing, or the keys that go on
    QPushButton* BtnGravar;
    QPushButton* BtnVoltar;

private:
    void MotivoAlterado();
};
