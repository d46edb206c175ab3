#pragma once

#include "DecimalCsv.h"
#include "DefinicaoCadastro.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <optional>

// A row's texts, as the operator typed them or a file holds them, by column name (as the
// definitions write it: "CPFCNPJ").
using TTextosCadastro = QHash<QString, QString>;

// A row's values as they are stored, by column name; null for a field left empty.
using TValoresCadastro = QHash<QString, QVariant>;

// The value stored for a field's text, or the sentence that refuses it (naming the field and saying
// what to do). An empty text is null, and refused for a required field; a control character other
// than a line break is refused in any field. A decimal is read as the PC's language writes it (what
// is typed in a form), or by the convention Decimal gives (a file's).
struct TValorCampo {
    QVariant Valor;
    QString Erro;
};
TValorCampo ValidaCampo(const TCampoCadastro& Campo, const QString& Texto,
                        std::optional<TDecimalCsv> Decimal = std::nullopt);

// Every field of the register among Textos, checked; the columns Textos has beyond the
// register's fields are left out.
struct TValidacao {
    TValoresCadastro Valores;
    QStringList Erros;
};
TValidacao ValidaCadastro(const TCadastro& Cadastro, const TTextosCadastro& Textos,
                          std::optional<TDecimalCsv> Decimal = std::nullopt);

// A value of the operator's or of a file as a refusal quotes it: control characters shown as
// U+FFFD and a long one cut to 60 characters, the last of them "…".
QString ValorCitado(const QString& Texto);

// The sentences for the required fields a new row would lack, Textos not naming them at all.
QStringList FaltamObrigatorios(const TCadastro& Cadastro, const TTextosCadastro& Textos);

// The text a stored value is shown and edited as: decimals as the locale writes them, a CEP as
// 00000-000.
QString TextoDoValor(const TCampoCadastro& Campo, const QVariant& Valor);
