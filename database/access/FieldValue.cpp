/*
 * Converts field values between the forms the program handles: declared column types become
 * FieldDefs, values are normalized by kind to the in-memory types, shown as locale text, parsed
 * back from the operator's text, and written to or read from the timestamp storage form.
 * ParseValueText is the common path for text: NormalizeValue hands it any string given for a
 * numeric or date-time kind, and TimestampFromStorage is its last resort for dates. Display and
 * parsing both use the default QLocale, so they stay symmetric only while that locale is the same
 * for both.
 */
#include "FieldValue.h"

#include "uAux.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {
// Fixed width, so texts in this form sort as their times do and read back to the millisecond.
const QString StorageFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// The default locale, with its thousands separator dropped unless GroupThousands asks for it.
QLocale DisplayLocale(bool GroupThousands) {
    QLocale Locale;
    Locale.setNumberOptions(GroupThousands ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return Locale;
}

// The locale's long time without the time-zone name that some locales append.
QString LongTimeFormat(const QLocale& Locale) {
    // The pattern drops each run of t letters, with the blanks before it and an optional
    // parenthesis on each side: 'HH:mm:ss t' becomes 'HH:mm:ss'.
    QString Format = Locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression Zone(QStringLiteral("\\s*\\(?t+\\)?"));
    Format.remove(Zone);
    return Format.trimmed();
}
} // namespace

// Rounds half away from zero at the fourth place: 1.23456 gives 12345.6, rounded to 12346, so
// 1.2346.
double RoundToFourPlaces(double Value) { return std::round(Value * 10000.0) / 10000.0; }

FieldDef FieldDefFromDeclaredType(const QString& Name, const char* DeclaredType) {
    FieldDef Def;
    Def.Name = Name;
    // With no declared type the kind stays Unknown and every size stays 0.
    if (!DeclaredType) return Def;
    const QString Type = QString::fromUtf8(DeclaredType).trimmed().toLower();
    // Reads the one or two numbers in parentheses: 'numeric(10, 2)' gives 10 and 2, while
    // 'varchar(64)' gives 64 and an empty second capture, which toInt makes 0.
    static const QRegularExpression Args(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const auto Match = Args.match(Type);
    const int First = Match.hasMatch() ? Match.captured(1).toInt() : 0;
    const int Second = Match.hasMatch() ? Match.captured(2).toInt() : 0;
    // The tests run in this order and the first hit wins; smallint must come before the general
    // int test, since 'smallint' contains 'int'.
    if (Type.startsWith(QLatin1String("smallint"))) {
        Def.Kind = FieldKind::SmallInt;
    } else if (Type.contains(QLatin1String("int"))) {
        Def.Kind = FieldKind::Integer;
    } else if (Type.contains(QLatin1String("char")) || Type.contains(QLatin1String("text"))) {
        Def.Kind = FieldKind::String;
        Def.Size = First;
    } else if (Type.startsWith(QLatin1String("decimal")) || Type.startsWith(QLatin1String("numeric"))) {
        Def.Kind = FieldKind::Decimal;
        // A decimal with no arguments is 18 digits with 4 places; 'decimal(10)' still matches the
        // pattern, so it becomes precision 10 with scale 0.
        Def.Precision = First ? First : 18;
        Def.Scale = Match.hasMatch() ? Second : 4;
    } else if (Type.contains(QLatin1String("real")) || Type.contains(QLatin1String("floa")) ||
               Type.contains(QLatin1String("doub"))) {
        // 'floa' and 'doub' catch float4, float8 and double precision alike.
        Def.Kind = FieldKind::Float;
    } else if (Type.contains(QLatin1String("timestamp")) || Type.contains(QLatin1String("date")) ||
               Type.contains(QLatin1String("time"))) {
        // A type that passes none of the tests stays Unknown.
        Def.Kind = FieldKind::DateTime;
    }
    return Def;
}

QString TimestampToStorage(const QDateTime& Value) { return Value.toString(StorageFormat); }

QDateTime TimestampFromStorage(const QString& Text) {
    static const QString Formats[] = {StorageFormat,
                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                      QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"),
                                      QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                      QStringLiteral("yyyy-MM-dd HH:mm"),
                                      QStringLiteral("yyyy-MM-dd")};
    for (const QString& Format : Formats) {
        // Each format after the first writes a fixed-width text, so a text of another length is
        // not tried against it; the storage form itself is always tried. A 10-character date alone
        // therefore reaches only the first and the last format.
        if (Text.size() != Format.size() && Format != Formats[0]) continue;
        QDateTime Value = QDateTime::fromString(Text, Format);
        if (Value.isValid()) return Value;
    }
    // An invalid QDateTime when no format reads the text.
    return {};
}

QVariant NormalizeValue(const QVariant& Value, FieldKind Kind) {
    // Null or invalid input gives null for every kind.
    if (!Value.isValid() || Value.isNull()) return {};
    switch (Kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt:
        // Text goes through the operator's parsing and so can raise EVtmError; other types are
        // converted by QVariant.
        if (Value.typeId() == QMetaType::QString) return ParseValueText(Value.toString(), Kind);
        return QVariant::fromValue<qint64>(Value.toLongLong());
    case FieldKind::Decimal:
        if (Value.typeId() == QMetaType::QString) return ParseValueText(Value.toString(), Kind);
        // Decimals are kept rounded to four places.
        return QVariant(RoundToFourPlaces(Value.toDouble()));
    case FieldKind::Float:
        if (Value.typeId() == QMetaType::QString) return ParseValueText(Value.toString(), Kind);
        return QVariant(Value.toDouble());
    case FieldKind::String:
        return QVariant(Value.toString());
    case FieldKind::DateTime:
        if (Value.typeId() == QMetaType::QString) return ParseValueText(Value.toString(), Kind);
        return QVariant(Value.toDateTime());
    case FieldKind::Unknown:
        break;
    }
    // Unknown keeps the value as it was given.
    return Value;
}

QString FormatDecimal(double Value, bool GroupThousands) {
    // Formatted with exactly four places, then trimmed: with a comma separator, 2.5 gives '2,5000'
    // and then '2,5', and 3 gives '3,0000', then '3,', then '3'.
    QString Text = DisplayLocale(GroupThousands).toString(RoundToFourPlaces(Value), 'f', 4);
    const QString Separator = QLocale().decimalPoint();
    // Zeros are chopped only when a separator is present, so a whole number such as '100' keeps
    // its zeros.
    if (Text.contains(Separator)) {
        while (Text.endsWith(QLatin1Char('0')))
            Text.chop(1);
        if (Text.endsWith(Separator)) Text.chop(Separator.size());
    }
    // A tiny negative such as -0.00001 rounds to -0 and would otherwise show as '-0'.
    if (Text == QLatin1String("-0")) Text = QStringLiteral("0");
    return Text;
}

QString FormatDateTime(const QDateTime& Value) {
    const QLocale Locale;
    const QString Date = Locale.toString(Value.date(), QLocale::ShortFormat);
    // A time of exactly midnight, to the millisecond, shows the date alone.
    if (Value.time() == QTime(0, 0)) return Date;
    return Date + QLatin1Char(' ') + Locale.toString(Value.time(), LongTimeFormat(Locale));
}

QVariant AbsoluteValue(const QVariant& Value) {
    if (!Value.isValid() || Value.isNull()) return Value;
    switch (Value.typeId()) {
    case QMetaType::LongLong:
        return QVariant::fromValue<qint64>(qAbs(Value.toLongLong()));
    case QMetaType::Double:
        return qAbs(Value.toDouble());
    default:
        return Value;
    }
}

QString FormatValueAsText(const QVariant& Value, FieldKind Kind) {
    if (!Value.isValid() || Value.isNull()) return {};
    switch (Value.typeId()) {
    case QMetaType::QDateTime:
        return FormatDateTime(Value.toDateTime());
    case QMetaType::Double:
        return FormatDecimal(Value.toDouble());
    case QMetaType::LongLong:
        // A whole number in a decimal or float field follows the same separator and place rules as
        // a double.
        if (Kind == FieldKind::Decimal || Kind == FieldKind::Float) return FormatDecimal(Value.toDouble());
        return QString::number(Value.toLongLong());
    default:
        // Text and other types go through QVariant's own text conversion.
        return Value.toString();
    }
}

QString FormatDisplayText(const QVariant& Value, const FieldDef& Def) {
    if (Def.DisplayFormat.isEmpty() || !Value.isValid() || Value.isNull())
        return FormatValueAsText(Value, Def.Kind);
    // The display format only sets the width, its length being the minimum digit count: with
    // '000000', 42 gives '000042' and -42 gives '-000042', with the sign kept outside the zeros.
    const qint64 Number = Value.toLongLong();
    const QString Digits =
        QStringLiteral("%1").arg(qAbs(Number), int(Def.DisplayFormat.size()), 10, QLatin1Char('0'));
    return Number < 0 ? QLatin1Char('-') + Digits : Digits;
}

QVariant ParseValueText(const QString& Text, FieldKind Kind) {
    const QString Trimmed = Text.trimmed();
    // String and Unknown keep the text untrimmed; for every other kind, blanks alone mean null.
    if (Kind == FieldKind::String || Kind == FieldKind::Unknown) return Text;
    if (Trimmed.isEmpty()) return {};
    const QLocale Locale;
    bool Ok = false;
    switch (Kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt: {
        // The locale's reading comes first, so its group separators are accepted; a text it
        // rejects gets a plain C reading before the error is raised.
        const qint64 Value = Locale.toLongLong(Trimmed, &Ok);
        if (Ok) return QVariant::fromValue<qint64>(Value);
        const qint64 Plain = Trimmed.toLongLong(&Ok);
        if (Ok) return QVariant::fromValue<qint64>(Plain);
        throw EVtmError(QStringLiteral("'%1' não é um número inteiro válido").arg(Text));
    }
    case FieldKind::Decimal:
    case FieldKind::Float: {
        double Value = Locale.toDouble(Trimmed, &Ok);
        // A text the locale rejects is read again with the C locale, so a point as the decimal
        // separator still parses.
        if (!Ok) Value = QLocale::c().toDouble(Trimmed, &Ok);
        if (!Ok) throw EVtmError(QStringLiteral("'%1' não é um valor numérico válido").arg(Text));
        // Decimals are rounded as NormalizeValue rounds them.
        return QVariant(Kind == FieldKind::Decimal ? RoundToFourPlaces(Value) : Value);
    }
    case FieldKind::DateTime: {
        const QString DateFormat = Locale.dateFormat(QLocale::ShortFormat);
        // Tried from the most complete form to the least, each with the locale's short date; the
        // storage forms come after these.
        const QString Formats[] = {DateFormat + QLatin1Char(' ') + LongTimeFormat(Locale),
                                   DateFormat + QLatin1Char(' ') + Locale.timeFormat(QLocale::ShortFormat),
                                   DateFormat};
        for (const QString& Format : Formats) {
            const QDateTime Value = Locale.toDateTime(Trimmed, Format);
            if (Value.isValid()) return Value;
        }
        const QDateTime Stored = TimestampFromStorage(Trimmed);
        if (Stored.isValid()) return Stored;
        throw EVtmError(QStringLiteral("'%1' não é uma data e hora válida").arg(Text));
    }
    default:
        return Text;
    }
}
