#include "RecordFilter.h"

#include "uAux.h"

#include <array>

namespace {
// Reads  FIELD LIKE 'pattern'  in one pass, whatever the pattern's length: the field's name and
// the pattern with its doubled quotes made single. False when the text is not of that form.
bool LeExpressao(QStringView Texto, QString& Campo, QString& Padrao) {
    qsizetype At = 0;
    const qsizetype Fim = Texto.size();
    auto Brancos = [&] {
        const qsizetype Inicio = At;
        while (At < Fim && Texto[At].isSpace())
            ++At;
        return At > Inicio;
    };
    Brancos();
    const qsizetype InicioCampo = At;
    while (At < Fim && (Texto[At].isLetterOrNumber() || Texto[At] == QLatin1Char('_')))
        ++At;
    if (At == InicioCampo) return false;
    Campo = Texto.mid(InicioCampo, At - InicioCampo).toString();
    if (!Brancos() || Texto.mid(At, 4).compare(QLatin1String("LIKE"), Qt::CaseInsensitive) != 0) return false;
    At += 4;
    if (!Brancos() || At >= Fim || Texto[At] != QLatin1Char('\'')) return false;
    Padrao.clear();
    for (++At;; ++At) {
        if (At >= Fim) return false; // the quote is never closed
        if (Texto[At] != QLatin1Char('\'')) {
            Padrao += Texto[At];
        } else if (At + 1 < Fim && Texto[At + 1] == QLatin1Char('\'')) {
            Padrao += QLatin1Char('\'');
            ++At;
        } else {
            break;
        }
    }
    ++At;
    Brancos();
    return At == Fim;
}
} // namespace

RecordFilter RecordFilter::Parse(const QString& Expression) {
    RecordFilter Filter;
    if (!LeExpressao(Expression, Filter.FFieldName, Filter.FPattern))
        throw EVtmError(QStringLiteral("Expressão de filtro inválida: %1").arg(Expression));
    Filter.FFoldedPattern = FoldForSearch(Filter.FPattern);
    const QStringView Inner =
        QStringView(Filter.FPattern).mid(1).chopped(Filter.FPattern.size() >= 2 ? 1 : 0);
    Filter.FSimpleContains = Filter.FPattern.size() >= 2 && Filter.FPattern.startsWith(QLatin1Char('%')) &&
                             Filter.FPattern.endsWith(QLatin1Char('%')) &&
                             !Inner.contains(QLatin1Char('%')) && !Inner.contains(QLatin1Char('_'));
    if (Filter.FSimpleContains) {
        Filter.FFoldedNeedle = Filter.FFoldedPattern.mid(1).chopped(1);
        Filter.FFoldedMatcher.setPattern(Filter.FFoldedNeedle);
    }
    return Filter;
}

bool RecordFilter::Match(const QString& Value, const QString& Pattern) const {
    // The usual search, "%text%", is a plain substring test.
    if (FSimpleContains) return Value.contains(QStringView(Pattern).mid(1).chopped(1));
    return LikeMatch(Value, Pattern);
}

bool RecordFilter::MatchesFolded(const QString& FoldedValue) const {
    if (FSimpleContains) return FFoldedMatcher.indexIn(FoldedValue) >= 0;
    return LikeMatch(FoldedValue, FFoldedPattern);
}

namespace {
// The engine's folding: decomposed, the accents dropped, the case folded.
QString FoldByNormalizing(const QString& Text) {
    QString Folded = Text.normalized(QString::NormalizationForm_D);
    Folded.removeIf([](QChar Char) { return Char.category() == QChar::Mark_NonSpacing; });
    return Folded.toCaseFolded();
}
} // namespace

QString FoldForSearch(const QString& Text) {
    // Each Latin-1 character folds on its own, so their folds, made once by the engine, serve for
    // every text written in them (Portuguese is) at a fraction of the cost.
    static const std::array<QString, 256> Latin1 = [] {
        std::array<QString, 256> Folds;
        for (char16_t Code = 0; Code < 256; ++Code)
            Folds[Code] = FoldByNormalizing(QString(QChar(Code)));
        return Folds;
    }();
    char16_t Highest = 0;
    for (const QChar Char : Text)
        Highest = qMax(Highest, Char.unicode());
    if (Highest < 0x80) return Text.toLower();
    if (Highest >= 256) return FoldByNormalizing(Text);
    QString Folded;
    Folded.reserve(Text.size());
    for (const QChar Char : Text)
        Folded += Latin1[Char.unicode()];
    return Folded;
}

bool LikeMatch(const QString& Text, const QString& Pattern) {
    // Greedy matching with one backtrack point: the last % seen.
    qsizetype T = 0, P = 0, StarP = -1, StarT = 0;
    while (T < Text.size()) {
        if (P < Pattern.size() && (Pattern[P] == QLatin1Char('_') || Pattern[P] == Text[T])) {
            ++T;
            ++P;
        } else if (P < Pattern.size() && Pattern[P] == QLatin1Char('%')) {
            StarP = P++;
            StarT = T;
        } else if (StarP >= 0) {
            P = StarP + 1;
            T = ++StarT;
        } else {
            return false;
        }
    }
    while (P < Pattern.size() && Pattern[P] == QLatin1Char('%'))
        ++P;
    return P == Pattern.size();
}
