#pragma once

#include "FramePainel.h"

class QLabel;

// The driver: name, CPF and RG of the driver snapshot.
class TFrameMotorista : public TFrameEntrada {
    Q_OBJECT
public:
    explicit TFrameMotorista(QWidget* Parent);

    QLineEdit* EditNome;
    QLineEdit* EditCPF;
    QLineEdit* EditRG;
    QLabel* CaptMotorista;

private:
    TFrameMotorista(QWidget* Parent, QLineEdit* Nome, QLineEdit* CPF, QLineEdit* RG);
};
