#pragma once

#include <QListView>
#include <QWidget>

// A module's list: one list view filling the frame, drawn on the window's own background.
class TFrameModuloGrid : public QWidget {
    Q_OBJECT
public:
    explicit TFrameModuloGrid(QWidget* Parent = nullptr);

    QListView* ListGrid;
};
