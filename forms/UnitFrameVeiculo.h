#pragma once

#include "FramePainel.h"

// The vehicle: plate and state. Enter or Tab moves on to the next field.
class TFrameVeiculo : public TFrameEntrada {
    Q_OBJECT
public:
    TFrameVeiculo(QWidget* Parent, CachedRecordSet& DataSet);

    QLineEdit* EditPlaca;
    QLineEdit* EditPlacaUF;

private:
    TFrameVeiculo(QWidget* Parent, CachedRecordSet& DataSet, QLineEdit* Placa, QLineEdit* PlacaUF);
};
