/*
 * Names, lists and thins the program's own copies: CopiasNaPasta turns file names back into times
 * and sorts them newest first, and CopiasParaApagar picks from that order which to delete.
 */
#include "RotacaoCopias.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace {
const QString FormatoData = QStringLiteral("yyyyMMdd-HHmmss");
} // namespace

QString NomeDaCopia(const QDateTime& Quando) {
    return QStringLiteral("LOCAL-%1.DB").arg(Quando.toString(FormatoData));
}

std::vector<TCopiaNaPasta> CopiasNaPasta(const QString& Pasta) {
    // Names that match but hold no real date, such as a thirteenth month, fail fromString and are
    // skipped.
    static const QRegularExpression Nome(QStringLiteral("^LOCAL-(\\d{8}-\\d{6})\\.DB$"));
    std::vector<TCopiaNaPasta> Copias;
    const QDir Dir(Pasta);
    for (const QString& Arquivo : Dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch Match = Nome.match(Arquivo);
        if (!Match.hasMatch()) continue;
        const QDateTime Feita = QDateTime::fromString(Match.captured(1), FormatoData);
        if (Feita.isValid()) Copias.push_back({Dir.filePath(Arquivo), Feita});
    }
    std::sort(Copias.begin(), Copias.end(),
              [](const TCopiaNaPasta& A, const TCopiaNaPasta& B) { return A.Feita > B.Feita; });
    return Copias;
}

QStringList CopiasParaApagar(const std::vector<TCopiaNaPasta>& Copias, int Manter, const QDate& Hoje,
                             qint64 PesagensAtuais, const std::function<qint64(const QString&)>& PesagensDe) {
    // Example: on 15 March the window starts on 1 April of the year before, twelve calendar months
    // including this one.
    const QDate PrimeiroMes = QDate(Hoje.year(), Hoje.month(), 1).addMonths(-11);
    std::set<int> MesesGuardados; // year * 12 + month of each month whose newest copy stays
    std::vector<bool> Fica(Copias.size());
    for (std::size_t Indice = 0; Indice < Copias.size(); ++Indice) {
        const QDate Dia = Copias[Indice].Feita.date();
        // insert succeeds only for the first copy seen in its month, the newest, since the list
        // runs newest first.
        const bool DoMes = Dia >= PrimeiroMes && MesesGuardados.insert(Dia.year() * 12 + Dia.month()).second;
        Fica[Indice] = int(Indice) < Manter || DoMes;
    }
    // The newest copy with more weighings than the file stays: looked for newest first, and no
    // further than the oldest copy that would go.
    const auto UltimaQueSai = std::find(Fica.rbegin(), Fica.rend(), false);
    // Ate is one past the last copy marked to go; when nothing goes it is 0 and PesagensDe is
    // never called.
    const std::size_t Ate = std::size_t(Fica.rend() - UltimaQueSai);
    for (std::size_t Indice = 0; Indice < Ate; ++Indice) {
        // A copy already kept still ends the search when it holds more weighings, leaving the
        // marks as they are.
        if (PesagensDe(Copias[Indice].Arquivo) <= PesagensAtuais) continue;
        Fica[Indice] = true;
        break;
    }
    QStringList Apagar;
    for (std::size_t Indice = 0; Indice < Copias.size(); ++Indice)
        if (!Fica[Indice]) Apagar << Copias[Indice].Arquivo;
    return Apagar;
}
