/*
 * Rewrites a statement's SQLite-style parameters into the server's $N form in one left-to-right
 * pass, copying quoted texts, quoted names and comments unchanged so a ? or :word inside them
 * stays literal.
 */
#include "PgPlaceholders.h"

namespace {
bool NameChar(QChar Char) { return Char.isLetterOrNumber() || Char == QLatin1Char('_'); }

// Where the quoted text, quoted name or comment starting at At ends (one past it).
qsizetype SkipQuoted(const QString& Sql, qsizetype At) {
    // The opening character, ' or ", is also the one that closes, so both quote kinds share this
    // scan.
    const QChar Quote = Sql[At];
    for (qsizetype Index = At + 1; Index < Sql.size(); ++Index) {
        if (Sql[Index] != Quote) continue;
        // A doubled quote is the quote itself.
        if (Index + 1 < Sql.size() && Sql[Index + 1] == Quote) {
            ++Index;
            continue;
        }
        return Index + 1;
    }
    // An unclosed quote swallows the rest of the statement.
    return Sql.size();
}
} // namespace

PgPlaceholders TranslatePlaceholders(const QString& Sql) {
    PgPlaceholders Result;
    QString& Out = Result.Sql;
    Out.reserve(Sql.size() + 8);
    qsizetype At = 0;
    while (At < Sql.size()) {
        const QChar Char = Sql[At];
        const QChar Next = At + 1 < Sql.size() ? Sql[At + 1] : QChar();
        if (Char == QLatin1Char('\'') || Char == QLatin1Char('"')) {
            const qsizetype End = SkipQuoted(Sql, At);
            Out += Sql.mid(At, End - At);
            At = End;
        } else if (Char == QLatin1Char('-') && Next == QLatin1Char('-')) {
            // The newline itself is not consumed here; the plain-character branch copies it
            // afterwards.
            qsizetype End = Sql.indexOf(QLatin1Char('\n'), At);
            End = End < 0 ? Sql.size() : End;
            Out += Sql.mid(At, End - At);
            At = End;
        } else if (Char == QLatin1Char('/') && Next == QLatin1Char('*')) {
            qsizetype End = Sql.indexOf(QStringLiteral("*/"), At + 2);
            End = End < 0 ? Sql.size() : End + 2;
            Out += Sql.mid(At, End - At);
            At = End;
        } else if (Char == QLatin1Char(':') && Next == QLatin1Char(':')) {
            // Both colons are copied together so the second one is never read as the start of a
            // :name.
            Out += QStringLiteral("::");
            At += 2;
        } else if (Char == QLatin1Char('?')) {
            qsizetype End = At + 1;
            while (End < Sql.size() && Sql[End].isDigit())
                ++End;
            // A bare ? takes one past the highest position so far: "?, ?5, ?" becomes $1, $5, $6.
            const int Position = End > At + 1 ? Sql.mid(At + 1, End - At - 1).toInt() : Result.Count + 1;
            Result.Count = qMax(Result.Count, Position);
            Out += QLatin1Char('$') + QString::number(Position);
            At = End;
        } else if (Char == QLatin1Char(':') && (Next.isLetter() || Next == QLatin1Char('_'))) {
            qsizetype End = At + 1;
            while (End < Sql.size() && NameChar(Sql[End]))
                ++End;
            const QString Name = Sql.mid(At, End - At);
            // An unknown name yields 0, which no position uses because positions start at 1; a
            // repeated :id reuses its first $N.
            int Position = Result.Positions.value(Name);
            if (!Position) {
                Position = ++Result.Count;
                Result.Positions.insert(Name, Position);
            }
            Out += QLatin1Char('$') + QString::number(Position);
            At = End;
        } else {
            Out += Char;
            ++At;
        }
    }
    return Result;
}
