/*
 * Evaluates the bracketed expressions of a report text. Fill finds each [ ... ] span, hands its
 * inside to a new Parser, and appends the printed text of the result. The Parser walks its string
 * by position, reading terms (literals, numbers, fields, ABS and IIF) and at most one comparison.
 * Field values come only from the reader, and their printed text only from the formatter, both
 * supplied to ReportExpression.
 */
#include "ReportExpression.h"

#include "FieldValue.h"
#include "uAux.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {
// A value met while evaluating: the printed text goes with it for fields, and the field it came from,
// so that ABS prints its result as the field prints.
struct Valor {
    QVariant Dado;
    QString Texto;
    // Dataset and Campo stay empty for literals, numbers and comparisons; ABS uses that emptiness
    // to decide how to print.
    QString Dataset = {}, Campo = {};
};

// Turns any value into a number for comparison: invalid or null is 0, text that does not convert
// is 0, and a date-time becomes days, so 31 December 1899 at noon gives 1.5.
double Numero(const QVariant& Value) {
    if (!Value.isValid() || Value.isNull()) return 0;
    if (Value.typeId() == QMetaType::QDateTime) {
        // Days since 30 December 1899, as date-times count in the report engine.
        const QDateTime Base(QDate(1899, 12, 30), QTime(0, 0));
        return double(Base.msecsTo(Value.toDateTime())) / 86400000.0;
    }
    bool Ok = false;
    const double Number = Value.toDouble(&Ok);
    return Ok ? Number : 0;
}

// Holds references to the text, reader and formatter, so it must not outlive the Fill call that
// creates it.
class Parser {
public:
    Parser(const QString& Text, const ReportExpression::FieldReader& Reader,
           const ReportExpression::Formatter& Format)
        : FText(Text), FReader(Reader), FFormat(Format) {}

    // Reads one term and at most one comparison after it; a second comparison is left unread,
    // which makes Fim false and Fill raise EVtmError.
    Valor Expressao() {
        Valor Left = Termo();
        Espacos();
        // Two-character operators are tried first so that ">=" is not taken as ">" followed by
        // "=".
        static const QStringList Operadores = {QStringLiteral(">="), QStringLiteral("<="),
                                               QStringLiteral("<>"), QStringLiteral(">"),
                                               QStringLiteral("<"),  QStringLiteral("=")};
        for (const QString& Op : Operadores)
            if (FText.mid(FPos, Op.size()) == Op && !(Op == QLatin1String("<") && Referencia())) {
                FPos += Op.size();
                const Valor Right = Termo();
                // Both sides compare as numbers, so two texts that are not numbers are both 0 and
                // compare equal.
                const double A = Numero(Left.Dado), B = Numero(Right.Dado);
                bool Result = false;
                if (Op == QLatin1String(">"))
                    Result = A > B;
                else if (Op == QLatin1String("<"))
                    Result = A < B;
                else if (Op == QLatin1String(">="))
                    Result = A >= B;
                else if (Op == QLatin1String("<="))
                    Result = A <= B;
                else if (Op == QLatin1String("="))
                    Result = A == B;
                else
                    Result = A != B;
                // A comparison carries no field, so it prints True or False and ABS treats it as a
                // plain number.
                return {Result, Result ? QStringLiteral("True") : QStringLiteral("False")};
            }
        return Left;
    }

    bool Fim() {
        Espacos();
        return FPos >= FText.size();
    }

private:
    void Espacos() {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
    }
    [[noreturn]] void Erro() const {
        throw EVtmError(QStringLiteral("Expressão inválida no relatório: %1").arg(FText));
    }
    // Skips spaces, then requires Char or raises EVtmError.
    void Espera(QChar Char) {
        Espacos();
        if (FPos >= FText.size() || FText[FPos] != Char) Erro();
        ++FPos;
    }
    // "<" opens a field reference when a dataset name and a dot follow it.
    bool Referencia() const {
        const qsizetype Dot = FText.indexOf(QLatin1Char('.'), FPos);
        const qsizetype Close = FText.indexOf(QLatin1Char('>'), FPos);
        return FText[FPos] == QLatin1Char('<') && Dot > FPos && Close > Dot &&
               FText.mid(FPos + 1, Dot - FPos - 1)
                   .trimmed()
                   .contains(QRegularExpression(QStringLiteral("^\\w+$")));
    }

    // The dataset name runs up to the first dot; the field name is everything between the next
    // pair of double quotes, with no way to write a quote inside it.
    Valor Campo() {
        const qsizetype Dot = FText.indexOf(QLatin1Char('.'), FPos);
        if (Dot < 0) Erro();
        const QString Dataset = FText.mid(FPos, Dot - FPos).trimmed();
        FPos = Dot + 1;
        Espera(QLatin1Char('"'));
        const qsizetype End = FText.indexOf(QLatin1Char('"'), FPos);
        if (End < 0) Erro();
        const QString Field = FText.mid(FPos, End - FPos);
        FPos = End + 1;
        const QVariant Value = FReader(Dataset, Field);
        return {Value, FFormat(Dataset, Field, Value), Dataset, Field};
    }

    // Chooses the term by its first character: quote, '<', digit or '-', then ABS and IIF by name,
    // and otherwise a bare field.
    Valor Termo() {
        Espacos();
        if (FPos >= FText.size()) Erro();
        const QChar Char = FText[FPos];
        if (Char == QLatin1Char('\'')) {
            QString Literal;
            ++FPos;
            while (FPos < FText.size()) {
                if (FText[FPos] == QLatin1Char('\'')) {
                    // Two quotes in a row stand for one, so 'it''s' reads as it's; a literal with
                    // no closing quote raises EVtmError.
                    if (FPos + 1 < FText.size() && FText[FPos + 1] == QLatin1Char('\'')) {
                        Literal += QLatin1Char('\'');
                        FPos += 2;
                        continue;
                    }
                    ++FPos;
                    return {Literal, Literal};
                }
                Literal += FText[FPos++];
            }
            Erro();
        }
        if (Char == QLatin1Char('<')) {
            ++FPos;
            Valor Field = Campo();
            Espera(QLatin1Char('>'));
            return Field;
        }
        // A number is a leading digit or '-' followed by digits and dots; its text is kept as
        // written, so 5.50 prints 5.50.
        if (Char.isDigit() || Char == QLatin1Char('-')) {
            const qsizetype Start = FPos++;
            while (FPos < FText.size() && (FText[FPos].isDigit() || FText[FPos] == QLatin1Char('.')))
                ++FPos;
            const QString Number = FText.mid(Start, FPos - Start);
            return {Number.toDouble(), Number};
        }
        if (FText.mid(FPos, 3).compare(QLatin1String("ABS"), Qt::CaseInsensitive) == 0) {
            FPos += 3;
            Espera(QLatin1Char('('));
            Valor Argumento = Expressao();
            Espera(QLatin1Char(')'));
            // Without a field the result prints through QString::number, so ABS(-3.5) prints 3.5.
            if (Argumento.Campo.isEmpty()) {
                const double Absoluto = qAbs(Numero(Argumento.Dado));
                return {Absoluto, QString::number(Absoluto)};
            }
            // For a field the sign is dropped by AbsoluteValue and the text made again by the
            // field's formatter, so a weight still prints as a weight.
            Argumento.Dado = AbsoluteValue(Argumento.Dado);
            Argumento.Texto = FFormat(Argumento.Dataset, Argumento.Campo, Argumento.Dado);
            return Argumento;
        }
        // All three arguments are evaluated, so fields in both branches are read; the condition is
        // taken by QVariant::toBool.
        if (FText.mid(FPos, 3).compare(QLatin1String("IIF"), Qt::CaseInsensitive) == 0) {
            FPos += 3;
            Espera(QLatin1Char('('));
            const Valor Condicao = Expressao();
            Espera(QLatin1Char(','));
            const Valor Sim = Expressao();
            Espera(QLatin1Char(','));
            const Valor Nao = Expressao();
            Espera(QLatin1Char(')'));
            return Condicao.Dado.toBool() ? Sim : Nao;
        }
        // A field may also stand alone, without angle brackets.
        return Campo();
    }

    const QString& FText;
    const ReportExpression::FieldReader& FReader;
    const ReportExpression::Formatter& FFormat;
    qsizetype FPos = 0;
};
} // namespace

// Copies the text outside brackets as it stands and replaces each bracketed span with its
// expression's printed text.
QString ReportExpression::Fill(const QString& Content, bool BlankWhenEmpty) const {
    QString Result;
    bool Filled = false;
    qsizetype Pos = 0;
    while (Pos < Content.size()) {
        const qsizetype Open = Content.indexOf(QLatin1Char('['), Pos);
        if (Open < 0) {
            Result += Content.mid(Pos);
            break;
        }
        Result += Content.mid(Pos, Open - Pos);
        // The expression ends at the bracket that closes it; brackets inside literals do not count.
        qsizetype Close = Open + 1;
        bool InLiteral = false;
        while (Close < Content.size() && (InLiteral || Content[Close] != QLatin1Char(']'))) {
            if (Content[Close] == QLatin1Char('\'')) InLiteral = !InLiteral;
            ++Close;
        }
        // A '[' with no closing ']' raises EVtmError naming the whole text.
        if (Close >= Content.size())
            throw EVtmError(QStringLiteral("Expressão sem fechamento no relatório: %1").arg(Content));
        const QString Expression = Content.mid(Open + 1, Close - Open - 1);
        Parser Reader(Expression, FReader, FFormat);
        const Valor Value = Reader.Expressao();
        // Text left after the expression, such as a second comparison, raises EVtmError.
        if (!Reader.Fim())
            throw EVtmError(QStringLiteral("Expressão inválida no relatório: %1").arg(Expression));
        Result += Value.Texto;
        Filled = Filled || !Value.Texto.isEmpty();
        Pos = Close + 1;
    }
    // With BlankWhenEmpty, a text with no expressions at all also prints empty, since nothing ever
    // sets Filled.
    return BlankWhenEmpty && !Filled ? QString() : Result;
}
