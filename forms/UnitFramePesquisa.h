#pragma once

#include <QFrame>

class QLineEdit;
class QListView;
class QPushButton;

// The search panel: covers the weighing window while the operator picks a driver, a supplier or
// customer, a place or a product from its register.
class TFramePesquisa : public QFrame {
    Q_OBJECT
public:
    explicit TFramePesquisa(QWidget* Parent);

    QLineEdit* EditPesquisa;
    QListView* ListPesquisa;
    QPushButton* BtnSelecionar;
};
