#include "UnitFrameVeiculo.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
QLineEdit* EditVeiculo(int MaxLength) {
    auto* Edit = new QLineEdit;
    Edit->setMaxLength(MaxLength);
    QFont Fonte = Edit->font();
    Fonte.setPointSize(14);
    Fonte.setBold(true);
    Edit->setFont(Fonte);
    Edit->setObjectName(QStringLiteral("EditVeiculo")); // shown in teal by the style sheet
    return Edit;
}
} // namespace

TFrameVeiculo::TFrameVeiculo(QWidget* Parent, CachedRecordSet& DataSet)
    : TFrameVeiculo(Parent, DataSet, EditVeiculo(8), EditVeiculo(2)) {}

TFrameVeiculo::TFrameVeiculo(QWidget* Parent, CachedRecordSet& DataSet, QLineEdit* Placa, QLineEdit* PlacaUF)
    : TFrameEntrada(
          Parent, DataSet,
          {{QStringLiteral("Veículo"), Placa, "PLACA", 172}, {QStringLiteral("UF"), PlacaUF, "UF", 60}}),
      EditPlaca(Placa), EditPlacaUF(PlacaUF) {
    EditPlacaUF->setAlignment(Qt::AlignCenter);
    EditPlaca->setPlaceholderText(QStringLiteral("ABC-1234"));
    EditPlacaUF->setPlaceholderText(QStringLiteral("UF"));
    // The box of the vehicle is 240 wide; the rest of the panel stays free.
    static_cast<QBoxLayout*>(Corpo->layout())->addStretch(1);
    // Enter becomes Tab: the typed value is taken and the focus moves on to the next field.
    for (QLineEdit* Edit : {EditPlaca, EditPlacaUF})
        connect(Edit, &QLineEdit::returnPressed, Edit, [Edit] {
            QKeyEvent Tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(Edit, &Tab);
        });
}
