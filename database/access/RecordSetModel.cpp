/*
 * Presents a CachedRecordSet to Qt views. Row and column counts are copied from the set in Reset
 * and change only there, on the set's RowsChanged and ActiveChanged signals, while FieldChanged
 * repaints just the current record's row. Cells are read from the set when a view asks for them.
 */
#include "RecordSetModel.h"

#include "CachedRecordSet.h"

RecordSetModel::RecordSetModel(CachedRecordSet* DataSet, QObject* Parent)
    : QAbstractTableModel(Parent), FDataSet(DataSet) {
    connect(DataSet, &CachedRecordSet::RowsChanged, this, &RecordSetModel::Reset);
    connect(DataSet, &CachedRecordSet::ActiveChanged, this, &RecordSetModel::Reset);
    connect(DataSet, &CachedRecordSet::FieldChanged, this, &RecordSetModel::CurrentRowChanged);
    Reset();
}

void RecordSetModel::Reset() {
    beginResetModel();
    // An inactive set shows as empty.
    FRows = FDataSet->Active() ? FDataSet->RecordCount() : 0;
    FColumns = FDataSet->Active() ? FDataSet->FieldCount() : 0;
    endResetModel();
}

void RecordSetModel::CurrentRowChanged() {
    const int Row = FDataSet->RecNo();
    // Ignored when the current record lies outside the rows the model last counted.
    if (Row >= 0 && Row < FRows && FColumns > 0) emit dataChanged(index(Row, 0), index(Row, FColumns - 1));
}

int RecordSetModel::FieldColumn(const QString& FieldName) const {
    const auto& Defs = FDataSet->FieldDefs();
    for (int Column = 0; Column < Defs.size(); ++Column)
        if (Defs[Column].Name.compare(FieldName, Qt::CaseInsensitive) == 0) return Column;
    return -1;
}

int RecordSetModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FRows; }

int RecordSetModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FColumns; }

QVariant RecordSetModel::data(const QModelIndex& Index, int Role) const {
    if (!checkIndex(Index, CheckIndexOption::IndexIsValid) ||
        (Role != Qt::DisplayRole && Role != Qt::EditRole))
        return {};
    const QVariant Value = FDataSet->RowValue(Index.row(), Index.column());
    // The edit role gives the raw value; the display role gives its text in the field's display
    // format.
    return Role == Qt::EditRole ? Value
                                : QVariant(FormatDisplayText(Value, FDataSet->FieldDefs()[Index.column()]));
}

QVariant RecordSetModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole && Section >= 0 && Section < FColumns)
        return FDataSet->FieldDefs()[Section].Name;
    return QAbstractTableModel::headerData(Section, Orientation, Role);
}
