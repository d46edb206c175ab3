#pragma once

#include <QString>
#include <QStringMatcher>

// A record-set filter of the form  FIELD LIKE 'pattern'  ('' inside the quotes is one quote,
// % any run of characters, _ one character).
class RecordFilter {
public:
    // Raises EVtmError when the expression is not of that form.
    static RecordFilter Parse(const QString& Expression);

    const QString& FieldName() const { return FFieldName; }
    bool Matches(const QString& Value) const { return Match(Value, FPattern); }
    // For a value already passed through FoldForSearch.
    bool MatchesFolded(const QString& FoldedValue) const;
    // For "%text%": the folded text; a value that holds it holds every shorter part of it too,
    // which lets a search narrowed by one more keystroke look only at what it showed before.
    const QString& FoldedNeedle() const { return FFoldedNeedle; }

private:
    bool Match(const QString& Value, const QString& Pattern) const;

    QString FFieldName;
    QString FPattern;
    QString FFoldedPattern;
    bool FSimpleContains = false; // "%text%" with no other wildcard
    QString FFoldedNeedle;
    QStringMatcher FFoldedMatcher;
};

// A text as searches compare it: letter case and accents ignored ("João" and "JOAO" alike).
QString FoldForSearch(const QString& Text);

// SQL LIKE matching of Text against Pattern.
bool LikeMatch(const QString& Text, const QString& Pattern);
