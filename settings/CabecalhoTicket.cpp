/*
 * Builds, checks and stores the ticket letterhead. Padrao assembles up to three lines from the
 * company's data, and EmVigor prefers the stored setting over it. Grava checks the text through
 * Problemas and stores it only when it differs from the normalized default; otherwise it removes
 * the key. Normaliza gives the common form used both for the limits and for that comparison.
 */
#include "CabecalhoTicket.h"

#include "Configuracao.h"
#include "Endereco.h"
#include "uAux.h"

#include <optional>

namespace {
// The texts that are not empty, trimmed, joined with Separador.
QString JuntaPreenchidos(const QStringList& Partes, const QString& Separador) {
    QStringList Preenchidas;
    for (const QString& Parte : Partes)
        if (!Parte.trimmed().isEmpty()) Preenchidas << Parte.trimmed();
    return Preenchidas.join(Separador);
}

QString Prefixado(const QString& Prefixo, const QString& Valor) {
    // A blank value drops its label too, so no bare "CEP " is printed.
    return Valor.trimmed().isEmpty() ? QString() : Prefixo + Valor.trimmed();
}

} // namespace

namespace CabecalhoTicket {
QString Padrao(const TDadosEmpresa& Empresa) {
    // The letterhead would say nothing of the company yet.
    if (Empresa.SemDadosProprios()) return Exemplo;
    // Example: Rua "Av. Goiás", an empty Numero and Bairro "Centro" give "Av. Goiás - Centro" as
    // the second line.
    const QString Endereco = JuntaPreenchidos({Empresa.Rua, Empresa.Numero}, QStringLiteral(", "));
    return JuntaPreenchidos(
        {Empresa.Nome, JuntaPreenchidos({Endereco, Empresa.Bairro}, QStringLiteral(" - ")),
         JuntaPreenchidos({Prefixado(QStringLiteral("CEP "), FormataCep(Empresa.Cep)),
                           Prefixado(QStringLiteral("FONE "), FormataTelefone(Empresa.Telefone))},
                          QStringLiteral(" - "))},
        QStringLiteral("\n"));
}

QString EmVigor(const TConfiguracao& Configuracao, const TDadosEmpresa& Empresa) {
    // value_or's argument is evaluated first, so the default is built even when a stored text
    // exists.
    return Configuracao.Le(ChaveConfig::TicketCabecalho).value_or(Padrao(Empresa));
}

QString EmVigor(DbConnection& Conexao, int IdcEmpresa) {
    return EmVigor(TConfiguracao(Conexao), TDadosEmpresa::Le(Conexao, IdcEmpresa));
}

QString Normaliza(const QString& Texto) {
    // Example: "\r\n  Empresa  \r\n\r\n" becomes "Empresa"; empty lines inside the text are kept,
    // only trimmed.
    QStringList Linhas = QString(Texto).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
    for (QString& Linha : Linhas)
        Linha = Linha.trimmed();
    while (!Linhas.isEmpty() && Linhas.first().isEmpty())
        Linhas.removeFirst();
    while (!Linhas.isEmpty() && Linhas.last().isEmpty())
        Linhas.removeLast();
    return Linhas.join(u'\n');
}

QStringList Problemas(const QString& Texto) {
    const QString Normal = Normaliza(Texto);
    QStringList Lista;
    // An empty text has no lines; otherwise the count is the newlines plus one, so "A\nB" counts
    // 2. Both limits apply to the normalized text, so trimmed blanks and outer empty lines do not
    // count.
    const qsizetype Linhas = Normal.isEmpty() ? 0 : Normal.count(u'\n') + 1;
    if (Linhas > MaxLinhas)
        Lista << QStringLiteral("O cabeçalho do ticket tem %1 linhas: use no máximo %2.")
                     .arg(Linhas)
                     .arg(MaxLinhas);
    if (Normal.size() > MaxCaracteres)
        Lista << QStringLiteral("O cabeçalho do ticket tem %1 caracteres: use no máximo %2.")
                     .arg(Normal.size())
                     .arg(MaxCaracteres);
    return Lista;
}

void Grava(TConfiguracao& Configuracao, const QString& Texto, const TDadosEmpresa& Empresa) {
    const QStringList Erros = Problemas(Texto);
    if (!Erros.isEmpty())
        throw EVtmError(QStringLiteral("O cabeçalho do ticket não foi gravado:\n") +
                        Erros.join(QLatin1Char('\n')));
    const QString Normal = Normaliza(Texto);
    // Comparing normalized forms keeps a default retyped with other spacing from being stored.
    const bool Padronizado = Normal == Normaliza(Padrao(Empresa));
    // nullopt makes TConfiguracao::Grava delete the key; a key that is already absent is skipped
    // there as unchanged.
    Configuracao.Grava({{ChaveConfig::TicketCabecalho, Padronizado ? std::nullopt : std::optional(Normal)}});
}
} // namespace CabecalhoTicket
