/*
 * The label paints its text itself, cut at the right to the width it gets, and its minimum width
 * is 0 so a layout can shrink it freely.
 */
#include "ElidedLabel.h"

#include <QPainter>

QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    const QRect Area = contentsRect();
    Painter.setPen(palette().color(foregroundRole()));
    Painter.setFont(font());
    Painter.drawText(Area, int(alignment()) | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, Area.width()));
}
