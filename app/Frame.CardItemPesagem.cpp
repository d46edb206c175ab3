#include "Frame.CardItemPesagem.h"

#include "Estilo.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {
constexpr int LarguraFoto = 32;
constexpr int LarguraPesagem = 150;
constexpr int LarguraVeiculo = 100;
constexpr int LarguraMotorista = 150;
constexpr int LarguraPeso = 150; // room for "PESO DIGITADO" beside the weight
constexpr int Margem = 4;

// Three single-line texts stacked as the card's columns: 11, 12 and 12 pixels high.
void Coluna(QPainter& Painter, const QRect& Area, Qt::Alignment Alinhamento, const QString& Primeira,
            const QString& Segunda, const QString& Terceira) {
    const QFontMetrics Metrics = Painter.fontMetrics();
    int Top = Area.top();
    int Height = 11;
    for (const QString* Text : {&Primeira, &Segunda, &Terceira}) {
        const QRect Line(Area.left(), Top, Area.width(), Height);
        Painter.drawText(Line, int(Alinhamento | Qt::AlignVCenter) | Qt::TextSingleLine,
                         Metrics.elidedText(*Text, Qt::ElideRight, Line.width()));
        Top += Height;
        Height = 12;
    }
}
} // namespace

TFrameCardItemPesagem::TFrameCardItemPesagem(QObject* Parent) : QStyledItemDelegate(Parent) {}

QString TFrameCardItemPesagem::PictureOf(TCardPesagem::TFoto Foto) {
    switch (Foto) {
    case TCardPesagem::FotoCompleta:
        return QStringLiteral(":/pictures/truck_complete.svg");
    case TCardPesagem::FotoEntradaVazio:
        return QStringLiteral(":/pictures/truck_empty.svg");
    default:
        return QStringLiteral(":/pictures/truck_box_orange.svg");
    }
}

const QPixmap& TFrameCardItemPesagem::Foto(TCardPesagem::TFoto Foto, qreal Ratio) const {
    if (Ratio != FRatio) {
        for (QPixmap& Cached : FFotos)
            Cached = QPixmap();
        FRatio = Ratio;
    }
    QPixmap& Cached = FFotos[Foto];
    if (Cached.isNull()) {
        const QSize Size(qRound(LarguraFoto * Ratio), qRound(LarguraFoto / 2 * Ratio));
        Cached = QPixmap(Size);
        Cached.fill(Qt::transparent);
        QPainter Painter(&Cached);
        QSvgRenderer(PictureOf(Foto)).render(&Painter);
        Cached.setDevicePixelRatio(Ratio);
    }
    return Cached;
}

QSize TFrameCardItemPesagem::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const {
    return {Option.rect.width(), Altura};
}

void TFrameCardItemPesagem::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                  const QModelIndex& Index) const {
    const auto* Model = qobject_cast<const TPesagemListModel*>(Index.model());
    if (!Model) return;
    const TCardPesagem Card = Model->Card(Index.row());
    const bool Atual = Index.data(TPesagemListModel::CurrentCardRole).toBool();

    Painter->save();
    const QRect Area = Option.rect;
    Painter->setClipRect(Area);
    Painter->fillRect(Area, Cor::FundoCartao);
    Painter->fillRect(Area.adjusted(2, 2, -2, -2), Atual ? Cor::DarkSlateGray : Cor::Gray);

    const QRect Conteudo = Area.adjusted(Margem + 2, 2, -Margem - 2, -2);
    const qreal Ratio = Painter->device() ? Painter->device()->devicePixelRatioF() : 1.0;
    Painter->drawPixmap(Conteudo.left(), Conteudo.top() + (Conteudo.height() - LarguraFoto / 2) / 2,
                        Foto(Card.Foto, Ratio));

    Painter->setPen(Qt::white);
    QFont Fonte = Option.font;
    Fonte.setPixelSize(10);
    Painter->setFont(Fonte);
    int X = Conteudo.left() + LarguraFoto + Margem;
    auto Proxima = [&](int Largura) {
        const QRect Rect(X, Conteudo.top(), Largura, Conteudo.height());
        X += Largura + Margem;
        return Rect;
    };
    Coluna(*Painter, Proxima(LarguraPesagem), Qt::AlignLeft, Card.PsgNumero, Card.PsgTipo, Card.PsgDataHora);
    Coluna(*Painter, Proxima(LarguraVeiculo), Qt::AlignLeft, QStringLiteral("Veículo"), Card.VeicPlaca,
           QString());
    Coluna(*Painter, Proxima(LarguraMotorista), Qt::AlignLeft, QStringLiteral("Motorista"), Card.MotNome,
           Card.MotCPF);

    // The three weight columns keep to the right edge; on a narrow list they stop at the driver
    // column and are cut at the right instead of painting over it.
    const int Direita = qMax(Conteudo.right() + 1, X + 3 * LarguraPeso + 2 * Margem);
    const QRect Liquido(Direita - LarguraPeso, Conteudo.top(), LarguraPeso, Conteudo.height());
    const QRect Saida = Liquido.translated(-(LarguraPeso + Margem), 0);
    const QRect Entrada = Saida.translated(-(LarguraPeso + Margem), 0);
    Coluna(*Painter, Entrada, Qt::AlignRight, QStringLiteral("Entrada (+)"), Card.EntradaData,
           Card.EntradaPeso);
    Coluna(*Painter, Saida, Qt::AlignRight, QStringLiteral("Saída (-)"), Card.SaidaData, Card.SaidaPeso);
    Coluna(*Painter, Liquido, Qt::AlignRight, QStringLiteral("Líquido (=)"), Card.LiquidoPeso,
           Card.LiquidoCorrigido);

    const QRect Obs(X, Conteudo.top(), Entrada.left() - Margem - X, Conteudo.height());
    if (Obs.width() > 0) {
        Painter->setFont(Option.font);
        Painter->drawText(Obs, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("Obs."));
    }
    Painter->restore();
}
