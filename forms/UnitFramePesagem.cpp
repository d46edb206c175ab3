/*
 * Builds the weighing header panel from read-only edits and a type combo, laid out in two rows.
 * Each control is linked to a field of the weighing record set, so the panel follows the set's
 * current row. Every edit and combo is then disabled, which leaves the panel for display only.
 */
#include "UnitFramePesagem.h"

#include "CachedRecordSet.h"
#include "FieldLinks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// A dark slate grey box under its caption, holding a date-time and a weight, or a weight alone.
QWidget* CaixaPeso(const QString& Titulo, QLineEdit* DataHora, QLineEdit* Peso, int Largura) {
    auto* Box = new QFrame;
    Box->setObjectName(QStringLiteral("CaixaPeso"));
    // Fixed widths: 238 each for entry and exit, 140 for the net weight, which has no date-time.
    Box->setFixedWidth(Largura);
    auto* Coluna = new QVBoxLayout(Box);
    Coluna->setContentsMargins(4, 1, 4, 3);
    Coluna->setSpacing(0);
    auto* Caption = new QLabel(Titulo, Box);
    QFont Fonte = Caption->font();
    Fonte.setPointSize(8);
    Fonte.setBold(true);
    Caption->setFont(Fonte);
    Coluna->addWidget(Caption);
    auto* Layout = new QHBoxLayout;
    Layout->setSpacing(4);
    // A null DataHora, as for the net weight, leaves only the weight box; the date-time box is 170
    // - 8 = 162 wide.
    if (DataHora) Layout->addWidget(TFramePainel::Caixa(QStringLiteral("Data/Hora"), DataHora, 170 - 8));
    Layout->addWidget(TFramePainel::Caixa(QStringLiteral("Peso (Kg)"), Peso));
    Coluna->addLayout(Layout);
    return Box;
}
} // namespace

TFramePesagem::TFramePesagem(QWidget* Parent, CachedRecordSet& Pesagem)
    : TFramePainel(QStringLiteral("Pesagem"), 134, Parent) {
    CboxTipo = new QComboBox(this);
    // Item 0 is "Unica" and item 1 is "Entrada/Saída"; TIPO drives the combo through currentIndex,
    // so the item order must follow the stored values.
    CboxTipo->addItems({QStringLiteral("0 - Unica"), QStringLiteral("1 - Entrada/Saída")});
    EditTipo = Edicao(QStringLiteral("0 - Normal"), false, this);
    // Hidden, but still linked to TIPO as text further down.
    EditTipo->setVisible(false);
    EditNumero = Edicao(QStringLiteral("000000000"), false, this);
    QFont Numero = EditNumero->font();
    Numero.setPointSize(14);
    Numero.setBold(true);
    EditNumero->setFont(Numero);
    EditNumero->setObjectName(QStringLiteral("EditNumero"));
    EditIdPesagem = Edicao(QStringLiteral("Identificador"), false, this);
    EditIdPesagem->setAlignment(Qt::AlignRight);
    EditEntrDataHora = Edicao(QStringLiteral("00/00/0000 00:00"), false, this);
    EditEntrPeso = Edicao(QStringLiteral("0"), false, this);
    EditSaidDataHora = Edicao(QStringLiteral("00/00/0000 00:00"), false, this);
    EditSaidPeso = Edicao(QStringLiteral("0"), false, this);
    EditLiqPeso = Edicao(QStringLiteral("0"), false, this);
    for (QLineEdit* Peso : {EditEntrPeso, EditSaidPeso, EditLiqPeso})
        Peso->setAlignment(Qt::AlignRight);

    // Corpo is the body widget that TFramePainel gives the panel; the header's two rows go into
    // it.
    auto* Layout = new QVBoxLayout(Corpo);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(3);
    auto* Linha1 = new QHBoxLayout;
    Linha1->addWidget(Caixa(QStringLiteral("Tipo"), CboxTipo, 150));
    Linha1->addWidget(Caixa(QStringLiteral("Numero"), EditNumero));
    Linha1->addWidget(Caixa(QStringLiteral("Identificador"), EditIdPesagem, 100));
    Layout->addLayout(Linha1);
    auto* Linha2 = new QHBoxLayout;
    Linha2->addWidget(CaixaPeso(QStringLiteral("Entrada"), EditEntrDataHora, EditEntrPeso, 238));
    Linha2->addWidget(CaixaPeso(QStringLiteral("Saída"), EditSaidDataHora, EditSaidPeso, 238));
    Linha2->addStretch(1);
    Linha2->addWidget(CaixaPeso(QStringLiteral("Líquido (Kg)"), nullptr, EditLiqPeso, 140));
    Layout->addLayout(Linha2);

    new LinkPropertyToField(&Pesagem, QStringLiteral("TIPO"), CboxTipo, "currentIndex");
    const QList<QPair<QLineEdit*, const char*>> Campos = {{EditTipo, "TIPO"},
                                                          {EditNumero, "NUMERO"},
                                                          {EditIdPesagem, "IDC_PESAGEM"},
                                                          {EditEntrDataHora, "ENTRADA_DATAHORA"},
                                                          {EditEntrPeso, "ENTRADA_PESO"},
                                                          {EditSaidDataHora, "SAIDA_DATAHORA"},
                                                          {EditSaidPeso, "SAIDA_PESO"},
                                                          {EditLiqPeso, "PESO_LIQUIDO"}};
    // Each edit shows its field as text; the field name comes as a C string and is wrapped as
    // Latin-1.
    for (const auto& [Edit, Campo] : Campos)
        new LinkPropertyToField(&Pesagem, QLatin1String(Campo), Edit, "text");
    // This runs last and searches recursively, so it also reaches the edits placed inside the
    // nested boxes.
    for (QWidget* Controle : findChildren<QWidget*>(Qt::FindChildrenRecursively))
        if (qobject_cast<QLineEdit*>(Controle) || qobject_cast<QComboBox*>(Controle))
            Controle->setEnabled(false);
}
