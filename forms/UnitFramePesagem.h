#pragma once

#include "FramePainel.h"

class CachedRecordSet;
class QComboBox;
class QLineEdit;

// The weighing header: type, number, key, entry, exit and net weight. It only displays.
class TFramePesagem : public TFramePainel {
    Q_OBJECT
public:
    TFramePesagem(QWidget* Parent, CachedRecordSet& Pesagem);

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
