#include "Frame.MenuModuloGrid.h"

#include <QVBoxLayout>

TFrameModuloGrid::TFrameModuloGrid(QWidget* Parent) : QWidget(Parent), ListGrid(new QListView(this)) {
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(ListGrid);
    ListGrid->setFrameShape(QFrame::NoFrame);
    ListGrid->setFocusPolicy(Qt::NoFocus);
    ListGrid->viewport()->setAutoFillBackground(false);
    ListGrid->setAutoFillBackground(false);
    ListGrid->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    ListGrid->viewport()->setCursor(Qt::PointingHandCursor);
    ListGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ListGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListGrid->setUniformItemSizes(true);
    ListGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVisible(false);
}
