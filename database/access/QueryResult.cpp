/*
 * Packs the rows of a query result into byte blocks and reads cells back as QVariants. Read steps
 * the statement once, builds the field list from its columns, and then AppendRow packs each row,
 * every cell becoming a tag byte followed by a payload whose size the tag fixes. Rows are kept as
 * pointers into blocks that never move. Value reaches a cell by walking the earlier cells of its
 * row, then turns the payload into the in-memory type its field's kind asks for.
 */
#include "QueryResult.h"

#include "DbStatement.h"

#include <cstdint>
#include <cstring>

namespace {
// The tag byte of a cell: an integer tag names the smallest width that holds the value, and the
// two text tags differ in the width of their length.
enum CellTag : unsigned char {
    TagNull,
    TagInt8,
    TagInt16,
    TagInt32,
    TagInt64,
    TagFloat,
    TagText8,
    TagText32
};

// 1 MiB per block; a block is larger only for a row larger than that.
constexpr std::size_t BlockSize = 1 << 20;

// Uses memcpy because a payload may start at any byte offset and so may be unaligned.
template <typename T> T Get(const char* Bytes) {
    T Value;
    std::memcpy(&Value, Bytes, sizeof(T));
    return Value;
}

template <typename T> char* Put(char* Out, T Value) {
    std::memcpy(Out, &Value, sizeof(T));
    return Out + sizeof(T);
}

// The narrowest signed width that holds Value: 100 takes one byte, 300 two and 70000 four.
CellTag IntegerTag(qint64 Value) {
    if (Value >= INT8_MIN && Value <= INT8_MAX) return TagInt8;
    if (Value >= INT16_MIN && Value <= INT16_MAX) return TagInt16;
    if (Value >= INT32_MIN && Value <= INT32_MAX) return TagInt32;
    return TagInt64;
}

// Counts the bytes after the tag: a short text counts its one length byte plus its bytes, so 'abc'
// gives 4, and a long text counts four length bytes plus its bytes.
std::size_t PayloadSize(const char* Cell) {
    switch (static_cast<unsigned char>(*Cell)) {
    case TagInt8:
        return 1;
    case TagInt16:
        return 2;
    case TagInt32:
        return 4;
    case TagInt64:
    case TagFloat:
        return 8;
    case TagText8:
        return 1 + static_cast<unsigned char>(Cell[1]);
    case TagText32:
        return 4 + Get<std::uint32_t>(Cell + 1);
    default:
        return 0;
    }
}
} // namespace

char* QueryResult::Reserve(std::size_t Size) {
    // A new block is started when the row does not fit in what is left, and the rest of the old
    // block stays unused, so a row never spans two blocks. Blocks are separate allocations held by
    // unique_ptr, so growing FBlocks never moves rows already handed out.
    if (FBlocks.empty() || FBlockUsed + Size > FBlockSize) {
        FBlockSize = std::max(BlockSize, Size);
        FBlocks.push_back(std::make_unique<char[]>(FBlockSize));
        FBlockUsed = 0;
    }
    char* Out = FBlocks.back().get() + FBlockUsed;
    FBlockUsed += Size;
    return Out;
}

void QueryResult::AppendRow(const DbStatement& Statement) {
    // The row is packed into a scratch buffer first, then copied whole into a block.
    thread_local std::vector<char> Scratch;
    // A row holds as many cells as the result has fields, so the statement must give at least that
    // many columns.
    const int Columns = int(FFields.size());
    // Scratch is per thread and reused, so after the first rows its capacity is already there.
    Scratch.clear();
    auto Grow = [&](std::size_t Size) {
        const std::size_t At = Scratch.size();
        Scratch.resize(At + Size);
        return Scratch.data() + At;
    };
    for (int Column = 0; Column < Columns; ++Column) {
        switch (Statement.Type(Column)) {
        case CellType::Null:
            *Grow(1) = char(TagNull);
            break;
        case CellType::Integer: {
            const qint64 Value = Statement.Int64(Column);
            const CellTag Tag = IntegerTag(Value);
            switch (Tag) {
            case TagInt8:
                // The tag goes first, then the value narrowed to the tag's width: -5 packs as two
                // bytes.
                Put<std::int8_t>(Put<char>(Grow(2), char(Tag)), std::int8_t(Value));
                break;
            case TagInt16:
                Put<std::int16_t>(Put<char>(Grow(3), char(Tag)), std::int16_t(Value));
                break;
            case TagInt32:
                Put<std::int32_t>(Put<char>(Grow(5), char(Tag)), std::int32_t(Value));
                break;
            default:
                Put<qint64>(Put<char>(Grow(9), char(Tag)), Value);
                break;
            }
            break;
        }
        case CellType::Float:
            Put<double>(Put<char>(Grow(9), char(TagFloat)), Statement.Double(Column));
            break;
        case CellType::Text: {
            const std::string_view Utf8 = Statement.Utf8(Column);
            const char* Text = Utf8.data();
            const auto Bytes = std::uint32_t(Utf8.size());
            char* Out;
            // Below 256 bytes one length byte is enough: a 10-byte text takes 12 bytes, while a
            // 300-byte text takes 305.
            if (Bytes < 256) {
                Out = Grow(2 + Bytes);
                *Out++ = char(TagText8);
                *Out++ = char(static_cast<unsigned char>(Bytes));
            } else {
                Out = Put<std::uint32_t>(Put<char>(Grow(5 + Bytes), char(TagText32)), Bytes);
            }
            if (Bytes) std::memcpy(Out, Text, Bytes);
            break;
        }
        }
    }
    // Space is reserved once the row's size is known, so the row occupies one contiguous range.
    char* Row = Reserve(Scratch.size());
    std::memcpy(Row, Scratch.data(), Scratch.size());
    FRows.push_back(Row);
}

const char* QueryResult::Cell(int Row, int Column) const {
    // Walks from the row's first cell, so reaching column N costs N skips.
    const char* Cell = FRows[std::size_t(Row)];
    for (int Index = 0; Index < Column; ++Index)
        Cell += 1 + PayloadSize(Cell);
    return Cell;
}

QVariant QueryResult::Value(int Row, int Column) const {
    const char* Bytes = Cell(Row, Column);
    const FieldKind Kind = FFields[Column].Kind;
    const bool Numeric = Kind == FieldKind::Decimal || Kind == FieldKind::Float;
    const bool Integer = Kind == FieldKind::Integer || Kind == FieldKind::SmallInt;
    qint64 Whole = 0;
    switch (static_cast<unsigned char>(*Bytes)) {
    case TagNull:
        // A null cell gives null whatever the field's kind.
        return {};
    case TagInt8:
        Whole = Get<std::int8_t>(Bytes + 1);
        break;
    case TagInt16:
        Whole = Get<std::int16_t>(Bytes + 1);
        break;
    case TagInt32:
        Whole = Get<std::int32_t>(Bytes + 1);
        break;
    case TagInt64:
        Whole = Get<qint64>(Bytes + 1);
        break;
    case TagFloat: {
        const auto Value = Get<double>(Bytes + 1);
        // A float in an integer field is truncated toward zero, so 2.9 gives 2.
        if (Integer) return QVariant::fromValue<qint64>(qint64(Value));
        return QVariant(Value);
    }
    default: {
        const bool Short = static_cast<unsigned char>(*Bytes) == TagText8;
        const int Size = Short ? static_cast<unsigned char>(Bytes[1]) : int(Get<std::uint32_t>(Bytes + 1));
        const QString Text = QString::fromUtf8(Bytes + (Short ? 2 : 5), Size);
        // A date-time column holds storage-form text; a text that does not read as a timestamp
        // falls through to the checks below.
        if (Kind == FieldKind::DateTime) {
            const QDateTime Value = TimestampFromStorage(Text);
            if (Value.isValid()) return Value;
        }
        // QString's conversions give 0 for a text that is not a number.
        if (Integer) return QVariant::fromValue<qint64>(Text.toLongLong());
        if (Numeric) return QVariant(Text.toDouble());
        return Text;
    }
    }
    // Whole numbers in decimal or float fields come back as double, and all others as qint64.
    if (Numeric) return QVariant(double(Whole));
    return QVariant::fromValue<qint64>(Whole);
}

std::shared_ptr<QueryResult> QueryResult::Read(DbStatement& Statement) {
    // Run first, so that the columns are the result's: a server sends them with the rows, where
    // asking before the run costs round trips of their own.
    bool Row = Statement.Step();
    QVector<FieldDef> Defs;
    const int Columns = Statement.ColumnCount();
    for (int Column = 0; Column < Columns; ++Column)
        Defs.append(Statement.Column(Column));
    auto Result = std::make_shared<QueryResult>(Defs);
    // The first row was already fetched above, so the loop appends it before stepping again; with
    // no rows the result is empty but still has its fields.
    for (; Row; Row = Statement.Step())
        Result->AppendRow(Statement);
    return Result;
}
