#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct PreparedReport;

// How a cell shows what it holds; texts sit at the top of their cells.
struct SheetStyle {
    enum Alignment { Left, Center, Right };
    bool Bold = false;
    bool Underline = false;
    Alignment Align = Left;
    bool Wrap = false; // the cell holds more than one line
    QString NumFormat; // how a number is shown; empty: as it is
};

// One cell: where it stands, what it holds and how.
struct SheetCell {
    int Row = 0;
    int Column = 0;
    int LastColumn = 0;           // past Column: the cell is merged up to this column
    QString Text;                 // as it fits a cell
    std::optional<double> Number; // the text read as a number, written as one
    SheetStyle Style;
};

// A prepared report's texts laid out on one worksheet, each in the cell its position on the page
// gives it, the pages one below the other. Sizes are pixels at 96 dpi, as spreadsheets count them.
struct SheetLayout {
    QList<uint32_t> ColumnWidths;
    QList<uint32_t> RowHeights; // every row of every page, in order
    QList<SheetCell> Cells;     // page by page, row by row
    QList<int> PageBreaks;      // the first row of each page after the first
};

SheetLayout LayOutSheet(const PreparedReport& Report);
