#pragma once

#include "FramePainel.h"

class QLabel;

// The driver: name, CPF and RG of the driver snapshot.
class TFrameMotorista : public TFrameEntrada {
    Q_OBJECT
public:
    TFrameMotorista(QWidget* Parent, CachedRecordSet& DataSet);

    QLineEdit* EditNome;
    QLineEdit* EditCPF;
    QLineEdit* EditRG;
    QLabel* CaptMotorista;

private:
    TFrameMotorista(QWidget* Parent, CachedRecordSet& DataSet, QLineEdit* Nome, QLineEdit* CPF,
                    QLineEdit* RG);
};
