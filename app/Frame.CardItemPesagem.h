#pragma once

#include "PesagemListModel.h"

#include <QColor>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints one weighing of the list as a card, 40 pixels high: on a dark edge, the card's panel
// (RectBorder: dark slate grey for the current card, grey for the others) with the truck picture,
// weighing, vehicle, driver, remarks, and the entry, exit and net columns. No widget per card:
// every card is painted from the model.
class TFrameCardItemPesagem : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int Altura = 40;

    explicit TFrameCardItemPesagem(QObject* Parent = nullptr);

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

    // The picture a card shows. Three more trucks (exit full, exit empty, entry full) are drawn
    // in the resources for the card states to come; nothing shows them yet.
    static QString PictureOf(TCardPesagem::TFoto Foto);

private:
    const QPixmap& Foto(TCardPesagem::TFoto Foto, qreal Ratio) const;

    mutable QPixmap FFotos[3];
    mutable qreal FRatio = 0;
};
