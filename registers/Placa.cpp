#include "Placa.h"

#include <QRegularExpression>

QString NormalizaPlaca(const QString& Texto) {
    QString Placa = Texto.toUpper();
    Placa.removeIf([](QChar C) { return C == QLatin1Char('-') || C.isSpace(); });
    return Placa;
}

bool PlacaValida(const QString& Texto) {
    // The fifth character is a digit in the old plates and a letter in the Mercosul ones.
    static const QRegularExpression Formato(QStringLiteral("^[A-Z]{3}[0-9][A-Z0-9][0-9]{2}$"));
    return Formato.match(NormalizaPlaca(Texto)).hasMatch();
}

QString PlacaComHifen(const QString& Texto) {
    const QString Placa = NormalizaPlaca(Texto);
    return Placa.size() > 3 ? Placa.first(3) + QLatin1Char('-') + Placa.sliced(3) : Placa;
}
