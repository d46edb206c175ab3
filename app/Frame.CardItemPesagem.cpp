#include "Frame.CardItemPesagem.h"

#include "Estilo.h"
#include "PesagemCancelada.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {
constexpr int LarguraFoto = 32;
constexpr int Espaco = 8;
// The card's panel lies 2 inside its edge; the current card's border is 3 wide inside it.
constexpr int Borda = 3;
constexpr int Margem = 2 + Borda + 4;
// Three lines a column.
constexpr int AlturasLinhas[] = {16, 17, 17};

using TTexto = TFrameCardItemPesagem::TTexto;

// A voided weighing's panel: flatter than a card in use, its texts fading into it.
const QColor CorCancelada{0x52, 0x52, 0x52};

struct TLinha {
    TTexto::TTipo Tipo;
    QString Texto;
    bool Negrito = false;
};
using TColuna = QList<TLinha>;

QFont FonteDe(const QFont& Base, const TLinha& Linha) {
    QFont Fonte = Base;
    Fonte.setPointSizeF(Linha.Tipo == TTexto::Legenda                                 ? 8
                        : Linha.Tipo == TTexto::Detalhe || Linha.Tipo == TTexto::Selo ? 9
                                                                                      : 10);
    Fonte.setBold(Linha.Negrito);
    return Fonte;
}

// The width the column's texts take, with a pixel to spare either side for the rounding of their
// advances, so that a text that fits is never elided.
int LarguraDe(const TColuna& Coluna, const QFont& Base) {
    int Largura = 0;
    for (const TLinha& Linha : Coluna)
        Largura = qMax(Largura, QFontMetrics(FonteDe(Base, Linha)).horizontalAdvance(Linha.Texto) + 2);
    return Largura;
}

// The column's lines in Area, aligned as asked; texts other than weights are elided to its width.
void Dispoe(const TColuna& Coluna, const QRect& Area, Qt::Alignment Alinhamento, const QFont& Base,
            QList<TTexto>& Textos) {
    int Top = Area.top();
    for (int Indice = 0; Indice < Coluna.size(); ++Indice) {
        const TLinha& Linha = Coluna[Indice];
        const int Altura = AlturasLinhas[Indice];
        const QRect Faixa(Area.left(), Top, Area.width(), Altura);
        Top += Altura;
        if (Linha.Texto.isEmpty()) continue;
        TTexto Texto{Linha.Tipo, Linha.Texto, {}, FonteDe(Base, Linha)};
        const QFontMetrics Metrics(Texto.Fonte);
        if (Linha.Tipo != TTexto::Peso)
            Texto.Texto = Metrics.elidedText(Linha.Texto, Qt::ElideRight, Faixa.width());
        if (Texto.Texto.isEmpty()) continue;
        const int Largura = Metrics.horizontalAdvance(Texto.Texto);
        const int Left = Alinhamento & Qt::AlignRight ? Faixa.right() + 1 - Largura : Faixa.left();
        Texto.Rect = QRect(Left, Faixa.top(), Largura, Faixa.height());
        Textos << Texto;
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

QList<TTexto> TFrameCardItemPesagem::Disposicao(const TCardPesagem& Card, const QRect& Area,
                                                const QFont& Base) {
    const QRect Conteudo = Area.adjusted(Margem, Margem - 2, -Margem, -(Margem - 2));
    QList<TTexto> Textos;
    if (Card.Carregando) {
        // A card still being read says so on the plate's line, and shows nothing it does not know.
        const int X = Conteudo.left() + LarguraFoto + Espaco;
        Dispoe({{TTexto::Nome, QString()}, {TTexto::Nome, Card.VeicPlaca, true}},
               QRect(X, Conteudo.top(), qMax(0, Conteudo.right() + 1 - X), Conteudo.height()), Qt::AlignLeft,
               Base, Textos);
        return Textos;
    }
    // A voided weighing says so where its date would be: the entry's column still dates it.
    const TColuna Pesagem{{TTexto::Nome, Card.PsgNumero, true},
                          {TTexto::Nome, Card.VeicPlaca, true},
                          Card.Cancelada ? TLinha{TTexto::Selo, MarcaCancelada, true}
                                         : TLinha{TTexto::Detalhe, Card.PsgDataHora}};
    const TColuna Motorista{{TTexto::Legenda, QStringLiteral("Motorista")},
                            {TTexto::Nome, Card.MotNome},
                            {TTexto::Detalhe, Card.MotCPF}};
    const TColuna Pessoa{
        {TTexto::Legenda, QStringLiteral("Cliente/Fornecedor")},
        {TTexto::Nome, Card.PesNome},
        {TTexto::Nome, Card.PrdNome.isEmpty() ? QString() : QStringLiteral("Produto: ") + Card.PrdNome}};
    const TColuna Pesos[] = {{{TTexto::Legenda, QStringLiteral("Entrada (+)")},
                              {TTexto::Detalhe, Card.EntradaData},
                              {TTexto::Peso, Card.EntradaPeso, true}},
                             {{TTexto::Legenda, QStringLiteral("Saída (-)")},
                              {TTexto::Detalhe, Card.SaidaData},
                              {TTexto::Peso, Card.SaidaPeso, true}},
                             {{TTexto::Legenda, QStringLiteral("Líquido (=)")},
                              {TTexto::Peso, Card.LiquidoPeso, true},
                              {TTexto::Peso, Card.LiquidoCorrigido}}};
    // Columns are at least as wide as their usual texts, so that the columns of the cards line up; a
    // longer text widens its own card's column.
    const TColuna PesagemUsual{{TTexto::Nome, QStringLiteral("Nº 000000000"), true},
                               {TTexto::Nome, QStringLiteral("BRA2E19 - PR"), true},
                               {TTexto::Detalhe, QStringLiteral("00/00/0000 00:00:00")}};
    const TColuna PesoUsual{{TTexto::Detalhe, QStringLiteral("00/00/0000 00:00:00")},
                            {TTexto::Peso, QStringLiteral("000000 Kg"), true}};

    // The weights keep to the right edge, whole.
    int Direita = Conteudo.right() + 1;
    for (int Indice = 2; Indice >= 0; --Indice) {
        const int Largura = qMax(LarguraDe(PesoUsual, Base), LarguraDe(Pesos[Indice], Base));
        Dispoe(Pesos[Indice], QRect(Direita - Largura, Conteudo.top(), Largura, Conteudo.height()),
               Qt::AlignRight, Base, Textos);
        Direita -= Largura + Espaco;
    }
    // The weighing's column, then the names share what is left, ending in "…" where it is not enough.
    int X = Conteudo.left() + LarguraFoto + Espaco;
    const int Disponivel = qMax(0, Direita - X - 2 * Espaco);
    const int LarguraPesagem =
        qMin(qMax(LarguraDe(PesagemUsual, Base), LarguraDe(Pesagem, Base)), Disponivel);
    const int Nomes = Disponivel - LarguraPesagem;
    const std::pair<const TColuna*, int> Colunas[] = {
        {&Pesagem, LarguraPesagem}, {&Motorista, Nomes / 2}, {&Pessoa, Nomes - Nomes / 2}};
    for (const auto& [Coluna, Largura] : Colunas) {
        Dispoe(*Coluna, QRect(X, Conteudo.top(), Largura, Conteudo.height()), Qt::AlignLeft, Base, Textos);
        X += Largura + Espaco;
    }
    return Textos;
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
    const QRect Painel = Area.adjusted(2, 2, -2, -2);
    if (Atual) {
        // The active group's colour: the mark stays the same when the list or the window loses focus.
        Painter->fillRect(Painel, Option.palette.color(QPalette::Active, QPalette::Highlight));
        Painter->fillRect(Painel.adjusted(Borda, Borda, -Borda, -Borda), Cor::DarkSlateGray);
    } else {
        Painter->fillRect(Painel, Card.Cancelada ? CorCancelada : Cor::DimGray);
    }
    if (Atual && Card.Cancelada)
        Painter->fillRect(Painel.adjusted(Borda, Borda, -Borda, -Borda), CorCancelada);

    const qreal Ratio = Painter->device() ? Painter->device()->devicePixelRatioF() : 1.0;
    if (!Card.Carregando) {
        Painter->setOpacity(Card.Cancelada ? 0.35 : 1.0);
        Painter->drawPixmap(Area.left() + Margem, Area.top() + (Area.height() - LarguraFoto / 2) / 2,
                            Foto(Card.Foto, Ratio));
        Painter->setOpacity(1.0);
    }
    for (const TTexto& Texto : Disposicao(Card, Area, Option.font)) {
        Painter->setFont(Texto.Fonte);
        if (Texto.Tipo == TTexto::Selo) {
            Painter->setPen(Qt::NoPen);
            Painter->setBrush(Cor::Firebrick);
            Painter->drawRoundedRect(Texto.Rect.adjusted(-3, 1, 3, -1), 3, 3);
        }
        Painter->setPen(Texto.Tipo == TTexto::Selo      ? QColor(Qt::white)
                        : Card.Cancelada                ? Cor::DarkGray
                        : Texto.Tipo == TTexto::Legenda ? Cor::TextoApagado
                                                        : QColor(Qt::white));
        Painter->drawText(Texto.Rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Texto.Texto);
    }
    Painter->restore();
}
