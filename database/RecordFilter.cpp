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
    Filter.FPattern = Match.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return Filter;
}

bool RecordFilter::Matches(const QString& Value, bool CaseInsensitive) const {
    if (CaseInsensitive) return LikeMatch(Value.toCaseFolded(), FPattern.toCaseFolded());
    return LikeMatch(Value, FPattern);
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
