/*
 * Builds the sentence shown over the empty weighing list. With an empty filter it says there is no
 * weighing yet and, while the company or the scale still has the new station's settings, where to
 * check them. With a filter it joins, in order, the text searched, the period and one status
 * condition into a single sentence ending in a full stop.
 */
#include "AvisoListaVazia.h"

#include <QStringList>

namespace {
// As the period's fields show them.
QString Dia(const QDate& Data) { return Data.toString(QStringLiteral("dd/MM/yyyy")); }

// Either end of the period may be missing; with neither, the period adds no part to the sentence.
QString Periodo(const TFiltroPesagem& Filtro) {
    if (Filtro.De.isValid() && Filtro.Ate.isValid())
        return QStringLiteral("de %1 a %2").arg(Dia(Filtro.De), Dia(Filtro.Ate));
    if (Filtro.De.isValid()) return QStringLiteral("a partir de %1").arg(Dia(Filtro.De));
    if (Filtro.Ate.isValid()) return QStringLiteral("até %1").arg(Dia(Filtro.Ate));
    return {};
}

// The names the main window's menu gives them.
QString OndeConferir(bool EmpresaPadrao, bool BalancaPadrao) {
    // Both settings together get one joined sentence rather than two.
    if (EmpresaPadrao && BalancaPadrao)
        return QStringLiteral("Confira os dados da empresa em \"Dados da empresa\" e a balança em "
                              "\"Configuração\".");
    if (EmpresaPadrao) return QStringLiteral("Confira os dados da empresa em \"Dados da empresa\".");
    if (BalancaPadrao) return QStringLiteral("Confira a balança em \"Configuração\".");
    return {};
}
} // namespace

QString AvisoListaVazia(const TFiltroPesagem& Filtro, bool EmpresaPadrao, bool BalancaPadrao) {
    if (Filtro.Vazio()) {
        const QString Primeira = QStringLiteral("Nenhuma pesagem ainda. F2 inicia uma pesagem.");
        const QString Conferir = OndeConferir(EmpresaPadrao, BalancaPadrao);
        // The hint about settings goes on a second line only when there is one.
        return Conferir.isEmpty() ? Primeira : Primeira + QLatin1Char('\n') + Conferir;
    }
    // A filter with text "ABC", only a start date and "Em aberto" ticked gives "Nenhuma pesagem
    // encontrada para "ABC" a partir de <De> entre as em aberto."
    QStringList Partes{QStringLiteral("Nenhuma pesagem encontrada")};
    if (!Filtro.Texto.isEmpty()) Partes << QStringLiteral("para \"%1\"").arg(Filtro.Texto);
    if (const QString Dias = Periodo(Filtro); !Dias.isEmpty()) Partes << Dias;
    // "Em aberto" wins: with both boxes ticked, only it is named.
    if (Filtro.EmAberto)
        Partes << QStringLiteral("entre as em aberto");
    else if (Filtro.OcultaCanceladas)
        Partes << QStringLiteral("fora as canceladas");
    return Partes.join(QLatin1Char(' ')) + QLatin1Char('.');
}
