#pragma once

#include "FramePainel.h"

class CachedRecordSet;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TDataBalanca;

// The reading: shows the reading record the scale writes into, and drives the scale ("+" on,
// "-" off, "=" one reading, "Monitorar" for what the indicator sends by itself).
class TFrameLeitura : public TFramePainel {
    Q_OBJECT
public:
    // Shows Registro, the reading record the scale module ModuloBalanca writes into.
    TFrameLeitura(QWidget* Parent, CachedRecordSet& Registro, TDataBalanca& ModuloBalanca);

    QLineEdit* EditPeso;
    QLineEdit* EditDataHora;
    QComboBox* CboxTipo;
    QLineEdit* EditTipo;
    QLabel* TextBalMensagem;
    QLabel* TextBalResposta;
    QPushButton* BtnAtivar;
    QPushButton* BtnDesativar;
    QPushButton* BtnLerPeso;
    QCheckBox* CheckBalMonitorar;

private:
    void BtnAtivarClick();
    void BtnDesativarClick();
    void BtnLerPesoClick();
    void CheckBalMonitorarChange(bool Marcado);

    TDataBalanca& FDataBalanca;
};
