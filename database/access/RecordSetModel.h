#pragma once

#include <QAbstractTableModel>

class CachedRecordSet;

// A record set's visible rows as a Qt item model: one row per record, one column per field,
// each cell showing the field's text. Follows every change of the set.
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordSetModel(CachedRecordSet* DataSet, QObject* Parent = nullptr);

    CachedRecordSet* DataSet() const { return FDataSet; }
    int FieldColumn(const QString& FieldName) const; // -1 when the set has no such field

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

private:
    void Reset();
    void CurrentRowChanged();

    CachedRecordSet* FDataSet;
    int FRows = 0;
    int FColumns = 0;
};
