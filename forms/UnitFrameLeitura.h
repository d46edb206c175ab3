#pragma once

#include "FramePainel.h"

#include <QTimer>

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
    QLabel* TextEstavel; // "ESTÁVEL" or "INSTÁVEL", the last reading as the stability rule takes it
    QLabel* TextIdade;   // how long ago the last reading came: "há 2 s"
    QLabel* TextLigacao; // the link: "Balança ligada", "Sem resposta há 4 s"…
    QPushButton* BtnAtivar;
    QPushButton* BtnDesativar;
    QPushButton* BtnLerPeso;
    QCheckBox* CheckBalMonitorar;

private:
    void BtnAtivarClick();
    void BtnDesativarClick();
    void BtnLerPesoClick();
    void CheckBalMonitorarChange(bool Marcado);
    void MostraLeitura();

    TDataBalanca& FDataBalanca;
    QTimer FIdade;             // the age and the silence shown grow between readings
    bool FLerPermitido = true; // "=" while no request is under way
};
