#pragma once

#include <QString>

// A record-set filter of the form  FIELD LIKE 'pattern'  ('' inside the quotes is one quote,
// % any run of characters, _ one character). Case folding covers accented letters too.
class RecordFilter {
public:
    // Raises EVtmError when the expression is not of that form.
    static RecordFilter Parse(const QString& Expression);

    const QString& FieldName() const { return FFieldName; }
    bool Matches(const QString& Value, bool CaseInsensitive) const;

private:
    QString FFieldName;
    QString FPattern;
};

// SQL LIKE matching of Text against Pattern.
bool LikeMatch(const QString& Text, const QString& Pattern);
