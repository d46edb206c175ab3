/*
 * Writes a prepared report to disk as a PDF or a spreadsheet. The PDF is painted by ReportRenderer
 * into memory, then reopened with qpdf to set its document information and version before it is
 * saved. The spreadsheet is laid out by LayOutSheet, built with libxlsxwriter inside a temporary
 * directory and then read back. Both end in SaveWhole, and both turn any failure into EVtmError
 * with the same leading message.
 */
#include "ReportExport.h"

#include "PreparedReport.h"
#include "ReportRenderer.h"
#include "SheetLayout.h"
#include "uAux.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Swaps the whole file in at once, so a failed export never leaves half a file in its place.
void SaveWhole(const QString& FileName, const QByteArray& Data, const QString& Error) {
    // QSaveFile writes to a temporary file and renames it over FileName only on commit; a failed
    // open, short write or failed commit raises EVtmError with the file's own error text.
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(Data) != Data.size() || !File.commit())
        throw EVtmError(Error + File.errorString());
}

// Closes a workbook left on an early way out (an exception); otherwise the export closes it itself,
// since the close is what writes the file and its result must be read.
struct CloseWorkbook {
    // Used only as the unique_ptr deleter; workbook_close both writes and frees, so the pointer
    // must be released before a normal close to avoid closing twice.
    void operator()(lxw_workbook* Book) const { workbook_close(Book); }
};
using Workbook = std::unique_ptr<lxw_workbook, CloseWorkbook>;

} // namespace

void ExportPdf(const PreparedReport& Report, const QString& FileName) {
    const QString Error = QStringLiteral("Não foi possível exportar o PDF: ");
    // The block ends the painter and destroys the writer and buffer before Drawn is read, so qpdf
    // gets the finished PDF.
    QByteArray Drawn;
    {
        QBuffer Buffer(&Drawn);
        Buffer.open(QIODevice::WriteOnly);
        QPdfWriter Writer(&Buffer);
        // ExactMatch keeps the report's own size in millimetres instead of snapping it to the
        // nearest standard paper.
        Writer.setPageSize(QPageSize(Report.PageMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        // No writer margins: the renderer adds MarginMm itself, measured from the paper's corner.
        Writer.setPageMargins(QMarginsF());
        // DrawPage converts millimetres with the device's logical dpi, so at 300 dpi one
        // millimetre is 300 / 25.4, about 11.8 pixels.
        Writer.setResolution(300);
        Writer.setTitle(Report.Name);
        QPainter Painter;
        if (!Painter.begin(&Writer)) throw EVtmError(Error + QStringLiteral("falha ao iniciar o desenho."));
        const ReportRenderer Renderer(Report);
        for (int Page = 0; Page < Report.Pages.size(); ++Page) {
            // A new page before every page but the first, so the PDF holds exactly as many pages
            // as the report.
            if (Page > 0) Writer.newPage();
            Renderer.DrawPage(Painter, Page);
        }
        Painter.end();
    }

    QByteArray Final;
    try {
        QPDF Pdf;
        // The drawn bytes are parsed again in memory so the Info dictionary can be rewritten
        // before saving.
        Pdf.processMemoryFile("relatório", Drawn.constData(), size_t(Drawn.size()));
        QPDFObjectHandle Trailer = Pdf.getTrailer();
        QPDFObjectHandle Info = Trailer.getKey("/Info");
        // When the trailer has no Info dictionary, a new indirect one is made and linked in, so
        // the keys below always have a place.
        if (!Info.isDictionary()) {
            Info = Pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            Trailer.replaceKey("/Info", Info);
        }
        // Who issued the document, what it is and which program wrote it; Qt would name itself.
        auto Texto = [&Info](const char* Chave, const QString& Valor) {
            // An empty value removes the key rather than writing an empty string.
            if (Valor.isEmpty())
                Info.removeKey(Chave);
            else
                Info.replaceKey(Chave, QPDFObjectHandle::newUnicodeString(Valor.toStdString()));
        };
        Texto("/Author", Report.Author);
        Texto("/Subject", Report.Subject);
        Texto("/Creator", QStringLiteral(VTM_PROGRAMA));
        Texto("/Producer", QStringLiteral(VTM_PROGRAMA));
        QPDFWriter Writer(Pdf);
        Writer.setOutputMemory();
        // The output is written to memory and forced to declare PDF 1.7.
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
    // The layout gives column widths, row heights, cells and the rows where pages break.
    const SheetLayout Layout = LayOutSheet(Report);

    // What the library is handed outlives the workbook, closed early or not: it reads the breaks
    // only when it closes.
    std::vector<lxw_row_t> Breaks(Layout.PageBreaks.begin(),
                                  Layout.PageBreaks.begin() +
                                      std::min<qsizetype>(Layout.PageBreaks.size(), LXW_BREAKS_MAX));
    // libxlsxwriter reads the break list up to a 0 entry, so {40, 80} is handed over as {40, 80,
    // 0}.
    if (!Breaks.empty()) Breaks.push_back(0);
    const QByteArray Title = Report.Name.toUtf8(), Author = Report.Author.toUtf8(),
                     Subject = Report.Subject.toUtf8();
    // Empty properties are passed as null pointers, so the workbook carries no empty title, author
    // or subject.
    lxw_doc_properties Properties{};
    Properties.title = Title.isEmpty() ? nullptr : const_cast<char*>(Title.constData());
    Properties.author = Author.isEmpty() ? nullptr : const_cast<char*>(Author.constData());
    Properties.subject = Subject.isEmpty() ? nullptr : const_cast<char*>(Subject.constData());

    // libxlsxwriter writes to a path, so the workbook is built in a temporary directory, which is
    // removed with Dir when the function returns.
    QTemporaryDir Dir;
    if (!Dir.isValid()) throw EVtmError(Error + Dir.errorString());
    const QString Path = Dir.filePath(QStringLiteral("planilha.xlsx"));
    // encodeName gives the path in the file system's own encoding.
    Workbook Book(workbook_new(QFile::encodeName(Path).constData()));
    if (!Book) throw EVtmError(Error + QStringLiteral("memória insuficiente."));
    // Check keeps only the first error; later calls still run, and the workbook is always closed
    // before that error is raised.
    lxw_error Failed = LXW_NO_ERROR;
    auto Check = [&Failed](lxw_error Result) {
        if (Failed == LXW_NO_ERROR) Failed = Result;
    };

    Check(workbook_set_properties(Book.get(), &Properties));

    // One format per distinct combination of bold, underline, alignment, wrap and number format,
    // so cells with equal styles share a format.
    QHash<QString, lxw_format*> Formats;
    auto Format = [&](const SheetStyle& Style) {
        const QString Key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(Style.Bold)
                                .arg(Style.Underline)
                                .arg(int(Style.Align))
                                .arg(Style.Wrap)
                                .arg(Style.NumFormat);
        // A reference into the hash: an unseen key inserts a null entry, which is filled just
        // below and found on the next lookup.
        lxw_format*& Result = Formats[Key];
        if (Result) return Result;
        Result = workbook_add_format(Book.get());
        if (Style.Bold) format_set_bold(Result);
        if (Style.Underline) format_set_underline(Result, LXW_UNDERLINE_SINGLE);
        format_set_align(Result, Style.Align == SheetStyle::Right    ? LXW_ALIGN_RIGHT
                                 : Style.Align == SheetStyle::Center ? LXW_ALIGN_CENTER
                                                                     : LXW_ALIGN_LEFT);
        // Vertical alignment is set apart from the horizontal one, and both stay on the format.
        format_set_align(Result, LXW_ALIGN_VERTICAL_TOP);
        if (Style.Wrap) format_set_text_wrap(Result);
        if (!Style.NumFormat.isEmpty()) format_set_num_format(Result, Style.NumFormat.toUtf8().constData());
        return Result;
    };

    // A missing worksheet is recorded as a memory failure; nothing is written, and the close below
    // still runs.
    lxw_worksheet* Sheet = workbook_add_worksheet(Book.get(), nullptr);
    if (!Sheet)
        Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    else {
        worksheet_set_paper(Sheet, 9); // A4: a page's 210 mm fit its width
        for (int Column = 0; Column < Layout.ColumnWidths.size(); ++Column)
            Check(worksheet_set_column_pixels(Sheet, lxw_col_t(Column), lxw_col_t(Column),
                                              Layout.ColumnWidths[Column], nullptr));
        for (int Row = 0; Row < Layout.RowHeights.size(); ++Row)
            Check(worksheet_set_row_pixels(Sheet, lxw_row_t(Row), Layout.RowHeights[Row], nullptr));
        for (const SheetCell& Cell : Layout.Cells) {
            lxw_format* CellFormat = Format(Cell.Style);
            const lxw_row_t Row = lxw_row_t(Cell.Row);
            // A cell spanning columns is merged first with an empty string; the write that follows
            // puts the real value into the merge's first cell.
            if (Cell.LastColumn > Cell.Column)
                Check(worksheet_merge_range(Sheet, Row, lxw_col_t(Cell.Column), Row,
                                            lxw_col_t(Cell.LastColumn), "", CellFormat));
            // Cells with a number are written as numbers, so the spreadsheet can total them; all
            // others as UTF-8 text.
            if (Cell.Number)
                Check(worksheet_write_number(Sheet, Row, lxw_col_t(Cell.Column), *Cell.Number, CellFormat));
            else
                Check(worksheet_write_string(Sheet, Row, lxw_col_t(Cell.Column),
                                             Cell.Text.toUtf8().constData(), CellFormat));
        }
        if (!Breaks.empty()) Check(worksheet_set_h_pagebreaks(Sheet, Breaks.data()));
    }

    Check(workbook_close(Book.release())); // writes the file and frees the workbook whatever the outcome
    // The first error from any step wins, including one from the close itself.
    if (Failed != LXW_NO_ERROR) throw EVtmError(Error + QString::fromUtf8(lxw_strerror(Failed)));
    // The finished workbook is read back from the temporary directory and then replaces FileName
    // whole.
    QFile Written(Path);
    if (!Written.open(QIODevice::ReadOnly)) throw EVtmError(Error + Written.errorString());
    SaveWhole(FileName, Written.readAll(), Error);
}
