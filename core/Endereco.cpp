#include "Endereco.h"

#include "CpfCnpj.h"

#include <QRegularExpression>

QString FormataCep(const QString& Texto) {
    const QString Digitos = DigitosDoNumero(Texto);
    if (Digitos.size() != 8) return Texto.trimmed();
    return Digitos.left(5) + QLatin1Char('-') + Digitos.mid(5);
}

QString CepGuardado(const QString& Valor) {
    const QString Digitos = DigitosDoNumero(Valor);
    return FormataCep(!Digitos.isEmpty() && Digitos.size() < 8 ? Digitos.rightJustified(8, u'0') : Valor);
}

bool EmailValido(const QString& Texto) {
    static const QRegularExpression Forma(QStringLiteral(R"(^[^@\s]+@[^@\s.][^@\s]*\.[^@\s.]+$)"));
    return Forma.match(Texto).hasMatch();
}
