#pragma once

#include "FramePainel.h"

class QLabel;

// The supplier or customer: name, CNPJ/CPF and state registration of the party snapshot.
class TFramePessoa : public TFrameEntrada {
    Q_OBJECT
public:
    TFramePessoa(QWidget* Parent, CachedRecordSet& DataSet);

    QLineEdit* EditNome;
    QLineEdit* EditCNPJCPF;
    QLineEdit* EditIE;
    QLabel* CaptPessoa;

private:
    TFramePessoa(QWidget* Parent, CachedRecordSet& DataSet, QLineEdit* Nome, QLineEdit* CNPJCPF,
                 QLineEdit* IE);
};
