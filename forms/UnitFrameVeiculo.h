#pragma once

#include "FramePainel.h"

// The vehicle: plate and state. Enter or Tab moves on to the next field.
class TFrameVeiculo : public TFrameEntrada {
    Q_OBJECT
public:
    explicit TFrameVeiculo(QWidget* Parent);

    QLineEdit* EditPlaca;
    QLineEdit* EditPlacaUF;

private:
    explicit TFrameVeiculo(QWidget* Parent, QLineEdit* Placa, QLineEdit* PlacaUF);
};
