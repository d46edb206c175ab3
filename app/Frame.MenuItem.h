#pragma once

#include "Estilo.h"

#include "uAux.h"

#include <QColor>
#include <QSvgRenderer>
#include <QWidget>

// One entry of the module menu: the module's picture and name on a dark strip that is filled
// for the current module, with a light highlight while the mouse is over another entry.
class TFrameMenuItem : public QWidget {
    Q_OBJECT
public:
    TFrameMenuItem(const QString& Descricao, const QString& Picture, TModulo Tag, QWidget* Parent = nullptr);

    TModulo Tag() const { return FTag; }
    bool RectLightVisible() const { return FRectLightVisible; }
    bool RectFundoFilled() const { return FRectFundoFilled; }
    void SetRectFundoFilled(bool Value);
    QColor TextDescricaoColor() const { return FTextColor; }
    QString TextDescricao() const { return FDescricao; }

signals:
    void Clicked(TFrameMenuItem* Sender);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    // Enter, Return and Space choose the entry, as a click does.
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    QString FDescricao;
    QSvgRenderer FLogo;
    TModulo FTag;
    bool FRectLightVisible = false;
    bool FRectFundoFilled = false;
    QColor FTextColor = Cor::Seashell;
};
