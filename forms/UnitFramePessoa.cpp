#include "UnitFramePessoa.h"

#include <QLabel>
#include <QLineEdit>

TFramePessoa::TFramePessoa(QWidget* Parent, CachedRecordSet& DataSet)
    : TFramePessoa(Parent, DataSet, Edicao(QStringLiteral("Nome"), true, nullptr),
                   Edicao(QStringLiteral("00.000.000/0000-00"), true, nullptr),
                   Edicao(QStringLiteral("0000000"), true, nullptr)) {}

TFramePessoa::TFramePessoa(QWidget* Parent, CachedRecordSet& DataSet, QLineEdit* Nome, QLineEdit* CNPJCPF,
                           QLineEdit* IE)
    : TFrameEntrada(
          Parent, DataSet,
          {{QStringLiteral("Cliente/Fornecedor"), Nome, "NOME", 0},
           {QStringLiteral("CNPJ/CPF"), CNPJCPF, "CNPJCPF", 176}, // wide enough for 12.345.678/0001-95
           {QStringLiteral("Inscrição"), IE, "INSCRICAO", 120}}),
      EditNome(Nome), EditCNPJCPF(CNPJCPF), EditIE(IE),
      CaptPessoa(new QLabel(QStringLiteral("Pessoa:"), this)) {
    CaptFrame->setText(QStringLiteral("Cliente/Fornecedor"));
    CaptPessoa->setVisible(false);
}
