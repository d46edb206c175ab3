#include "Frame.MenuModuloGrid.h"

#include <QLabel>
#include <QVBoxLayout>

TFrameModuloGrid::TFrameModuloGrid(QWidget* Parent)
    : QWidget(Parent), ListGrid(new QListView(this)), TextAviso(new QLabel(ListGrid->viewport())) {
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(ListGrid);
    ListGrid->setFrameShape(QFrame::NoFrame);
    // The list takes the keyboard (arrows, Page Up/Down, Home, End move the current card) and
    // shows plainly when it has it.
    ListGrid->setFocusPolicy(Qt::StrongFocus);
    ListGrid->setAccessibleName(QStringLiteral("Pesagens"));
    ListGrid->viewport()->setAutoFillBackground(false);
    ListGrid->setAutoFillBackground(false);
    ListGrid->setObjectName(QStringLiteral("ListGrid"));
    ListGrid->viewport()->setCursor(Qt::PointingHandCursor);
    ListGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ListGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListGrid->setUniformItemSizes(true);
    ListGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The notice lies over the list's area and lets clicks through to it.
    auto* Aviso = new QVBoxLayout(ListGrid->viewport());
    Aviso->addWidget(TextAviso, 0, Qt::AlignVCenter);
    TextAviso->setObjectName(QStringLiteral("LegendaEscura"));
    TextAviso->setAttribute(Qt::WA_TransparentForMouseEvents);
    TextAviso->setAlignment(Qt::AlignCenter); // a notice may take two lines, or more on a narrow list
    TextAviso->setWordWrap(true);
    QFont Fonte = TextAviso->font();
    Fonte.setPointSize(12);
    TextAviso->setFont(Fonte);
    TextAviso->setVisible(false);
    setVisible(false);
}

void TFrameModuloGrid::SetAviso(const QString& Texto) {
    TextAviso->setText(Texto);
    TextAviso->setVisible(!Texto.isEmpty());
    ListGrid->setAccessibleDescription(Texto);
}
