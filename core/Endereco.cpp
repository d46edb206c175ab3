/*
 * Formats a CEP or a phone and checks an e-mail's form; CEP and phone are first cut down to their
 * digits by DigitosDoNumero, and a digit count that fits neither pattern leaves the text as typed,
 * only trimmed.
 */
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
    // A digit run shorter than 8 is padded with leading zeros before formatting: the stored
    // 1310100 becomes 01310100, then 01310-100.
    return FormataCep(!Digitos.isEmpty() && Digitos.size() < 8 ? Digitos.rightJustified(8, u'0') : Valor);
}

QString FormataTelefone(const QString& Texto) {
    const QString Digitos = DigitosDoNumero(Texto);
    if ((Digitos.size() != 10 && Digitos.size() != 11) || Digitos.startsWith(u'0')) return Texto.trimmed();
    const qsizetype Prefixo = Digitos.size() - 6; // the number's first part: 4 or 5 digits
    return QStringLiteral("(%1) %2-%3").arg(Digitos.left(2), Digitos.mid(2, Prefixo), Digitos.right(4));
}

bool EmailValido(const QString& Texto) {
    static const QRegularExpression Forma(QStringLiteral(R"(^[^@\s]+@[^@\s.][^@\s]*\.[^@\s.]+$)"));
    return Forma.match(Texto).hasMatch();
}
