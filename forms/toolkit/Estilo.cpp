/*
 * The program's style sheet is read from the resources with each @Name replaced by its colour as
 * #rrggbb text, so @Foco becomes #ffb000. MarcaEstilo changes a property the sheet selects on and
 * re-polishes the widget so the change shows. CriaTextoRecusa uses it to build the hidden warning
 * label.
 */
#include "Estilo.h"

#include <QFile>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include <utility>

QString FolhaDeEstilo() {
    const std::pair<QString, QColor> Nomes[] = {{QStringLiteral("Seashell"), Cor::Seashell},
                                                {QStringLiteral("DimGray"), Cor::DimGray},
                                                {QStringLiteral("DarkSlateGray"), Cor::DarkSlateGray},
                                                {QStringLiteral("DarkGray"), Cor::DarkGray},
                                                {QStringLiteral("Gray"), Cor::Gray},
                                                {QStringLiteral("Teal"), Cor::Teal},
                                                {QStringLiteral("Firebrick"), Cor::Firebrick},
                                                {QStringLiteral("DarkGreen"), Cor::DarkGreen},
                                                {QStringLiteral("VerdeRealce"), Cor::VerdeRealce},
                                                {QStringLiteral("VerdeApagado"), Cor::VerdeApagado},
                                                {QStringLiteral("CinzaApagado"), Cor::CinzaApagado},
                                                {QStringLiteral("TextoApagado"), Cor::TextoApagado},
                                                {QStringLiteral("TextoEscuro"), Cor::TextoEscuro},
                                                {QStringLiteral("EdicaoApagada"), Cor::EdicaoApagada},
                                                {QStringLiteral("BordaEdicao"), Cor::BordaEdicao},
                                                {QStringLiteral("FundoCartao"), Cor::FundoCartao},
                                                {QStringLiteral("Foco"), Cor::Foco}};
    QFile Arquivo(QStringLiteral(":/style/vortim.qss"));
    // A missing or unreadable resource gives an empty sheet, not an error.
    if (!Arquivo.open(QIODevice::ReadOnly)) return {};
    QString Folha = QString::fromUtf8(Arquivo.readAll());
    // Plain text replacement in array order, so no name may begin another: @Gray would otherwise
    // take the start of a longer @GrayX. None of the names here begins another.
    for (const auto& [Nome, Valor] : Nomes)
        Folha.replace(QLatin1Char('@') + Nome, Valor.name());
    return Folha;
}

void MarcaEstilo(QWidget* Widget, const char* Propriedade, const QVariant& Valor) {
    // An unchanged value skips the unpolish and polish, which recompute the widget's whole style.
    if (Widget->property(Propriedade) == Valor) return;
    Widget->setProperty(Propriedade, Valor);
    Widget->style()->unpolish(Widget);
    Widget->style()->polish(Widget);
}

QLabel* CriaTextoRecusa(QWidget* Parent, int LarguraMaxima) {
    auto* Texto = new QLabel(Parent);
    Texto->setObjectName(QStringLiteral("TextRecusa"));
    Texto->setWordWrap(true);
    Texto->setMaximumWidth(LarguraMaxima);
    // Marked before it is first shown, so the sheet's alert colours apply from its first display.
    MarcaEstilo(Texto, "alerta", true);
    Texto->setVisible(false);
    return Texto;
}
