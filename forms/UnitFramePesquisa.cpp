#include "UnitFramePesquisa.h"

#include "FieldLinks.h"
#include "UpperCaseInput.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

TFramePesquisa::TFramePesquisa(QWidget* Parent) : QFrame(Parent) {
    setObjectName(QStringLiteral("Pesquisa"));
    setAutoFillBackground(true);
    EditPesquisa = new QLineEdit(this);
    EditPesquisa->setFixedHeight(32);
    QFont Fonte = EditPesquisa->font();
    Fonte.setPointSize(16);
    EditPesquisa->setFont(Fonte);
    EditPesquisa->setPlaceholderText(QStringLiteral("Digite para pesquisar"));
    new UpperCaseInput(EditPesquisa);
    ListPesquisa = new QListView(this);
    ListPesquisa->setAlternatingRowColors(true);
    ListPesquisa->setUniformItemSizes(true);
    ListPesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BtnSelecionar = new QPushButton(QStringLiteral("   Selecionar"), this);
    BtnSelecionar->setFixedSize(200, 40);
    BtnSelecionar->setObjectName(QStringLiteral("BtnSelecionar"));
    LinkListControlToField1 = new LinkListControlToField(ListPesquisa);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(8, 8, 8, 0);
    Layout->addWidget(EditPesquisa);
    Layout->addWidget(ListPesquisa, 1);
    auto* Barra = new QWidget(this);
    Barra->setFixedHeight(50);
    auto* BarraLayout = new QHBoxLayout(Barra);
    BarraLayout->setContentsMargins(0, 5, 0, 5);
    BarraLayout->addWidget(BtnSelecionar);
    BarraLayout->addStretch(1);
    Layout->addWidget(Barra);
    setVisible(false);
}

void TFramePesquisa::PreparaLink(CachedRecordSet& Conjunto) {
    LinkListControlToField1->SetActive(false);
    LinkListControlToField1->SetSource(&Conjunto, QStringLiteral("NOME"));
    LinkListControlToField1->SetActive(true);
}
