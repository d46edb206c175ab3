/*
 * A widget that acts as a button: a left press is taken, and Clicked fires only on a release
 * inside the area. Enter, Return or Space fire it from the keyboard, and an outline in the focus
 * colour is painted only while it has the focus.
 */
#include "AreaClicavel.h"

#include "Estilo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TAreaClicavel::TAreaClicavel(QWidget* Parent) : QWidget(Parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TAreaClicavel::mousePressEvent(QMouseEvent* Event) {
    // Taken, so that the release comes here too, wherever the mouse went.
    if (Event->button() == Qt::LeftButton)
        Event->accept();
    else
        QWidget::mousePressEvent(Event);
}

void TAreaClicavel::mouseReleaseEvent(QMouseEvent* Event) {
    // A release outside the area fires nothing, so dragging off the area cancels the click.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) emit Clicked();
}

void TAreaClicavel::keyPressEvent(QKeyEvent* Event) {
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit Clicked();
        break;
    default:
        QWidget::keyPressEvent(Event);
    }
}

void TAreaClicavel::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter Painter(this);
    Painter.setPen(QPen(Cor::Foco, 2));
    Painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
