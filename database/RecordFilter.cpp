/*
 * Parses a FIELD LIKE 'pattern' expression and matches values against it. The pattern is kept both
 * as given and folded, for search that ignores case and accents. Parse notes when the pattern is a
 * single %text% with no other wildcard, in which case matching is a substring search. Any other
 * pattern goes through LikeMatch's wildcard walk.
 */
#include "RecordFilter.h"

#include "uAux.h"

#include <QRegularExpression>

RecordFilter RecordFilter::Parse(const QString& Expression) {
    static const QRegularExpression Form(QStringLiteral("^\\s*(\\w+)\\s+LIKE\\s+'((?:[^']|'')*)'\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::UseUnicodePropertiesOption);
    const auto Match = Form.match(Expression);
    if (!Match.hasMatch()) throw EVtmError(QStringLiteral("Expressão de filtro inválida: %1").arg(Expression));
    RecordFilter Filter;
    Filter.FFieldName = Match.captured(1);
    // Doubled quotes inside the literal become one, so 'O''Brien' yields O'Brien.
    Filter.FPattern = Match.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"));
    Filter.FFoldedPattern = FoldForSearch(Filter.FPattern);
    // Inner is the pattern without its first and last character. For %abc% it is abc, which
    // qualifies as a plain substring, while %a_c% does not.
    const QStringView Inner = QStringView(Filter.FPattern).mid(1).chopped(Filter.FPattern.size() >= 2 ? 1 : 0);
    Filter.FSimpleContains = Filter.FPattern.size() >= 2 && Filter.FPattern.startsWith(QLatin1Char('%')) &&
                             Filter.FPattern.endsWith(QLatin1Char('%')) && !Inner.contains(QLatin1Char('%')) &&
                             !Inner.contains(QLatin1Char('_'));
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

// Text with no character at or above 0x80 is only lowercased. Other text is decomposed, its
// combining accents are dropped, and the result is case-folded, so Ação becomes acao.
QString FoldForSearch(const QString& Text) {
    bool Plain = true;
    for (const QChar Char : Text)
        if (Char.unicode() >= 0x80) {
            Plain = false;
            break;
        }
    if (Plain) return Text.toLower();
    QString Folded = Text.normalized(QString::NormalizationForm_D);
    Folded.removeIf([](QChar Char) { return Char.category() == QChar::Mark_NonSpacing; });
    return Folded.toCaseFolded();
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
    while (P < Pattern.size() && Pattern[P] == QLatin1Char('%')) ++P;
    return P == Pattern.size();
}
