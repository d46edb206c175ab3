#pragma once

#include "PesagemListModel.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints one weighing of the list as a card: on a dark edge, the card's panel (dim grey; dark slate
// grey inside a border in the highlight colour for the current card, whether or not the list has the
// keyboard) with the truck picture, which tells the weighing's type, and the columns: the weighing's
// number, plate and date; the driver; the customer or supplier with the product; and at the right
// edge the entry, exit and net weights. The columns share the
// list's width, so that no weight is ever out of sight: the weights always show whole, the names
// give way and end in "…". A card still being read shows its panel and "carregando…" on the plate's
// line alone, at the same height. A voided weighing's card is greyed, its texts and picture faded,
// and shows "CANCELADA" on a red mark where its date would be. No widget per card: every card is
// painted from the model.
class TFrameCardItemPesagem : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int Altura = 62;

    // One text of a card, as painted.
    struct TTexto {
        enum TTipo { Legenda, Detalhe, Nome, Peso, Selo };
        TTipo Tipo = Detalhe;
        QString Texto; // ended in "…" when its column is too narrow; a weight never is
        QRect Rect;    // where the text itself lies
        QFont Fonte;
    };
    // Where the texts of Card lie on a card painted in Area, Base the list's font.
    static QList<TTexto> Disposicao(const TCardPesagem& Card, const QRect& Area, const QFont& Base);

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
