/*
 * Builds the driver panel. The public constructor makes three parentless edits (name, CPF and RG),
 * and the private one hands them to TFrameEntrada bound to NOME, CPF and RG, with widths 150 and
 * 120 for the numbers.
 */
#include "UnitFrameMotorista.h"

#include "FieldLinks.h"

#include <QLabel>
#include <QLineEdit>

TFrameMotorista::TFrameMotorista(QWidget* Parent, CachedRecordSet& DataSet)
    : TFrameMotorista(Parent, DataSet, Edicao(QStringLiteral("Nome"), true, nullptr),
                      Edicao(QStringLiteral("000.000.000-00"), true, nullptr),
                      Edicao(QStringLiteral("0000000"), true, nullptr)) {}

TFrameMotorista::TFrameMotorista(QWidget* Parent, CachedRecordSet& DataSet, QLineEdit* Nome, QLineEdit* CPF,
                                 QLineEdit* RG)
    : TFrameEntrada(Parent, DataSet,
                    {{QStringLiteral("Motorista"), Nome, "NOME", 0},
                     {QStringLiteral("CPF"), CPF, "CPF", 150},
                     {QStringLiteral("RG"), RG, "RG", 120}}),
      EditNome(Nome), EditCPF(CPF), EditRG(RG), CaptMotorista(new QLabel(this)) {
    CaptMotorista->setVisible(false);
    // The hidden label's text follows IDC_MOTORISTA of the driver set through the pattern
    // "Motorista: %s".
    new LinkPropertyToField(&DataSet, QStringLiteral("IDC_MOTORISTA"), CaptMotorista, "text",
                            QStringLiteral("Motorista: %s"));
}
