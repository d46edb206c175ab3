/*
 * Maps the pesagem.obrigatorios setting to the weighing entries a station requires. The
 * comma-separated names are trimmed and lower-cased, then matched against the fixed list of four
 * entries, whose order the result keeps. TextoCamposObrigatorios writes the keys back, joined by
 * commas.
 */
#include "CamposObrigatorios.h"

#include "Configuracao.h"

#include <QStringList>

const QList<TCampoObrigatorio>& CamposPesagem() {
    // Built once on first call; callers get a reference to the same list.
    static const QList<TCampoObrigatorio> Campos{
        {QStringLiteral("motorista"), QStringLiteral("Motorista")},
        {QStringLiteral("pessoa"), QStringLiteral("Cliente/Fornecedor")},
        {QStringLiteral("local"), QStringLiteral("Local")},
        {QStringLiteral("produto"), QStringLiteral("Produto")}};
    return Campos;
}

QList<TCampoObrigatorio> LeCamposObrigatorios(const TConfiguracao& Configuracao) {
    QStringList Nomes;
    // Typed by hand in another program, the list may have blanks or capitals.
    for (const QString& Nome :
         Configuracao.Valor(ChaveConfig::PesagemObrigatorios, QString()).split(QLatin1Char(',')))
        Nomes << Nome.trimmed().toLower();
    QList<TCampoObrigatorio> Campos;
    for (const TCampoObrigatorio& Campo : CamposPesagem())
        if (Nomes.contains(Campo.Chave)) Campos << Campo;
    return Campos;
}

QString TextoCamposObrigatorios(const QList<TCampoObrigatorio>& Campos) {
    QStringList Nomes;
    for (const TCampoObrigatorio& Campo : Campos)
        Nomes << Campo.Chave;
    return Nomes.join(QLatin1Char(','));
}
