/*
 * Keeps the state codes in one list built on first use, and checks a typed code against it.
 */
#include "Uf.h"

const QStringList& UnidadesFederativas() {
    static const QStringList Siglas = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
        QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
        QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
        QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
        QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
        QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO")};
    return Siglas;
}

// Trimmed and upper-cased first, so " go" is accepted as "GO".
bool UfValida(const QString& Texto) { return UnidadesFederativas().contains(Texto.trimmed().toUpper()); }
