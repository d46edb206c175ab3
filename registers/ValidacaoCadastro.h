#pragma once

#include "DefinicaoCadastro.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

// A row's texts, as the operator typed them or a file holds them, by column name (as the
// definitions write it: "CPFCNPJ").
using TTextosCadastro = QHash<QString, QString>;

// A row's values as they are stored, by column name; null for a field left empty.
using TValoresCadastro = QHash<QString, QVariant>;

// The value stored for a field's text, or the sentence that refuses it (naming the field and saying
// what to do). An empty text is null, and refused for a required field.
struct TValorCampo {
    QVariant Valor;
    QString Erro;
};
TValorCampo ValidaCampo(const TCampoCadastro& Campo, const QString& Texto);

// Every field of the register among Textos, checked; the columns Textos has beyond the
// register's fields are left out.
struct TValidacao {
    TValoresCadastro Valores;
    QStringList Erros;
};
TValidacao ValidaCadastro(const TCadastro& Cadastro, const TTextosCadastro& Textos);

// The sentences for the required fields a new row would lack, Textos not naming them at all.
QStringList FaltamObrigatorios(const TCadastro& Cadastro, const TTextosCadastro& Textos);

// The text a stored value is shown and edited as: decimals as the locale writes them, a CEP as
// 00000-000.
QString TextoDoValor(const TCampoCadastro& Campo, const QVariant& Valor);
