/*
 * Declares the product panel; its public constructor makes the name edit and passes it to the
 * private one.
 */
#pragma once

#include "FramePainel.h"

class QLabel;

// The product weighed.
class TFrameProduto : public TFrameEntrada {
    Q_OBJECT
public:
    TFrameProduto(QWidget* Parent, CachedRecordSet& DataSet);

    QLineEdit* EditNome;
    QLabel* CaptProduto;

private:
    TFrameProduto(QWidget* Parent, CachedRecordSet& DataSet, QLineEdit* Nome);
};
