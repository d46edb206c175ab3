#pragma once

#include "FramePainel.h"

class QLabel;

// The product weighed.
class TFrameProduto : public TFrameEntrada {
    Q_OBJECT
public:
    explicit TFrameProduto(QWidget* Parent);

    QLineEdit* EditNome;
    QLabel* CaptProduto;

private:
    TFrameProduto(QWidget* Parent, QLineEdit* Nome);
};
