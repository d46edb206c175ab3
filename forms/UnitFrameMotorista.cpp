#include "UnitFrameMotorista.h"

#include "FieldLinks.h"
#include "UnitDataPesagem.h"
#include "UnitPesagem.h"

#include <QLabel>
#include <QLineEdit>

TFrameMotorista::TFrameMotorista(QWidget* Parent)
    : TFrameMotorista(Parent, Edicao(QStringLiteral("Nome"), true, nullptr), Edicao(QStringLiteral("000.000.000-00"), true, nullptr),
                      Edicao(QStringLiteral("0000000"), true, nullptr)) {}

TFrameMotorista::TFrameMotorista(QWidget* Parent, QLineEdit* Nome, QLineEdit* CPF, QLineEdit* RG)
    : TFrameEntrada(Parent, &DataPesagem->CdsMotorista,
                    {{QStringLiteral("Motorista"), Nome, "NOME", 0},
                     {QStringLiteral("CPF"), CPF, "CPF", 150},
                     {QStringLiteral("RG"), RG, "RG", 120}}),
      EditNome(Nome), EditCPF(CPF), EditRG(RG), CaptMotorista(new QLabel(this)) {
    CaptMotorista->setVisible(false);
    new LinkPropertyToField(&DataPesagem->CdsMotorista, QStringLiteral("IDC_MOTORISTA"), CaptMotorista, "text",
                            QStringLiteral("Motorista: %s"));
    LigaPesquisaNome(EditNome, 5);
}
