#include "CpfCnpj.h"

namespace {
// The check digit of Digitos: each digit weighed from the right by 2, 3, ... up to PesoMaximo and
// again from 2 (the CNPJ's weights go up to 9, the CPF's never wrap).
int DigitoVerificador(QStringView Digitos, int PesoMaximo) {
    int Soma = 0;
    int Peso = 2;
    for (qsizetype Indice = Digitos.size() - 1; Indice >= 0; --Indice) {
        Soma += Digitos[Indice].digitValue() * Peso;
        Peso = Peso == PesoMaximo ? 2 : Peso + 1;
    }
    const int Resto = Soma % 11;
    return Resto < 2 ? 0 : 11 - Resto;
}

bool Valido(const QString& Texto, qsizetype Tamanho, int PesoMaximo) {
    const QString Digitos = DigitosDoNumero(Texto);
    if (Digitos.size() != Tamanho || Digitos.count(Digitos[0]) == Tamanho) return false;
    const QStringView Numero(Digitos);
    return DigitoVerificador(Numero.first(Tamanho - 2), PesoMaximo) == Numero[Tamanho - 2].digitValue() &&
           DigitoVerificador(Numero.first(Tamanho - 1), PesoMaximo) == Numero[Tamanho - 1].digitValue();
}
} // namespace

QString DigitosDoNumero(const QString& Texto) {
    QString Digitos;
    for (const QChar Caractere : Texto) {
        if (Caractere >= u'0' && Caractere <= u'9')
            Digitos += Caractere;
        else if (!Caractere.isPunct() && !Caractere.isSpace())
            return {};
    }
    return Digitos;
}

bool CpfValido(const QString& Texto) { return Valido(Texto, 11, 11); }

bool CnpjValido(const QString& Texto) { return Valido(Texto, 14, 9); }

QString FormataCpfCnpj(const QString& Texto) {
    const QString D = DigitosDoNumero(Texto);
    if (D.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(D.mid(0, 3), D.mid(3, 3), D.mid(6, 3), D.mid(9, 2));
    if (D.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(D.mid(0, 2), D.mid(2, 3), D.mid(5, 3), D.mid(8, 4), D.mid(12, 2));
    return Texto.trimmed();
}
