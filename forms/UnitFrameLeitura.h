#pragma once

#include "FramePainel.h"

#include <QTimer>

#include <functional>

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

    // "Gravar" while "=" still reads: Gravar runs once, when the reading has ended, and the message
    // says the save waits meanwhile. False when no reading is under way; nothing waits then.
    bool GravaAoTerminar(std::function<void()> Gravar);

protected:
    // The window closed: a save still waiting is dropped.
    void hideEvent(QHideEvent* Event) override;

private:
    void BtnAtivarClick();
    void BtnDesativarClick();
    void BtnLerPesoClick();
    void CheckBalMonitorarChange(bool Marcado);
    void MostraLeitura();
    // What the links cannot show: a scale state in place of the weight, the save waiting.
    void MostraRegistro();
    void LeituraTerminou();

    CachedRecordSet& FRegistro;
    TDataBalanca& FDataBalanca;
    std::function<void()> FGravar; // the save waiting for the reading's end
    QTimer FIdade;                 // the age and the silence shown grow between readings
    bool FLerPermitido = true;     // "=" while no request is under way
};
