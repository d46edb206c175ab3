/*
 * Turns texts typed in a window or read from a file into the values stored, field by field; each
 * refusal is a sentence naming the field's label and quoting the text. ValidaCampo trims the text
 * and handles empty fields and control characters. Valor then checks the field's format first and
 * its type after, and ValidaCampo finally checks the length of text values. ValidaCadastro runs
 * this over the columns present in the texts, keeping values and sentences apart.
 * FaltamObrigatorios adds the mandatory fields that are absent, and TextoDoValor goes the other
 * way, from stored value to shown text.
 */
#include "ValidacaoCadastro.h"

#include "CpfCnpj.h"
#include "Endereco.h"
#include "FieldValue.h"
#include "Placa.h"
#include "Uf.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
// Longest quote in a sentence, in UTF-16 units, ellipsis included.
constexpr qsizetype CitacaoMaxima = 60;

// A number typed in a form: as the station's screens show it, as Brazilian spreadsheets write it
// (1.234,5), or with a decimal point.
std::optional<double> Numero(const QString& Texto) {
    for (const QLocale& Locale : {QLocale(), QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale::c()}) {
        bool Ok = false;
        const double Valor = Locale.toDouble(Texto, &Ok);
        if (Ok && std::isfinite(Valor)) return Valor;
    }
    return std::nullopt;
}

// %1 in the template is the field's label, and %2 the quoted text.
QString Frase(const char* Modelo, const TCampoCadastro& Campo, const QString& Texto) {
    return QString::fromUtf8(Modelo).arg(Campo.Rotulo, ValorCitado(Texto));
}

// A line break is kept, as a quoted field of a file brings it; any other control character (a NUL
// of a damaged file, a tab) would garble the lists and the ticket.
bool Controle(QChar C) { return C.category() == QChar::Other_Control && C != QLatin1Char('\n'); }

// A code as the list writes it, or as a spreadsheet leaves it without its leading zero ("1" for
// "01").
bool MesmoCodigo(const TCodigoCampo& Codigo, const QString& Texto) {
    // Besides an exact match, the text must be unchanged by DigitosDoNumero and read as the same
    // number as the code. So "1" matches "01", while "+1" and " 1" do not.
    const QString Escrito = QLatin1String(Codigo.Codigo);
    if (Texto == Escrito) return true;
    bool Ok = false;
    const qint64 Numero = Texto.toLongLong(&Ok);
    return Ok && DigitosDoNumero(Texto) == Texto && Numero == Escrito.toLongLong();
}

// Stores the code as the list writes it, not as typed, so "1" is saved as "01" in a text field, or
// as the number in an integer one. With no match, the sentence lists every code's Texto.
QVariant ValorDoCodigo(const TCampoCadastro& Campo, const QString& Texto, QString& Erro) {
    for (const TCodigoCampo& Codigo : Campo.Codigos) {
        if (!MesmoCodigo(Codigo, Texto)) continue;
        const QString Escrito = QLatin1String(Codigo.Codigo);
        if (Campo.Tipo == TTipoCampo::Inteiro) return QVariant::fromValue<qint64>(Escrito.toLongLong());
        return Escrito;
    }
    QStringList Lista;
    for (const TCodigoCampo& Codigo : Campo.Codigos)
        Lista << Codigo.Texto();
    Erro = Frase("O campo %1 não tem um código da lista (%2): use um destes: ", Campo, Texto) +
           Lista.join(QStringLiteral(", ")) + QLatin1Char('.');
    return {};
}

// The value of a filled field's trimmed text; sets Erro when it is refused.
QVariant Valor(const TCampoCadastro& Campo, const QString& Texto, std::optional<TDecimalCsv> Decimal,
               QString& Erro) {
    // Sets Erro and returns a null value, so the caller tests Erro rather than the value.
    auto Recusa = [&](const char* Modelo) {
        Erro = Frase(Modelo, Campo, Texto);
        return QVariant();
    };
    // Computed once for the CEP, município and digits formats.
    const QString Digitos = DigitosDoNumero(Texto);
    switch (Campo.Formato) {
    case TFormato::Cpf:
        if (!CpfValido(Texto)) return Recusa("O campo %1 não tem um CPF válido (%2): confira os dígitos.");
        return FormataCpfCnpj(Texto);
    case TFormato::CpfCnpj:
        if (!CpfValido(Texto) && !CnpjValido(Texto))
            return Recusa("O campo %1 não tem um CPF nem um CNPJ válido (%2): confira os dígitos.");
        return FormataCpfCnpj(Texto);
    case TFormato::Placa:
        if (!PlacaValida(Texto))
            return Recusa("O campo %1 não tem uma placa válida (%2): use o formato ABC1234 ou ABC1D23.");
        return NormalizaPlaca(Texto);
    case TFormato::Uf:
        if (!UfValida(Texto))
            return Recusa("O campo %1 não tem uma UF válida (%2): use a sigla do estado, como SP ou GO.");
        return Texto.toUpper();
    case TFormato::Cep:
        if (Digitos.size() != 8)
            return Recusa("O campo %1 não tem um CEP válido (%2): informe os 8 dígitos, como 74000-000.");
        // "74000-000" is stored as 74000000. TextoDoValor passes CEPs through CepGuardado when
        // showing them.
        return QVariant::fromValue<qint64>(Digitos.toLongLong());
    case TFormato::Municipio:
        if (Digitos.size() != 7)
            return Recusa("O campo %1 não tem um código de município válido (%2): informe os 7 dígitos do "
                          "código do IBGE.");
        return QVariant::fromValue<qint64>(Digitos.toLongLong());
    case TFormato::Email:
        if (!EmailValido(Texto))
            return Recusa("O campo %1 não tem um e-mail válido (%2): use o formato nome@empresa.com.br.");
        // E-mail, Positivo and Livre go on to the type check. An accepted e-mail on a text field
        // is kept as typed, trimmed.
        break;
    case TFormato::Digitos:
        if (Digitos.isEmpty()) return Recusa("O campo %1 aceita só dígitos (%2): corrija-o.");
        return Digitos;
    case TFormato::Codigo:
        return ValorDoCodigo(Campo, Texto, Erro);
    case TFormato::Positivo:
    case TFormato::Livre:
        break;
    }
    switch (Campo.Tipo) {
    case TTipoCampo::Inteiro: {
        bool Ok = false;
        // Anything toLongLong rejects, such as "12,0" or "1.000", is refused, and so is a negative
        // number.
        const qint64 Inteiro = Texto.toLongLong(&Ok);
        if (!Ok) return Recusa("O campo %1 não tem um número inteiro (%2): corrija-o.");
        if (Inteiro < 0) return Recusa("O campo %1 não pode ser negativo (%2): corrija-o.");
        return QVariant::fromValue<qint64>(Inteiro);
    }
    case TTipoCampo::Decimal: {
        // A file import gives its separator, so only NumeroCsv is tried and the sentence names
        // that separator. A form gives none, so Numero tries its locales.
        const std::optional<double> Numerico = Decimal ? NumeroCsv(Texto, *Decimal) : Numero(Texto);
        if (!Numerico && Decimal == TDecimalCsv::Virgula)
            return Recusa("O campo %1 não tem um número com vírgula decimal (%2): escreva-o como 12500 ou "
                          "12.500,5, ou importe o arquivo com o ponto decimal.");
        if (!Numerico && Decimal == TDecimalCsv::Ponto)
            return Recusa("O campo %1 não tem um número com ponto decimal (%2): escreva-o como 12500 ou "
                          "12500.5, sem separador de milhar, ou importe o arquivo com a vírgula decimal.");
        if (!Numerico) return Recusa("O campo %1 não tem um número (%2): escreva-o como 1234,5.");
        if (*Numerico < 0) return Recusa("O campo %1 não pode ser negativo (%2): corrija-o.");
        return NormalizeValue(*Numerico, FieldKind::Decimal);
    }
    case TTipoCampo::Texto:
        break;
    }
    return Texto;
}
} // namespace

// Control characters become U+FFFD. A text over 60 units keeps 59, or 58 when unit 58 starts a
// surrogate pair, and gains the ellipsis. For example, 100 letters give 59 letters plus "…".
QString ValorCitado(const QString& Texto) {
    QString Citado = Texto;
    for (QChar& C : Citado)
        if (Controle(C)) C = QChar::ReplacementCharacter;
    if (Citado.size() <= CitacaoMaxima) return Citado;
    qsizetype Corte = CitacaoMaxima - 1;
    if (Citado[Corte - 1].isHighSurrogate()) --Corte; // a character outside the BMP stays whole
    return Citado.left(Corte) + QStringLiteral("…");
}

TValorCampo ValidaCampo(const TCampoCadastro& Campo, const QString& Texto,
                        std::optional<TDecimalCsv> Decimal) {
    // An empty or blank text counts as not filled.
    const QString Aparado = Texto.trimmed();
    if (Aparado.isEmpty()) {
        if (Campo.Obrigatorio)
            return {{}, QStringLiteral("O campo %1 é obrigatório: preencha-o.").arg(Campo.Rotulo)};
        // An optional blank field yields a null value with no error; ValidaCadastro stores that
        // null, so blanking a field clears it.
        return {};
    }
    // Only the first control character found is reported, with its code.
    if (const auto C = std::find_if(Aparado.cbegin(), Aparado.cend(), Controle); C != Aparado.cend())
        return {{},
                QStringLiteral("O campo %1 tem um caractere de controle, de código %2 (%3): apague-o.")
                    .arg(Campo.Rotulo)
                    .arg(C->unicode())
                    .arg(ValorCitado(Aparado))};
    TValorCampo Resultado;
    Resultado.Valor = Valor(Campo, Aparado, Decimal, Resultado.Erro);
    // Measured on the value as stored, so a CPF counts with its punctuation; the check applies
    // only to text fields that had no error.
    const qsizetype Tamanho = Resultado.Valor.toString().size();
    if (Resultado.Erro.isEmpty() && Campo.Tipo == TTipoCampo::Texto && Tamanho > Campo.Tamanho)
        Resultado = {{},
                     QStringLiteral("O campo %1 aceita até %2 caracteres e recebeu %3: abrevie-o.")
                         .arg(Campo.Rotulo)
                         .arg(Campo.Tamanho)
                         .arg(Tamanho)};
    return Resultado;
}

TValidacao ValidaCadastro(const TCadastro& Cadastro, const TTextosCadastro& Textos,
                          std::optional<TDecimalCsv> Decimal) {
    TValidacao Validacao;
    // A column absent from Textos yields neither a value nor an error.
    for (const TCampoCadastro& Campo : Cadastro.Campos) {
        const auto Texto = Textos.constFind(Campo.Coluna);
        if (Texto == Textos.constEnd()) continue;
        TValorCampo Resultado = ValidaCampo(Campo, *Texto, Decimal);
        if (!Resultado.Erro.isEmpty())
            Validacao.Erros << Resultado.Erro;
        else
            Validacao.Valores.insert(Campo.Coluna, Resultado.Valor);
    }
    return Validacao;
}

QStringList FaltamObrigatorios(const TCadastro& Cadastro, const TTextosCadastro& Textos) {
    QStringList Erros;
    for (const TCampoCadastro& Campo : Cadastro.Campos)
        if (Campo.Obrigatorio && !Textos.contains(Campo.Coluna)) Erros << ValidaCampo(Campo, QString()).Erro;
    return Erros;
}

QString TextoDoValor(const TCampoCadastro& Campo, const QVariant& Valor) {
    // A non-null CEP goes through CepGuardado. Decimal fields are formatted as decimals, and every
    // other field with the Unknown kind.
    if (Campo.Formato == TFormato::Cep && !Valor.isNull()) return CepGuardado(Valor.toString());
    return FormatValueAsText(Valor,
                             Campo.Tipo == TTipoCampo::Decimal ? FieldKind::Decimal : FieldKind::Unknown);
}
