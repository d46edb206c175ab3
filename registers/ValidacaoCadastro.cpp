#include "ValidacaoCadastro.h"

#include "CpfCnpj.h"
#include "Endereco.h"
#include "FieldValue.h"
#include "Placa.h"
#include "Uf.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace {
// A number as the station's screens show it, as Brazilian spreadsheets write it (1.234,5), or
// with a decimal point.
std::optional<double> Numero(const QString& Texto) {
    for (const QLocale& Locale : {QLocale(), QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale::c()}) {
        bool Ok = false;
        const double Valor = Locale.toDouble(Texto, &Ok);
        if (Ok && std::isfinite(Valor)) return Valor;
    }
    return std::nullopt;
}

QString Frase(const char* Modelo, const TCampoCadastro& Campo, const QString& Texto) {
    return QString::fromUtf8(Modelo).arg(Campo.Rotulo, Texto);
}

// The value of a filled field's trimmed text; sets Erro when it is refused.
QVariant Valor(const TCampoCadastro& Campo, const QString& Texto, QString& Erro) {
    auto Recusa = [&](const char* Modelo) {
        Erro = Frase(Modelo, Campo, Texto);
        return QVariant();
    };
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
        return QVariant::fromValue<qint64>(Digitos.toLongLong());
    case TFormato::Municipio:
        if (Digitos.size() != 7)
            return Recusa("O campo %1 não tem um código de município válido (%2): informe os 7 dígitos do "
                          "código do IBGE.");
        return QVariant::fromValue<qint64>(Digitos.toLongLong());
    case TFormato::Email:
        if (!EmailValido(Texto))
            return Recusa("O campo %1 não tem um e-mail válido (%2): use o formato nome@empresa.com.br.");
        break;
    case TFormato::Digitos:
        if (Digitos.isEmpty()) return Recusa("O campo %1 aceita só dígitos (%2): corrija-o.");
        return Digitos;
    case TFormato::Positivo:
    case TFormato::Livre:
        break;
    }
    switch (Campo.Tipo) {
    case TTipoCampo::Inteiro: {
        bool Ok = false;
        const qint64 Inteiro = Texto.toLongLong(&Ok);
        if (!Ok) return Recusa("O campo %1 não tem um número inteiro (%2): corrija-o.");
        if (Inteiro < 0) return Recusa("O campo %1 não pode ser negativo (%2): corrija-o.");
        return QVariant::fromValue<qint64>(Inteiro);
    }
    case TTipoCampo::Decimal: {
        const std::optional<double> Decimal = Numero(Texto);
        if (!Decimal) return Recusa("O campo %1 não tem um número (%2): escreva-o como 1234,5.");
        if (*Decimal < 0) return Recusa("O campo %1 não pode ser negativo (%2): corrija-o.");
        return NormalizeValue(*Decimal, FieldKind::Decimal);
    }
    case TTipoCampo::Texto:
        break;
    }
    return Texto;
}
} // namespace

TValorCampo ValidaCampo(const TCampoCadastro& Campo, const QString& Texto) {
    const QString Aparado = Texto.trimmed();
    if (Aparado.isEmpty()) {
        if (Campo.Obrigatorio)
            return {{}, QStringLiteral("O campo %1 é obrigatório: preencha-o.").arg(Campo.Rotulo)};
        return {};
    }
    TValorCampo Resultado;
    Resultado.Valor = Valor(Campo, Aparado, Resultado.Erro);
    const qsizetype Tamanho = Resultado.Valor.toString().size();
    if (Resultado.Erro.isEmpty() && Campo.Tipo == TTipoCampo::Texto && Tamanho > Campo.Tamanho)
        Resultado = {{},
                     QStringLiteral("O campo %1 aceita até %2 caracteres e recebeu %3: abrevie-o.")
                         .arg(Campo.Rotulo)
                         .arg(Campo.Tamanho)
                         .arg(Tamanho)};
    return Resultado;
}

TValidacao ValidaCadastro(const TCadastro& Cadastro, const TTextosCadastro& Textos) {
    TValidacao Validacao;
    for (const TCampoCadastro& Campo : Cadastro.Campos) {
        const auto Texto = Textos.constFind(Campo.Coluna);
        if (Texto == Textos.constEnd()) continue;
        TValorCampo Resultado = ValidaCampo(Campo, *Texto);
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
    if (Campo.Formato == TFormato::Cep && !Valor.isNull()) return CepGuardado(Valor.toString());
    return FormatValueAsText(Valor,
                             Campo.Tipo == TTipoCampo::Decimal ? FieldKind::Decimal : FieldKind::Unknown);
}
