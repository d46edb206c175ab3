/*
 * A module-menu entry drawn by hand: an SVG logo and a one-line description, with a light fill
 * while hovered, a dark fill when marked as current by SetRectFundoFilled, and a frame while it
 * has focus. Hover state lives in FRectLightVisible and FTextColor, set on enter and reset on
 * leave. A left-button release inside the entry, or Enter, Return or Space, emits Clicked with the
 * entry itself, so one slot can serve every entry.
 */
#include "Frame.MenuItem.h"

#include <QMouseEvent>
#include <QPainter>

TFrameMenuItem::TFrameMenuItem(const QString& Descricao, const QString& Picture, TModulo Tag, QWidget* Parent)
    : QWidget(Parent), FDescricao(Descricao), FLogo(Picture), FTag(Tag) {
    // Forty pixels fits the 38-by-38 logo that paintEvent draws one pixel from the top.
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(Descricao);
}

void TFrameMenuItem::SetRectFundoFilled(bool Value) {
    FRectFundoFilled = Value;
    update();
}

void TFrameMenuItem::enterEvent(QEnterEvent*) {
    // The current entry and a disabled entry get no hover highlight, and their text keeps its
    // colour.
    if (FRectFundoFilled || !isEnabled()) return;
    FRectLightVisible = true;
    FTextColor = Cor::DimGray;
    update();
}

// The reset is unconditional, so a leave after a skipped enter changes nothing visible.
void TFrameMenuItem::leaveEvent(QEvent*) {
    FRectLightVisible = false;
    FTextColor = Cor::Seashell;
    update();
}

void TFrameMenuItem::mouseReleaseEvent(QMouseEvent* Event) {
    // The release must still be inside the entry, so pressing and then dragging off it cancels the
    // click.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) emit Clicked(this);
}

void TFrameMenuItem::keyPressEvent(QKeyEvent* Event) {
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit Clicked(this);
        break;
    default:
        // Other keys go to QWidget's handler, which leaves them to the parent.
        QWidget::keyPressEvent(Event);
    }
}

void TFrameMenuItem::focusInEvent(QFocusEvent* Event) {
    QWidget::focusInEvent(Event);
    // Repaints so that the focus frame is drawn, or erased on focus-out.
    update();
}

void TFrameMenuItem::focusOutEvent(QFocusEvent* Event) {
    QWidget::focusOutEvent(Event);
    update();
}

void TFrameMenuItem::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    if (FRectLightVisible) Painter.fillRect(rect(), Cor::Seashell);
    // Painted after the light fill, so the dark fill wins when an entry becomes current while the
    // mouse is over it.
    if (FRectFundoFilled) Painter.fillRect(rect(), Cor::DarkSlateGray);
    // What the user may not open shows faded (its tooltip says why).
    if (!isEnabled()) Painter.setOpacity(0.4);
    FLogo.render(&Painter, QRectF(2, 1, 38, 38));
    QFont Font(QStringLiteral("Consolas"));
    Font.setStyleHint(QFont::Monospace);
    Font.setPointSize(14);
    Painter.setFont(Font);
    Painter.setPen(isEnabled() ? FTextColor : Cor::DarkGray);
    Painter.drawText(rect().adjusted(48, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     FDescricao);
    if (hasFocus()) {
        // A two-pixel pen on a rectangle inset by one keeps the whole stroke inside the widget.
        Painter.setPen(QPen(Cor::Foco, 2));
        Painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}
