#include "SheetLayout.h"

#include "PreparedReport.h"

#include <QLocale>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Positions are compared on a half-millimetre grid, so texts meant to line up share a row or column.
int HalfMm(double Mm) { return qRound(Mm * 2); }

int IndexOf(const QList<int>& Sorted, int Value) {
    return int(std::lower_bound(Sorted.begin(), Sorted.end(), Value) - Sorted.begin());
}

uint32_t Pixels(double Mm) { return uint32_t(std::max(1L, std::lround(Mm * 96 / 25.4))); }

// What a cell can hold: a NUL would end the text early, and past 32,767 characters (the spreadsheet's
// limit for a cell) the library refuses the whole workbook. A text cut short ends in "…".
QString CellText(QString Text) {
    constexpr qsizetype MaxChars = 32767;
    Text.remove(QChar(u'\0'));
    if (Text.size() <= MaxChars) return Text;
    qsizetype Keep = MaxChars - 1;
    if (Text.at(Keep - 1).isHighSurrogate()) --Keep; // never half a character
    return Text.left(Keep) + QChar(u'\u2026');
}

SheetStyle::Alignment AlignmentOf(Qt::Alignment Align) {
    if (Align & Qt::AlignRight) return SheetStyle::Right;
    if (Align & Qt::AlignHCenter) return SheetStyle::Center;
    return SheetStyle::Left;
}

struct Number {
    double Value;
    QString Format;
};

// Reads numbers as the program writes them with the current locale, a weight's " KG" included.
class NumberReader {
public:
    NumberReader()
        : FGroup(QLocale().groupSeparator()), FDecimal(QLocale().decimalPoint()),
          FPattern(QStringLiteral("^([-+]|%1)?([0-9]{1,3}(?:%2[0-9]{3})+|[0-9]+)(?:%3([0-9]+))?( ?KG)?$")
                       .arg(QRegularExpression::escape(QLocale().negativeSign()),
                            QRegularExpression::escape(FGroup), QRegularExpression::escape(FDecimal))) {}

    std::optional<Number> Read(const QString& Text) const {
        const QRegularExpressionMatch Match = FPattern.match(Text.trimmed());
        if (!Match.hasMatch()) return std::nullopt;
        const bool Negative = !Match.captured(1).isEmpty() && Match.captured(1) != u"+";
        const QString Whole = Match.captured(2), Digits = QString(Whole).remove(FGroup);
        const QString Decimals = Match.captured(3);
        // Codes with leading zeros, and numbers a double cannot hold exactly, stay as they are shown.
        if ((Digits.size() > 1 && Digits.startsWith(u'0')) || Digits.size() + Decimals.size() > 15)
            return std::nullopt;
        Number Result;
        Result.Value = (Digits + u'.' + (Decimals.isEmpty() ? QStringLiteral("0") : Decimals)).toDouble();
        if (Negative) Result.Value = -Result.Value;
        // Shown as written: same decimals, same grouping, same unit; a bare integer needs no format.
        const bool Grouped = Whole.contains(FGroup), Kg = !Match.captured(4).isEmpty();
        if (Grouped || Kg || !Decimals.isEmpty()) {
            Result.Format = Grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
            if (!Decimals.isEmpty()) Result.Format += u'.' + QString(Decimals.size(), u'0');
            if (Kg) Result.Format += QStringLiteral(" \"KG\"");
        }
        return Result;
    }

private:
    QString FGroup, FDecimal;
    QRegularExpression FPattern;
};

} // namespace

SheetLayout LayOutSheet(const PreparedReport& Report) {
    // Only texts go to cells; lines and frames have no place in a spreadsheet.
    QList<QList<const PreparedObject*>> Texts(Report.Pages.size());
    std::set<int> LeftSet;
    double RightMm = 0;
    for (int Page = 0; Page < Report.Pages.size(); ++Page)
        for (const PreparedObject& Prepared : Report.Pages[Page])
            if (Prepared.Object.Type == ReportObject::Text && !Prepared.Text.trimmed().isEmpty()) {
                Texts[Page].append(&Prepared);
                LeftSet.insert(HalfMm(Prepared.Object.Mm.left()));
                RightMm = std::max(RightMm, Prepared.Object.Mm.right());
            }
    // One set of columns for all pages: they come from the same band.
    const QList<int> Lefts(LeftSet.begin(), LeftSet.end());

    SheetLayout Layout;
    for (int Column = 0; Column < Lefts.size(); ++Column)
        Layout.ColumnWidths.append(Pixels(Column + 1 < Lefts.size()
                                              ? (Lefts[Column + 1] - Lefts[Column]) / 2.0
                                              : RightMm - Lefts[Column] / 2.0));

    const NumberReader Numbers;
    for (int Page = 0; Page < Texts.size(); ++Page) {
        const int Row = int(Layout.RowHeights.size()); // first row of the page
        if (Page > 0) Layout.PageBreaks.append(Row);
        std::set<int> TopSet;
        double BottomMm = 0;
        for (const PreparedObject* Prepared : Texts[Page]) {
            TopSet.insert(HalfMm(Prepared->Object.Mm.top()));
            BottomMm = std::max(BottomMm, Prepared->Object.Mm.bottom());
        }
        const QList<int> Tops(TopSet.begin(), TopSet.end());
        if (Tops.isEmpty()) { // a page without texts still takes its place, as one blank row
            Layout.RowHeights.append(Pixels(Report.PageMm.height() - 2 * Report.MarginMm));
            continue;
        }
        for (int Line = 0; Line < Tops.size(); ++Line)
            Layout.RowHeights.append(Pixels(Line + 1 < Tops.size() ? (Tops[Line + 1] - Tops[Line]) / 2.0
                                                                   : BottomMm - Tops[Line] / 2.0));

        // Texts that land on the same cell are written there together, none lost.
        QMap<std::pair<int, int>, QList<const PreparedObject*>> Cells;
        for (const PreparedObject* Prepared : Texts[Page])
            Cells[{IndexOf(Tops, HalfMm(Prepared->Object.Mm.top())),
                   IndexOf(Lefts, HalfMm(Prepared->Object.Mm.left()))}]
                .append(Prepared);
        for (auto It = Cells.cbegin(); It != Cells.cend(); ++It) {
            const auto [Line, Column] = It.key();
            const ReportObject& Object = It.value().first()->Object;
            QStringList Parts;
            double CellRightMm = 0;
            for (const PreparedObject* Prepared : It.value()) {
                Parts.append(Prepared->Text);
                CellRightMm = std::max(CellRightMm, Prepared->Object.Mm.right());
            }
            SheetCell Cell;
            Cell.Row = Row + Line;
            Cell.Column = Column;
            Cell.Text = CellText(Parts.join(u'\n'));
            if (const std::optional<Number> Value = Numbers.Read(Cell.Text)) {
                Cell.Number = Value->Value;
                Cell.Style.NumFormat = Value->Format;
            }
            Cell.Style.Bold = Object.Bold;
            Cell.Style.Underline = Object.Underline;
            Cell.Style.Align = AlignmentOf(Object.Align);
            Cell.Style.Wrap = Cell.Text.contains(u'\n');

            // The cell spans the columns its text covered, up to the next text on the row, so a
            // number is not shown as "###" in a narrow column.
            const auto Next = std::next(It);
            const int Stop =
                Next != Cells.cend() && Next.key().first == Line ? Next.key().second : int(Lefts.size());
            Cell.LastColumn = Column;
            while (Cell.LastColumn + 1 < Stop && Lefts[Cell.LastColumn + 1] < HalfMm(CellRightMm))
                ++Cell.LastColumn;
            Layout.Cells.append(Cell);
        }
    }
    return Layout;
}
