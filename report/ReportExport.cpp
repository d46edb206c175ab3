#include "ReportExport.h"

#include "PreparedReport.h"
#include "ReportRenderer.h"
#include "uAux.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace {

// Swaps the whole file in at once, so a failed export never leaves half a file in its place.
void SaveWhole(const QString& FileName, const QByteArray& Data, const QString& Error) {
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(Data) != Data.size() || !File.commit())
        throw EVtmError(Error + File.errorString());
}

// Positions are compared on a half-millimetre grid, so texts meant to line up share a row or column.
int HalfMm(double Mm) {
    return qRound(Mm * 2);
}

int IndexOf(const QList<int>& Sorted, int Value) {
    return int(std::lower_bound(Sorted.begin(), Sorted.end(), Value) - Sorted.begin());
}

// Spreadsheets size rows and columns in pixels at 96 dpi.
uint32_t Pixels(double Mm) {
    return uint32_t(std::max(1L, std::lround(Mm * 96 / 25.4)));
}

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

void ExportPdf(const PreparedReport& Report, const QString& FileName) {
    const QString Error = QStringLiteral("Não foi possível exportar o PDF: ");
    QByteArray Drawn;
    {
        QBuffer Buffer(&Drawn);
        Buffer.open(QIODevice::WriteOnly);
        QPdfWriter Writer(&Buffer);
        Writer.setPageSize(QPageSize(Report.PageMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        Writer.setPageMargins(QMarginsF());
        Writer.setResolution(300);
        Writer.setTitle(Report.Name);
        QPainter Painter;
        if (!Painter.begin(&Writer)) throw EVtmError(Error + QStringLiteral("falha ao iniciar o desenho."));
        const ReportRenderer Renderer(Report);
        for (int Page = 0; Page < Report.Pages.size(); ++Page) {
            if (Page > 0) Writer.newPage();
            Renderer.DrawPage(Painter, Page);
        }
        Painter.end();
    }

    QByteArray Final;
    try {
        QPDF Pdf;
        Pdf.processMemoryFile("relatório", Drawn.constData(), size_t(Drawn.size()));
        QPDFObjectHandle Trailer = Pdf.getTrailer();
        QPDFObjectHandle Info = Trailer.getKey("/Info");
        if (!Info.isDictionary()) {
            Info = Pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            Trailer.replaceKey("/Info", Info);
        }
        // The station's existing PDF exports carry these texts; ours match them.
        Info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString("FastReport"));
        Info.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString("FastReport PDF export"));
        QPDFWriter Writer(Pdf);
        Writer.setOutputMemory();
        Writer.forcePDFVersion("1.7");
        Writer.write();
        const std::shared_ptr<Buffer> Written = Writer.getBufferSharedPointer();
        Final =
            QByteArray(reinterpret_cast<const char*>(Written->getBuffer()), qsizetype(Written->getSize()));
    } catch (const std::exception& E) {
        throw EVtmError(Error + QString::fromLocal8Bit(E.what()));
    }
    SaveWhole(FileName, Final, Error);
}

void ExportXlsx(const PreparedReport& Report, const QString& FileName) {
    const QString Error = QStringLiteral("Não foi possível exportar a planilha: ");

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

    QTemporaryDir Dir;
    if (!Dir.isValid()) throw EVtmError(Error + Dir.errorString());
    const QString Path = Dir.filePath(QStringLiteral("planilha.xlsx"));
    lxw_workbook* Book = workbook_new(QFile::encodeName(Path).constData());
    if (!Book) throw EVtmError(Error + QStringLiteral("memória insuficiente."));
    lxw_error Failed = LXW_NO_ERROR;
    auto Check = [&Failed](lxw_error Result) {
        if (Failed == LXW_NO_ERROR) Failed = Result;
    };

    const QByteArray Title = Report.Name.toUtf8(), Author = Report.Author.toUtf8();
    lxw_doc_properties Properties{};
    Properties.title = Title.isEmpty() ? nullptr : const_cast<char*>(Title.constData());
    Properties.author = Author.isEmpty() ? nullptr : const_cast<char*>(Author.constData());
    Check(workbook_set_properties(Book, &Properties));

    QHash<QString, lxw_format*> Formats;
    auto Format = [&](const ReportObject& Object, const QString& NumFormat, bool Wrap) {
        const int Horizontal = int(Object.Align & Qt::AlignHorizontal_Mask);
        const QString Key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(Object.Bold)
                                .arg(Object.Underline)
                                .arg(Horizontal)
                                .arg(Wrap)
                                .arg(NumFormat);
        lxw_format*& Result = Formats[Key];
        if (Result) return Result;
        Result = workbook_add_format(Book);
        if (Object.Bold) format_set_bold(Result);
        if (Object.Underline) format_set_underline(Result, LXW_UNDERLINE_SINGLE);
        format_set_align(Result, Horizontal & Qt::AlignRight     ? LXW_ALIGN_RIGHT
                                 : Horizontal & Qt::AlignHCenter ? LXW_ALIGN_CENTER
                                                                 : LXW_ALIGN_LEFT);
        format_set_align(Result, LXW_ALIGN_VERTICAL_TOP);
        if (Wrap) format_set_text_wrap(Result);
        if (!NumFormat.isEmpty()) format_set_num_format(Result, NumFormat.toUtf8().constData());
        return Result;
    };

    std::vector<lxw_row_t> Breaks; // read by the library only when the workbook is closed
    lxw_worksheet* Sheet = workbook_add_worksheet(Book, nullptr);
    if (!Sheet)
        Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    else {
        worksheet_set_paper(Sheet, 9); // A4: a page's 210 mm fit its width
        for (int Column = 0; Column < Lefts.size(); ++Column) {
            const double WidthMm = Column + 1 < Lefts.size() ? (Lefts[Column + 1] - Lefts[Column]) / 2.0
                                                             : RightMm - Lefts[Column] / 2.0;
            Check(worksheet_set_column_pixels(Sheet, lxw_col_t(Column), lxw_col_t(Column), Pixels(WidthMm),
                                              nullptr));
        }

        const NumberReader Numbers;
        lxw_row_t Row = 0; // first row of the current page
        for (int Page = 0; Page < Texts.size(); ++Page) {
            if (Page > 0 && Breaks.size() < LXW_BREAKS_MAX) Breaks.push_back(Row);
            std::set<int> TopSet;
            double BottomMm = 0;
            for (const PreparedObject* Prepared : Texts[Page]) {
                TopSet.insert(HalfMm(Prepared->Object.Mm.top()));
                BottomMm = std::max(BottomMm, Prepared->Object.Mm.bottom());
            }
            const QList<int> Tops(TopSet.begin(), TopSet.end());
            if (Tops.isEmpty()) { // a page without texts still takes its place, as one blank row
                Check(worksheet_set_row_pixels(
                    Sheet, Row++, Pixels(Report.PageMm.height() - 2 * Report.MarginMm), nullptr));
                continue;
            }
            for (int Line = 0; Line < Tops.size(); ++Line) {
                const double HeightMm = Line + 1 < Tops.size() ? (Tops[Line + 1] - Tops[Line]) / 2.0
                                                               : BottomMm - Tops[Line] / 2.0;
                Check(worksheet_set_row_pixels(Sheet, Row + lxw_row_t(Line), Pixels(HeightMm), nullptr));
            }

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
                const QString Text = CellText(Parts.join(u'\n'));
                const std::optional<Number> Value = Numbers.Read(Text);
                lxw_format* CellFormat =
                    Format(Object, Value ? Value->Format : QString(), Text.contains(u'\n'));

                // The cell spans the columns its text covered, up to the next text on the row, so a
                // number is not shown as "###" in a narrow column.
                const auto Next = std::next(It);
                const int Stop =
                    Next != Cells.cend() && Next.key().first == Line ? Next.key().second : int(Lefts.size());
                int LastColumn = Column;
                while (LastColumn + 1 < Stop && Lefts[LastColumn + 1] < HalfMm(CellRightMm))
                    ++LastColumn;
                const lxw_row_t CellRow = Row + lxw_row_t(Line);
                if (LastColumn > Column)
                    Check(worksheet_merge_range(Sheet, CellRow, lxw_col_t(Column), CellRow,
                                                lxw_col_t(LastColumn), "", CellFormat));
                if (Value)
                    Check(
                        worksheet_write_number(Sheet, CellRow, lxw_col_t(Column), Value->Value, CellFormat));
                else
                    Check(worksheet_write_string(Sheet, CellRow, lxw_col_t(Column), Text.toUtf8().constData(),
                                                 CellFormat));
            }
            Row += lxw_row_t(Tops.size());
        }
        if (!Breaks.empty()) {
            Breaks.push_back(0);
            Check(worksheet_set_h_pagebreaks(Sheet, Breaks.data()));
        }
    }

    Check(workbook_close(Book)); // frees the workbook whatever the outcome
    if (Failed != LXW_NO_ERROR) throw EVtmError(Error + QString::fromUtf8(lxw_strerror(Failed)));
    QFile Written(Path);
    if (!Written.open(QIODevice::ReadOnly)) throw EVtmError(Error + Written.errorString());
    SaveWhole(FileName, Written.readAll(), Error);
}
