#pragma once

#include "FramePainel.h"

class QComboBox;
class QLineEdit;

// The weighing header: type, number, key, entry, exit and net weight. It only displays.
class TFramePesagem : public TFramePainel {
    Q_OBJECT
public:
    explicit TFramePesagem(QWidget* Parent);

    QComboBox* CboxTipo;
    QLineEdit* EditTipo;
    QLineEdit* EditNumero;
    QLineEdit* EditIdPesagem;
    QLineEdit* EditEntrDataHora;
    QLineEdit* EditEntrPeso;
    QLineEdit* EditSaidDataHora;
    QLineEdit* EditSaidPeso;
    QLineEdit* EditLiqPeso;
};
