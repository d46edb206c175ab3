#include "DecimalCsv.h"

#include <QRegularExpression>

#include <cmath>

std::optional<double> NumeroCsv(const QString& Texto, TDecimalCsv Decimal) {
    // [0-9], not \d, which takes the digits of every script.
    static const QRegularExpression Virgula(
        QRegularExpression::anchoredPattern(QStringLiteral("-?([0-9]{1,3}(\\.[0-9]{3})+|[0-9]+)(,[0-9]+)?")));
    static const QRegularExpression Ponto(
        QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]+(\\.[0-9]+)?")));
    const bool Brasileiro = Decimal == TDecimalCsv::Virgula;
    if (!(Brasileiro ? Virgula : Ponto).match(Texto).hasMatch()) return std::nullopt;
    QString Simples = Texto;
    if (Brasileiro) Simples.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    // QString::toDouble reads the C convention whatever the PC's language.
    bool Ok = false;
    const double Valor = Simples.toDouble(&Ok);
    if (!Ok || !std::isfinite(Valor)) return std::nullopt;
    return Valor;
}
