#pragma once

#include "FramePainel.h"

class QLabel;

// The supplier or customer: name, CNPJ/CPF and state registration of the party snapshot.
class TFramePessoa : public TFrameEntrada {
    Q_OBJECT
public:
    explicit TFramePessoa(QWidget* Parent);

    QLineEdit* EditNome;
    QLineEdit* EditCNPJCPF;
    QLineEdit* EditIE;
    QLabel* CaptPessoa;

private:
    TFramePessoa(QWidget* Parent, QLineEdit* Nome, QLineEdit* CNPJCPF, QLineEdit* IE);
};
