/*
 * Builds the search overlay: a search box in capitals, a list fed by LinkListControlToField, and a
 * "Selecionar" button. The overlay starts hidden. An event filter on the box and the list turns
 * the keyboard into list moves and picks. Enter in the box, a double click, the button, or Enter
 * on the list each emit Escolhido. PreparaLink must point the link at a record set before the list
 * shows anything.
 */
#include "UnitFramePesquisa.h"

#include "FieldLinks.h"
#include "UpperCaseInput.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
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
    // Whatever is typed into the box is turned into capitals.
    new UpperCaseInput(EditPesquisa);
    ListPesquisa = new QListView(this);
    ListPesquisa->setAlternatingRowColors(true);
    ListPesquisa->setUniformItemSizes(true);
    // The list only shows names: none can be edited in place.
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
    // It stays hidden until the window opening a search shows it over itself.
    setVisible(false);

    EditPesquisa->installEventFilter(this);
    ListPesquisa->installEventFilter(this);
    connect(EditPesquisa, &QLineEdit::returnPressed, this, &TFramePesquisa::Escolhido);
    connect(ListPesquisa, &QListView::doubleClicked, this, &TFramePesquisa::Escolhido);
    connect(BtnSelecionar, &QPushButton::clicked, this, &TFramePesquisa::Escolhido);
}

bool TFramePesquisa::eventFilter(QObject* Watched, QEvent* Event) {
    // Only key presses are looked at; every other event goes on as usual.
    if (Event->type() != QEvent::KeyPress) return QFrame::eventFilter(Watched, Event);
    auto* Tecla = static_cast<QKeyEvent*>(Event);
    // The keypad's keys (its Enter, its arrows without Num Lock) count as the plain ones.
    if (Tecla->modifiers() & ~Qt::KeypadModifier) return QFrame::eventFilter(Watched, Event);
    const int Key = Tecla->key();
    if (Watched == ListPesquisa && (Key == Qt::Key_Return || Key == Qt::Key_Enter)) {
        emit Escolhido();
        // Consumed, so the list does not also act on Enter.
        return true;
    }
    // The box keeps the focus, so the operator can type on after moving the mark.
    if (Watched == EditPesquisa &&
        (Key == Qt::Key_Up || Key == Qt::Key_Down || Key == Qt::Key_PageUp || Key == Qt::Key_PageDown)) {
        // The same event goes to the list, which moves its current row; returning true keeps the
        // box from acting on it as well.
        QCoreApplication::sendEvent(ListPesquisa, Event);
        return true;
    }
    return QFrame::eventFilter(Watched, Event);
}

void TFramePesquisa::PreparaLink(CachedRecordSet& Conjunto) {
    // The link is switched off while its source changes and on again afterwards. It takes NOME
    // from the set of the search being opened.
    LinkListControlToField1->SetActive(false);
    LinkListControlToField1->SetSource(&Conjunto, QStringLiteral("NOME"));
    LinkListControlToField1->SetActive(true);
}
