#pragma once

#include "FramePainel.h"

class QLabel;

// The place of destination or origin.
class TFrameLocal : public TFrameEntrada {
    Q_OBJECT
public:
    explicit TFrameLocal(QWidget* Parent);

    QLineEdit* EditNome;
    QLabel* CaptLocal;

private:
    TFrameLocal(QWidget* Parent, QLineEdit* Nome);
};
