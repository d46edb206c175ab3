#pragma once

#include <QFrame>

class CachedRecordSet;
class LinkListControlToField;
class QLineEdit;
class QListView;
class QPushButton;

// The search panel: covers the weighing window while the operator picks a driver, a supplier or
// customer, a place or a product from its register. By keyboard: the arrows and the page keys move
// the marked row while the focus stays in the search box, and Enter, in the box or on the list, picks
// it.
class TFramePesquisa : public QFrame {
    Q_OBJECT
public:
    explicit TFramePesquisa(QWidget* Parent);

    QLineEdit* EditPesquisa;
    QListView* ListPesquisa;
    QPushButton* BtnSelecionar;
    // Fills the list with NOME of every row of the search record set, and keeps the list's
    // selection and the set's current row together.
    LinkListControlToField* LinkListControlToField1;

    // Points the list at the register searched.
    void PreparaLink(CachedRecordSet& Conjunto);

signals:
    // The marked row is picked: Enter in the box or on the list, a double click on a row, or
    // "Selecionar".
    void Escolhido();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
