#pragma once

#include <QLabel>

// A single-line label that cuts a text too long for it with an ellipsis.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
};
