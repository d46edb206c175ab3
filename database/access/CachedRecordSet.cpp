/*
 * Keeps a whole result set in memory. Open loads the provider's rows into FRecords, each with
 * Values and Original. Edits go through FBuffer and reach the records on Post, with a status and a
 * change order. Deleting a stored record moves its Original into FDeleted. FVisible maps visible
 * rows (RecNo) to record indices and is rebuilt after every change to the records or the filter.
 * ApplyUpdates replays the changes through the provider in ChangeOrder inside a savepoint, and
 * MarkSaved then makes them the stored state. Each change made while the connection has a
 * transaction open queues an undo step, so a rollback restores the previous records.
 */
#include "CachedRecordSet.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "uAux.h"

#include <QPointer>

#include <algorithm>

void CachedRecordSet::CheckActive() const {
    if (!FActive)
        throw EVtmError(QStringLiteral("%1: o conjunto de registros está fechado").arg(objectName()));
}

// Posts a pending edit or insert first, so moving, deleting, filtering and applying always work on
// posted records. Post raises on an empty required field, and that then stops the caller as well.
void CachedRecordSet::CheckBrowseMode() {
    CheckActive();
    if (FState == DataSetState::Edit || FState == DataSetState::Insert) Post();
}

// Emits StateChanged only on a real change, so the repeated Browse calls from Post and Cancel
// notify nothing.
void CachedRecordSet::SetState(DataSetState State) {
    if (FState == State) return;
    FState = State;
    emit StateChanged();
}

void CachedRecordSet::Open() {
    if (FActive) return;
    if (!FProvider) throw EVtmError(QStringLiteral("%1: nenhum provedor definido").arg(objectName()));
    // The definitions come first so ApplyFieldSettings can lay the kept display formats and
    // required flags on them before any field object exists.
    FDefs = FProvider->Fields();
    ApplyFieldSettings();
    std::vector<QVector<QVariant>> Rows = FProvider->Load(CommandText);
    FRecords.clear();
    FRecords.reserve(Rows.size());
    for (auto& Values : Rows)
        FRecords.push_back({Values, Values, RecordStatus::Unmodified, 0, {}});
    FDeleted.clear();
    // A new load number makes every undo step queued under the previous load do nothing, because
    // UndoOnRollback compares it.
    ++FLoad;
    FFoldedFilterField = -1;
    FVisibleNeedle.reset();
    FFields.clear();
    for (int Index = 0; Index < FDefs.size(); ++Index)
        FFields.emplace_back(this, Index);
    FActive = true;
    SetState(DataSetState::Browse);
    emit ActiveChanged();
    // No record to keep, so the first visible row becomes current, or -1 when there is none.
    RebuildVisible(std::nullopt);
}

// Lays every kept setting on the current definitions. When several formats were given for one
// name, the last one appended wins because the loop overwrites: ('PESO','0.0') then
// ('peso','0.00') leave '0.00'. Required is matched case-insensitively.
void CachedRecordSet::ApplyFieldSettings() {
    for (FieldDef& Def : FDefs) {
        Def.DisplayFormat.clear();
        for (const auto& [Name, Format] : FDisplayFormats)
            if (Name.compare(Def.Name, Qt::CaseInsensitive) == 0) Def.DisplayFormat = Format;
        Def.Required = FRequired.contains(Def.Name, Qt::CaseInsensitive);
    }
}

void CachedRecordSet::SetDisplayFormat(const QString& FieldName, const QString& Format) {
    // Formats are only appended, never replaced, and the later entry takes effect in
    // ApplyFieldSettings.
    FDisplayFormats.append({FieldName, Format});
    ApplyFieldSettings();
}

void CachedRecordSet::SetRequired(const QString& FieldName, bool Required) {
    // Removing first keeps one entry per spelling, so setting a field required twice and then not
    // required once leaves it optional.
    FRequired.removeAll(FieldName);
    if (Required) FRequired.append(FieldName);
    ApplyFieldSettings();
}

void CachedRecordSet::Close() {
    if (!FActive) return;
    FActive = false;
    // Bumping the load number disarms the undo steps queued for the records discarded here.
    ++FLoad;
    FRecords.clear();
    FDeleted.clear();
    FVisible.clear();
    FBuffer.clear();
    FAssigned.clear();
    FCurrent = -1;
    FEof = true;
    SetState(DataSetState::Inactive);
    emit ActiveChanged();
    emit RowsChanged();
    emit CurrentChanged();
}

// Called only while FFilter holds a value. A filter naming no loaded field raises here, and so
// does RebuildVisible.
int CachedRecordSet::FilterField() const {
    for (int Index = 0; Index < FDefs.size(); ++Index)
        if (FDefs[Index].Name.compare(FFilter->FieldName(), Qt::CaseInsensitive) == 0) return Index;
    throw EVtmError(QStringLiteral("Campo '%1' não encontrado").arg(FFilter->FieldName()));
}

// KeepRecord is a record index, not a row. It stays current if it is still visible; otherwise the
// first visible row becomes current.
void CachedRecordSet::RebuildVisible(std::optional<int> KeepRecord) {
    const int Count = int(FRecords.size());
    std::optional<QString> Needle;
    if (!FFiltered || !FFilter) {
        FVisible.resize(std::size_t(Count));
        for (int Index = 0; Index < Count; ++Index)
            FVisible[std::size_t(Index)] = Index;
    } else {
        const int Field = FilterField();
        const FieldKind Kind = FDefs[Field].Kind;
        if (FilterCaseInsensitive) {
            // The folded texts are recomputed when the filter field changed or the record count
            // differs. Changes that keep the count reset FFoldedFilterField through
            // RecordsReplaced instead.
            if (FFoldedFilterField != Field || int(FFoldedFilterValues.size()) != Count) {
                FFoldedFilterValues.resize(std::size_t(Count));
                for (int Index = 0; Index < Count; ++Index)
                    FFoldedFilterValues[std::size_t(Index)] =
                        FoldForSearch(FormatValueAsText(FRecords[std::size_t(Index)].Values[Field], Kind));
                FFoldedFilterField = Field;
                // New folded values end the narrowing shortcut.
                FVisibleNeedle.reset();
            }
            // An empty folded needle leaves Needle unset, so no later rebuild narrows from it.
            if (!FFilter->FoldedNeedle().isEmpty()) Needle = FFilter->FoldedNeedle();
            // One more letter typed: only the rows shown so far can still match.
            const bool Narrowing = Needle && FVisibleNeedle && Needle->contains(*FVisibleNeedle);
            std::vector<int> Candidates;
            // If "ab" showed records 2 and 5, typing "abc" (which contains "ab") tests only those
            // two.
            if (Narrowing) Candidates.swap(FVisible);
            FVisible.clear();
            auto Test = [&](int Index) {
                if (FFilter->MatchesFolded(FFoldedFilterValues[std::size_t(Index)]))
                    FVisible.push_back(Index);
            };
            if (Narrowing)
                for (int Index : Candidates)
                    Test(Index);
            else
                for (int Index = 0; Index < Count; ++Index)
                    Test(Index);
        } else {
            // Case-sensitive filtering keeps no cache and tests every record each time.
            FVisible.clear();
            for (int Index = 0; Index < Count; ++Index)
                if (FFilter->Matches(FormatValueAsText(FRecords[std::size_t(Index)].Values[Field], Kind)))
                    FVisible.push_back(Index);
        }
    }
    // Remembers the needle that produced these rows; it is unset on the unfiltered and
    // case-sensitive paths, so the next rebuild there scans everything.
    FVisibleNeedle = Needle;
    FCurrent = FVisible.empty() ? -1 : 0;
    // With KeepRecord 7 and FVisible [3,7,9], row 1 becomes current. If 7 was filtered out, row 0
    // does.
    if (KeepRecord) {
        const auto Found = std::find(FVisible.begin(), FVisible.end(), *KeepRecord);
        if (Found != FVisible.end()) FCurrent = int(Found - FVisible.begin());
    }
    FEof = FVisible.empty();
    emit RowsChanged();
    emit CurrentChanged();
}

// The step captures a QPointer and the current load number, so it does nothing once the set is
// destroyed, closed or reopened. Outside a transaction nothing is queued.
void CachedRecordSet::UndoOnRollback(std::function<void()> Undo) {
    DbConnection* Connection = FProvider ? FProvider->Connection() : nullptr;
    if (!Connection || !Connection->InTransaction()) return;
    Connection->UndoOnRollback(
        [Self = QPointer<CachedRecordSet>(this), Load = FLoad, Undo = std::move(Undo)] {
            if (Self && Self->FLoad == Load) Undo();
        });
}

// Any change to the records ends the folded cache and the narrowing shortcut, even when the count
// stays the same.
void CachedRecordSet::RecordsReplaced(std::optional<int> KeepRecord) {
    FFoldedFilterField = -1;
    FVisibleNeedle.reset();
    RebuildVisible(KeepRecord);
}

// Rows are rebuilt first because RebuildVisible leaves FBuffer alone. The buffer, its assigned
// flags and the state then come back, and -1 signals every field.
void CachedRecordSet::ResumeEditing(DataSetState State, const QVector<QVariant>& Buffer,
                                    const QVector<bool>& Assigned, std::optional<int> Record) {
    RecordsReplaced(Record);
    FBuffer = Buffer;
    FAssigned = Assigned;
    SetState(State);
    emit FieldChanged(-1);
}

void CachedRecordSet::Edit() {
    CheckActive();
    if (FState == DataSetState::Edit || FState == DataSetState::Insert) return;
    // With no visible row there is nothing to edit, so a new record starts instead.
    if (FVisible.empty()) {
        Append();
        return;
    }
    const Record& Row = FRecords[std::size_t(CurrentRecord())];
    FBuffer = Row.Values;
    FAssigned = Row.Assigned;
    // Assigned is empty on loaded and saved records, so it is padded with false to one flag per
    // field.
    FAssigned.resize(FDefs.size());
    SetState(DataSetState::Edit);
    // A rollback during the edit abandons it.
    UndoOnRollback([this] { Cancel(); });
}

void CachedRecordSet::Append() {
    CheckBrowseMode();
    // Invalid QVariants and no field assigned, so only fields set later count as assigned when the
    // record is written.
    FBuffer = QVector<QVariant>(FDefs.size());
    FAssigned = QVector<bool>(FDefs.size(), false);
    SetState(DataSetState::Insert);
    emit FieldChanged(-1);
    UndoOnRollback([this] { Cancel(); });
}

void CachedRecordSet::Post() {
    CheckActive();
    // Required fields are checked before anything changes, so a refused post leaves the set
    // editing with its buffer intact.
    if (FState == DataSetState::Edit || FState == DataSetState::Insert)
        for (int Index = 0; Index < FDefs.size(); ++Index)
            if (FDefs[Index].Required && (!FBuffer[Index].isValid() || FBuffer[Index].isNull()))
                throw EVtmError(QStringLiteral("O campo '%1' deve ter um valor").arg(FDefs[Index].Name));
    std::optional<int> Kept;
    if (FState == DataSetState::Insert) {
        FRecords.push_back(
            {FBuffer, QVector<QVariant>(FDefs.size()), RecordStatus::Inserted, ++FChangeCounter, FAssigned});
        Kept = int(FRecords.size()) - 1;
        // On rollback the appended record is removed and the insert resumes with the same buffer.
        // pop_back finds it last because undo steps run newest first.
        UndoOnRollback([this, Buffer = FBuffer, Assigned = FAssigned] {
            FRecords.pop_back();
            ResumeEditing(DataSetState::Insert, Buffer, Assigned, std::nullopt);
        });
    } else if (FState == DataSetState::Edit) {
        Record& Row = FRecords[std::size_t(CurrentRecord())];
        // The record is captured before it is overwritten, so a rollback restores it and reopens
        // the edit on the same record index.
        UndoOnRollback([this, Index = CurrentRecord(), Before = Row, Buffer = FBuffer, Assigned = FAssigned] {
            FRecords[std::size_t(Index)] = Before;
            ResumeEditing(DataSetState::Edit, Buffer, Assigned, Index);
        });
        Row.Values = FBuffer;
        // Assigned is kept only for inserted records, whose unset fields take the table's
        // defaults.
        if (Row.Status == RecordStatus::Inserted) Row.Assigned = FAssigned;
        if (Row.Status == RecordStatus::Unmodified) Row.Status = RecordStatus::Modified;
        // A record keeps its first change order and an inserted one stays Inserted. Insert A (1),
        // modify B (2), edit A again: A is still written first.
        if (Row.ChangeOrder == 0) Row.ChangeOrder = ++FChangeCounter;
        Kept = CurrentRecord();
    } else {
        return;
    }
    FBuffer.clear();
    FAssigned.clear();
    SetState(DataSetState::Browse);
    // Rebuilding reapplies the filter, so a posted record that no longer matches drops out and the
    // first row becomes current.
    RecordsReplaced(Kept);
}

// Only the buffer is dropped. An inserted record never reached FRecords, so no record is removed.
void CachedRecordSet::Cancel() {
    if (FState != DataSetState::Edit && FState != DataSetState::Insert) return;
    FBuffer.clear();
    FAssigned.clear();
    SetState(DataSetState::Browse);
    emit FieldChanged(-1);
}

void CachedRecordSet::Delete() {
    CheckBrowseMode();
    if (FCurrent < 0) return;
    const int Index = CurrentRecord();
    Record& Row = FRecords[std::size_t(Index)];
    // Only a record already in the database needs a delete; an inserted, unsaved record just
    // vanishes.
    const bool Stored = Row.Status != RecordStatus::Inserted;
    // Queued before the erase, the step reinserts the record at its index. For a stored record it
    // also pops the FDeleted entry pushed below, which is the last one when undo steps run newest
    // first.
    UndoOnRollback([this, Index, Before = Row, Stored] {
        if (Stored) FDeleted.pop_back();
        FRecords.insert(FRecords.begin() + Index, Before);
        RecordsReplaced(Index);
    });
    // The delete is later applied with Original, the values as loaded or last saved, not the
    // edited ones.
    if (Stored) FDeleted.push_back({Row.Original, ++FChangeCounter});
    FRecords.erase(FRecords.begin() + Index);
    // The record that took the index becomes current, or the previous one when the last record
    // went: deleting index 4 of 5 keeps index 3.
    const int NextRecord = Index < int(FRecords.size()) ? Index : Index - 1;
    RecordsReplaced(NextRecord >= 0 ? std::optional<int>(NextRecord) : std::nullopt);
}

void CachedRecordSet::SetRecNo(int Row) {
    CheckBrowseMode();
    // Row is a visible-row number. Out of range or already current changes nothing, not even Eof.
    if (Row < 0 || Row >= int(FVisible.size()) || Row == FCurrent) return;
    FCurrent = Row;
    FEof = false;
    emit CurrentChanged();
    emit FieldChanged(-1);
}

void CachedRecordSet::First() {
    CheckBrowseMode();
    // Eof is reset even when the row stays, so a loop restarting at First runs again.
    FEof = FVisible.empty();
    if (FCurrent != (FVisible.empty() ? -1 : 0)) {
        FCurrent = FVisible.empty() ? -1 : 0;
        emit CurrentChanged();
        emit FieldChanged(-1);
    }
}

void CachedRecordSet::Next() {
    CheckBrowseMode();
    if (FCurrent + 1 < int(FVisible.size())) {
        ++FCurrent;
        emit CurrentChanged();
        emit FieldChanged(-1);
    } else {
        // At the last row the cursor stays put and only Eof turns true, which ends the usual
        // "while not Eof" loop.
        FEof = true;
    }
}

DbField* CachedRecordSet::FindField(const QString& Name) {
    for (DbField& Field : FFields)
        if (Field.FieldName().compare(Name, Qt::CaseInsensitive) == 0) return &Field;
    return nullptr;
}

DbField& CachedRecordSet::FieldByName(const QString& Name) {
    CheckActive();
    if (DbField* Field = FindField(Name)) return *Field;
    throw EVtmError(QStringLiteral("%1: campo '%2' não encontrado").arg(objectName(), Name));
}

QVariant CachedRecordSet::FieldValue(int Index) const {
    // While editing, reads come from the buffer. In Browse with no current row they return an
    // invalid QVariant.
    if (FState == DataSetState::Edit || FState == DataSetState::Insert) return FBuffer[Index];
    if (FCurrent < 0) return {};
    return FRecords[std::size_t(CurrentRecord())].Values[Index];
}

QVariant CachedRecordSet::RowValue(int Row, int Field) const {
    // Row is a visible-row number; outside the range the result is an invalid QVariant.
    if (Row < 0 || Row >= int(FVisible.size())) return {};
    if (Row == FCurrent && FState == DataSetState::Edit) return FBuffer[Field];
    return FRecords[std::size_t(FVisible[std::size_t(Row)])].Values[Field];
}

void CachedRecordSet::SetFieldValue(int Index, const QVariant& Value) {
    if (FState != DataSetState::Edit && FState != DataSetState::Insert)
        throw EVtmError(QStringLiteral("%1: o registro não está em edição").arg(objectName()));
    // Set counts also when the value stays: a null set on purpose is written as null.
    FAssigned[Index] = true;
    const QVariant Old = FBuffer[Index];
    const bool WasNull = !Old.isValid() || Old.isNull(), IsNull = !Value.isValid() || Value.isNull();
    // An invalid and a null QVariant both count as null. Null to null, or equal values, signal
    // nothing.
    if (WasNull == IsNull && (IsNull || Old == Value)) return;
    FBuffer[Index] = Value;
    emit FieldChanged(Index);
}

void CachedRecordSet::SetFilter(const QString& Expression) {
    std::optional<RecordFilter> Parsed;
    // Parsing happens before anything is stored, so a parse that raises leaves the old filter in
    // place. Blank text clears the filter.
    if (!Expression.trimmed().isEmpty()) Parsed = RecordFilter::Parse(Expression);
    FFilterText = Expression;
    FFilter = std::move(Parsed);
    // Rows are rebuilt only while filtering is on. A pending edit is posted first, and the current
    // record stays current if it still matches.
    if (FActive && FFiltered) {
        CheckBrowseMode();
        RebuildVisible(CurrentRecord() >= 0 ? std::optional<int>(CurrentRecord()) : std::nullopt);
    }
}

void CachedRecordSet::SetFiltered(bool Value) {
    if (FFiltered == Value) return;
    FFiltered = Value;
    if (FActive) {
        CheckBrowseMode();
        RebuildVisible(CurrentRecord() >= 0 ? std::optional<int>(CurrentRecord()) : std::nullopt);
    }
}

int CachedRecordSet::ChangeCount() const {
    // Counts each record that is not Unmodified plus each logged deletion. A record inserted and
    // deleted before saving counts for nothing.
    const auto Changed = std::count_if(FRecords.begin(), FRecords.end(), [](const Record& Row) {
        return Row.Status != RecordStatus::Unmodified;
    });
    return int(Changed + FDeleted.size());
}

int CachedRecordSet::ApplyUpdates(int MaxErrors) {
    CheckBrowseMode();
    if (!FProvider) throw EVtmError(QStringLiteral("%1: nenhum provedor definido").arg(objectName()));

    // The log in the order the changes were made; deleted records are negative entries.
    struct Pending {
        quint64 Order;
        int Record; // index into FRecords, or -1 - index into FDeleted
    };
    std::vector<Pending> Log;
    for (int Index = 0; Index < int(FRecords.size()); ++Index)
        if (FRecords[std::size_t(Index)].Status != RecordStatus::Unmodified)
            Log.push_back({FRecords[std::size_t(Index)].ChangeOrder, Index});
    for (int Index = 0; Index < int(FDeleted.size()); ++Index)
        Log.push_back({FDeleted[std::size_t(Index)].ChangeOrder, -1 - Index});
    // Merging by ChangeOrder makes the provider see changes in the order they were made, so a
    // delete logged before an insert is written before it.
    std::sort(Log.begin(), Log.end(), [](const Pending& A, const Pending& B) { return A.Order < B.Order; });

    // Nothing to write asks nothing of the database (on a server, each statement is a round trip).
    if (Log.empty()) return 0;
    DbConnection& Db = *FProvider->Connection();
    // Leaving early or by an exception rolls back everything applied here. The guard opens its own
    // transaction when none is open.
    SavepointGuard Savepoint(Db, QStringLiteral("vtm_apply"));
    int Errors = 0;
    std::vector<int> Applied;
    for (const Pending& Entry : Log) {
        // Delete is the default, so a failure on a deleted entry reaches the handler with the
        // right kind.
        UpdateKind Kind = UpdateKind::Delete;
        try {
            if (Entry.Record >= 0) {
                const Record& Row = FRecords[std::size_t(Entry.Record)];
                Kind = Row.Status == RecordStatus::Inserted ? UpdateKind::Insert : UpdateKind::Modify;
                // Inserted records pass Assigned so only set fields are written. Deleted ones pass
                // Original as both rows.
                FProvider->ApplyRecord(Kind, Row.Values, Row.Original, Row.Assigned);
            } else {
                const DeletedRecord& Row = FDeleted[std::size_t(-1 - Entry.Record)];
                FProvider->ApplyRecord(Kind, Row.Original, Row.Original, {});
            }
            if (FProvider->AfterUpdateRecord) FProvider->AfterUpdateRecord(Kind);
            // Only successful entries are collected, in the log's indexing, for MarkSaved.
            Applied.push_back(Entry.Record);
        } catch (const std::exception& E) {
            // With MaxErrors 0 the first failure returns; with 2 the third does.
            ++Errors;
            // Skip is the default: a failed record stays pending and the loop goes on.
            ReconcileAction Action = ReconcileAction::Skip;
            if (OnReconcileError) OnReconcileError(this, ExceptionText(E), Kind, Action);
            // Leaving here rolls the savepoint back, and with it what the handlers changed in memory.
            if (Action == ReconcileAction::Abort || (MaxErrors >= 0 && Errors > MaxErrors)) return Errors;
        }
    }
    // Records are marked saved only after Release succeeds. If Release raises, the guard rolls
    // back and the whole log stays pending.
    Savepoint.Release();
    MarkSaved(Applied);
    return Errors;
}

void CachedRecordSet::MarkSaved(const std::vector<int>& Applied) {
    // Each changed record is copied before being reset, for the rollback step to restore.
    std::vector<std::pair<int, Record>> Before;
    std::vector<int> DeletedApplied;
    for (int Index : Applied) {
        if (Index < 0) {
            DeletedApplied.push_back(-1 - Index);
            continue;
        }
        Record& Row = FRecords[std::size_t(Index)];
        Before.emplace_back(Index, Row);
        Row.Status = RecordStatus::Unmodified;
        Row.Original = Row.Values;
        Row.ChangeOrder = 0;
        Row.Assigned.clear();
    }
    // Erasing from the highest index down keeps the indices still to come valid: entries 1 and 3
    // erase 3, then 1.
    std::sort(DeletedApplied.rbegin(), DeletedApplied.rend());
    std::vector<std::pair<int, DeletedRecord>> Removed;
    for (int Index : DeletedApplied) {
        Removed.emplace_back(Index, FDeleted[std::size_t(Index)]);
        FDeleted.erase(FDeleted.begin() + Index);
    }
    // Inside an outer transaction the records count as saved only once it commits.
    UndoOnRollback([this, Before = std::move(Before), Removed = std::move(Removed)] {
        for (const auto& [Index, Row] : Before)
            FRecords[std::size_t(Index)] = Row;
        // Reinsertion runs in the reverse of removal, lowest index first, so each entry returns to
        // its old position.
        for (auto Entry = Removed.rbegin(); Entry != Removed.rend(); ++Entry)
            FDeleted.insert(FDeleted.begin() + Entry->first, Entry->second);
    });
}
