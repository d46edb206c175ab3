/*
 * Packs each row of a stepped SQLite statement into one byte buffer and reads its cells back as
 * QVariants. AppendRow writes, per column, a tag byte and then the value's bytes, and notes the
 * offset where the row starts. Cell finds a cell by walking from that offset, and Value turns its
 * bytes into the type that the column's field kind asks for. Rows are only ever appended.
 */
#include "QueryResult.h"

#include <sqlite3.h>

#include <cstring>

namespace {
enum CellTag : char { TagNull, TagInteger, TagFloat, TagText };

// Appends the value's bytes in host order. Get reads them back with memcpy because cells sit at
// any offset in the buffer and may be unaligned.
template <typename T> void Put(std::vector<char>& Data, const T& Value) {
    const auto* Bytes = reinterpret_cast<const char*>(&Value);
    Data.insert(Data.end(), Bytes, Bytes + sizeof(T));
}

template <typename T> T Get(const char* Bytes) {
    T Value;
    std::memcpy(&Value, Bytes, sizeof(T));
    return Value;
}

// Steps past one cell. A number takes the tag plus 8 bytes, text takes the tag plus a 4-byte
// length plus that many bytes, and a null is the tag alone.
const char* SkipCell(const char* Cell) {
    switch (*Cell) {
    case TagInteger:
    case TagFloat:
        return Cell + 1 + 8;
    case TagText:
        return Cell + 1 + 4 + Get<std::uint32_t>(Cell + 1);
    default:
        return Cell + 1;
    }
}
} // namespace

void QueryResult::AppendRow(sqlite3_stmt* Statement) {
    // Row offsets are kept as 32 bits, so the buffer's size must stay within that range.
    FRowStarts.push_back(std::uint32_t(FData.size()));
    const int Columns = int(FFields.size());
    for (int Column = 0; Column < Columns; ++Column) {
        switch (sqlite3_column_type(Statement, Column)) {
        case SQLITE_NULL:
            FData.push_back(TagNull);
            break;
        case SQLITE_INTEGER:
            FData.push_back(TagInteger);
            Put<qint64>(FData, sqlite3_column_int64(Statement, Column));
            break;
        case SQLITE_FLOAT:
            FData.push_back(TagFloat);
            Put<double>(FData, sqlite3_column_double(Statement, Column));
            break;
        // Text and blobs land here alike. The text is fetched before its size so that the size
        // counts the UTF-8 bytes being copied.
        default: {
            const auto* Text = reinterpret_cast<const char*>(sqlite3_column_text(Statement, Column));
            const auto Size = std::uint32_t(sqlite3_column_bytes(Statement, Column));
            FData.push_back(TagText);
            Put<std::uint32_t>(FData, Size);
            FData.insert(FData.end(), Text, Text + Size);
            break;
        }
        }
    }
}

// The cost grows with Column. For a row holding an integer and then the text "ab", column 1 is at
// start+9 and column 2 is at start+16.
const char* QueryResult::Cell(int Row, int Column) const {
    const char* Cell = FData.data() + FRowStarts[std::size_t(Row)];
    for (int Index = 0; Index < Column; ++Index) Cell = SkipCell(Cell);
    return Cell;
}

bool QueryResult::IsNull(int Row, int Column) const { return *Cell(Row, Column) == TagNull; }

// The field kind decides the result's type. An integer in a decimal column comes back as a double,
// and a float in an integer column is cut toward zero, so 2.9 gives 2.
QVariant QueryResult::Value(int Row, int Column) const {
    const char* Bytes = Cell(Row, Column);
    const FieldKind Kind = FFields[Column].Kind;
    switch (*Bytes) {
    case TagInteger: {
        const auto Value = Get<qint64>(Bytes + 1);
        if (Kind == FieldKind::Decimal || Kind == FieldKind::Float) return QVariant(double(Value));
        return QVariant::fromValue<qint64>(Value);
    }
    case TagFloat: {
        const auto Value = Get<double>(Bytes + 1);
        if (Kind == FieldKind::Integer || Kind == FieldKind::SmallInt) return QVariant::fromValue<qint64>(qint64(Value));
        return QVariant(Value);
    }
    case TagText: {
        const QString Text = QString::fromUtf8(Bytes + 1 + 4, int(Get<std::uint32_t>(Bytes + 1)));
        if (Kind == FieldKind::DateTime) {
            const QDateTime Value = TimestampFromStorage(Text);
            // Date text that does not parse falls through and is returned as plain text.
            if (Value.isValid()) return Value;
        }
        if (Kind == FieldKind::Integer || Kind == FieldKind::SmallInt) return QVariant::fromValue<qint64>(Text.toLongLong());
        if (Kind == FieldKind::Decimal || Kind == FieldKind::Float) return QVariant(Text.toDouble());
        return Text;
    }
    default:
        return {};
    }
}
