#pragma once

#include <QWidget>

// An area of a window that acts as a button around the widgets it holds: a click on it, or Enter,
// Return or Space while it has the focus, which an outline shows.
class TAreaClicavel : public QWidget {
    Q_OBJECT
public:
    explicit TAreaClicavel(QWidget* Parent = nullptr);

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
};
