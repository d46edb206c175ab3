/*
 * Builds the supplier-or-customer panel. The public constructor makes the name, CNPJ/CPF and
 * registration edits, and the private one hands them to TFrameEntrada bound to NOME, CNPJCPF and
 * INSCRICAO.
 */
#include "UnitFramePessoa.h"

#include "CpfCnpj.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
// Digits, the letters of a new CNPJ in capitals, and the number's own punctuation.
QLineEdit* EdicaoCpfCnpj() {
    QLineEdit* Edit = TFramePainel::Edicao(QStringLiteral("00.000.000/0000-00"), true, nullptr);
    // The validator takes its pattern from DigitacaoCpfCnpj and has the edit as its parent, so it
    // is deleted along with the edit.
    Edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QLatin1String(DigitacaoCpfCnpj)), Edit));
    return Edit;
}
} // namespace

// The edits are made before the base class exists, so they start with no parent and TFrameEntrada
// receives them.
TFramePessoa::TFramePessoa(QWidget* Parent, CachedRecordSet& DataSet)
    : TFramePessoa(Parent, DataSet, Edicao(QStringLiteral("Nome"), true, nullptr), EdicaoCpfCnpj(),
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
    // Sets the caption text of the base panel.
    CaptFrame->setText(QStringLiteral("Cliente/Fornecedor"));
    // The "Pessoa:" caption exists but starts hidden.
    CaptPessoa->setVisible(false);
}
