#pragma once

#include <QListView>
#include <QWidget>

class QLabel;

// A module's list: one list view filling the frame, drawn on the window's own background, and a
// notice in the middle of its area while the list has nothing to show yet.
class TFrameModuloGrid : public QWidget {
    Q_OBJECT
public:
    explicit TFrameModuloGrid(QWidget* Parent = nullptr);

    // Shows Texto over the list's area; an empty text hides it.
    void SetAviso(const QString& Texto);

    QListView* ListGrid;
    QLabel* TextAviso;
};
