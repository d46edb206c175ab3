#pragma once

#include "DbField.h"
#include "DbProvider.h"
#include "RecordFilter.h"

#include <QObject>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class ReconcileAction { Skip, Abort };

// A record set held in memory: loaded whole through its provider, edited record by record,
// every posted change kept in a change log until ApplyUpdates writes it back. The object name
// is the component name ("CdsPesagem").
//
// While a transaction is open on the provider's connection, every change to the records (an edit
// begun, a record posted or deleted, records marked saved) is undone with the transaction if it
// rolls back, so that the set again holds what it held before: a failed save leaves no key or
// saved mark of its attempt behind.
class CachedRecordSet : public QObject, public FieldSource {
    Q_OBJECT
public:
    explicit CachedRecordSet(QObject* Parent = nullptr) : QObject(Parent) {}

    void SetProvider(DbProvider* Provider) { FProvider = Provider; }
    DbProvider* Provider() const { return FProvider; }
    QString CommandText;

    void Open();
    void Close();
    bool Active() const { return FActive; }
    DataSetState State() const { return FState; }

    // Edit on an empty set starts a new record.
    void Edit();
    void Append();
    void Post();
    void Cancel();
    void Delete();

    void First();
    void Next();
    bool Eof() const { return FEof; }
    bool IsEmpty() const { return FVisible.empty(); }
    int RecordCount() const { return int(FVisible.size()); }
    int RecNo() const { return FCurrent; } // row among the visible rows, -1 when none
    void SetRecNo(int Row);

    // Field settings kept across reopening: the display format and whether a value is required.
    void SetDisplayFormat(const QString& FieldName, const QString& Format);
    void SetRequired(const QString& FieldName, bool Required);

    DbField& FieldByName(const QString& Name);
    DbField* FindField(const QString& Name);
    int FieldCount() const { return int(FDefs.size()); }
    const QVector<FieldDef>& FieldDefs() const { return FDefs; }
    QVariant RowValue(int Row, int Field) const; // value on a visible row, for lists

    // Filter "FIELD LIKE 'pattern'"; FilterCaseInsensitive is the foCaseInsensitive option.
    void SetFilter(const QString& Expression);
    QString Filter() const { return FFilterText; }
    void SetFiltered(bool Value);
    bool Filtered() const { return FFiltered; }
    bool FilterCaseInsensitive = false;

    int ChangeCount() const;
    // Writes every logged change in one savepoint. Returns the number of failed records; once
    // more than MaxErrors failed (MaxErrors -1: no limit), or when the reconcile handler raises,
    // the apply stops and is undone whole, in the file and in the set.
    int ApplyUpdates(int MaxErrors);
    std::function<void(CachedRecordSet* DataSet, const QString& Message, UpdateKind Kind,
                       ReconcileAction& Action)>
        OnReconcileError;

    // FieldSource
    QVariant FieldValue(int Index) const override;
    void SetFieldValue(int Index, const QVariant& Value) override;
    const FieldDef& FieldDefAt(int Index) const override { return FDefs[Index]; }

signals:
    void ActiveChanged();
    void StateChanged();
    void RowsChanged();           // the visible rows were replaced: open, close, filter, post, delete
    void CurrentChanged();        // another row became current
    void FieldChanged(int Field); // a value of the current record changed

private:
    enum class RecordStatus { Unmodified, Modified, Inserted };
    struct Record {
        QVector<QVariant> Values;
        QVector<QVariant> Original;
        RecordStatus Status = RecordStatus::Unmodified;
        quint64 ChangeOrder = 0;
        // Of an inserted record, the fields the program set (also to the value they held): only
        // these are written, so that the table's defaults apply to the others.
        QVector<bool> Assigned;
    };
    struct DeletedRecord {
        QVector<QVariant> Original;
        quint64 ChangeOrder = 0;
    };

    void ApplyFieldSettings();
    void CheckActive() const;
    void CheckBrowseMode();
    void SetState(DataSetState State);
    void RebuildVisible(std::optional<int> KeepRecord);
    int FilterField() const;
    int CurrentRecord() const { return FCurrent >= 0 ? FVisible[std::size_t(FCurrent)] : -1; }
    // Inside an open transaction, queues Undo for its rollback; an undo step of an earlier load
    // (the set was closed or reopened since) does nothing.
    void UndoOnRollback(std::function<void()> Undo);
    // Back to editing Buffer after a post was undone; Record is the row edited, if any.
    void ResumeEditing(DataSetState State, const QVector<QVariant>& Buffer, const QVector<bool>& Assigned,
                       std::optional<int> Record);
    void RecordsReplaced(std::optional<int> KeepRecord);
    // The records ApplyUpdates wrote (indices as in its log) become the stored state.
    void MarkSaved(const std::vector<int>& Applied);

    DbProvider* FProvider = nullptr;
    bool FActive = false;
    DataSetState FState = DataSetState::Inactive;
    QVector<FieldDef> FDefs;
    std::deque<DbField> FFields;
    std::vector<Record> FRecords;
    std::vector<DeletedRecord> FDeleted;
    std::vector<int> FVisible; // records shown under the filter, in load order
    int FCurrent = -1;
    bool FEof = true;
    QVector<QVariant> FBuffer; // the record being edited or inserted
    QVector<bool> FAssigned;   // the buffer's fields set so far (Record::Assigned)
    quint64 FChangeCounter = 0;
    quint64 FLoad = 0; // counts openings and closings, for UndoOnRollback
    QString FFilterText;
    std::optional<RecordFilter> FFilter;
    // The filter field of every record, folded for a case-insensitive search, kept between
    // keystrokes; cleared whenever the records change.
    std::vector<QString> FFoldedFilterValues;
    int FFoldedFilterField = -1;
    // The "%text%" the visible rows were last narrowed by, while they still are.
    std::optional<QString> FVisibleNeedle;
    bool FFiltered = false;
    QVector<QPair<QString, QString>> FDisplayFormats;
    QStringList FRequired;
};
