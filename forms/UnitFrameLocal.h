/*
 * Declares the place panel, whose public constructor makes the name edit and passes it to the
 * private one.
 */
#pragma once

#include "FramePainel.h"

class QLabel;

// The place of destination or origin.
class TFrameLocal : public TFrameEntrada {
    Q_OBJECT
public:
    TFrameLocal(QWidget* Parent, CachedRecordSet& DataSet);

    QLineEdit* EditNome;
    QLabel* CaptLocal;

private:
    TFrameLocal(QWidget* Parent, CachedRecordSet& DataSet, QLineEdit* Nome);
};
