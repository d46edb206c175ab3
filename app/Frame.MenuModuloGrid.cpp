#include "Frame.MenuModuloGrid.h"

#include <QVBoxLayout>

TFrameModuloGrid::TFrameModuloGrid(QWidget* Parent) : QWidget(Parent), ListGrid(new QListView(this)) {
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
    setVisible(false);
}
