#include "CpfCnpj.h"

#include <algorithm>

namespace {
bool Digito(QChar Caractere) { return Caractere >= u'0' && Caractere <= u'9'; }
bool Maiuscula(QChar Caractere) { return Caractere >= u'A' && Caractere <= u'Z'; }

// The check digit of Numero: each character, worth its code less that of '0' (a digit its value, a
// letter from A = 17 on), weighed from the right by 2, 3, ... up to PesoMaximo and again from 2 (the
// CNPJ's weights go up to 9, the CPF's never wrap).
int DigitoVerificador(QStringView Numero, int PesoMaximo) {
    int Soma = 0;
    int Peso = 2;
    for (qsizetype Indice = Numero.size() - 1; Indice >= 0; --Indice) {
        Soma += (Numero[Indice].unicode() - u'0') * Peso;
        Peso = Peso == PesoMaximo ? 2 : Peso + 1;
    }
    const int Resto = Soma % 11;
    return Resto < 2 ? 0 : 11 - Resto;
}

// Whether Numero has the CPF's form (11 digits) or the CNPJ's (12 digits or capitals, 2 digits).
bool FormaCpf(QStringView Numero) {
    return Numero.size() == 11 && std::all_of(Numero.begin(), Numero.end(), Digito);
}
bool FormaCnpj(QStringView Numero) {
    return Numero.size() == 14 &&
           std::all_of(Numero.begin(), Numero.end() - 2, [](QChar C) { return Digito(C) || Maiuscula(C); }) &&
           Digito(Numero[12]) && Digito(Numero[13]);
}

bool DigitosConferem(QStringView Numero, int PesoMaximo) {
    const qsizetype Tamanho = Numero.size();
    if (Numero.count(Numero[0]) == Tamanho) return false;
    return DigitoVerificador(Numero.first(Tamanho - 2), PesoMaximo) == Numero[Tamanho - 2].digitValue() &&
           DigitoVerificador(Numero.first(Tamanho - 1), PesoMaximo) == Numero[Tamanho - 1].digitValue();
}
} // namespace

QString DigitosDoNumero(const QString& Texto) {
    QString Digitos;
    for (const QChar Caractere : Texto) {
        if (Digito(Caractere))
            Digitos += Caractere;
        else if (!Caractere.isPunct() && !Caractere.isSpace())
            return {};
    }
    return Digitos;
}

QString CpfCnpjSemPontuacao(const QString& Texto) {
    QString Numero;
    for (const QChar Caractere : Texto) {
        const QChar Capital =
            Caractere >= u'a' && Caractere <= u'z' ? QChar(Caractere.unicode() - 32) : Caractere;
        if (Digito(Capital) || Maiuscula(Capital))
            Numero += Capital;
        else if (Caractere != u'.' && Caractere != u'-' && Caractere != u'/' && !Caractere.isSpace())
            return {};
    }
    return Numero;
}

bool CpfValido(const QString& Texto) {
    const QString Numero = CpfCnpjSemPontuacao(Texto);
    return FormaCpf(Numero) && DigitosConferem(Numero, 11);
}

bool CnpjValido(const QString& Texto) {
    const QString Numero = CpfCnpjSemPontuacao(Texto);
    return FormaCnpj(Numero) && DigitosConferem(Numero, 9);
}

QString FormataCpfCnpj(const QString& Texto) {
    const QString N = CpfCnpjSemPontuacao(Texto);
    if (FormaCpf(N))
        return QStringLiteral("%1.%2.%3-%4").arg(N.mid(0, 3), N.mid(3, 3), N.mid(6, 3), N.mid(9, 2));
    if (FormaCnpj(N))
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(N.mid(0, 2), N.mid(2, 3), N.mid(5, 3), N.mid(8, 4), N.mid(12, 2));
    return Texto.trimmed();
}
