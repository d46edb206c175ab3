/*
 * Ties widgets to a CachedRecordSet. A line edit is tied to one field both ways, and any object's
 * property to one field for display. An item view follows the set's rows, with the current row
 * kept in step both ways. Each link is a child of its widget and is deleted with it. Fields are
 * looked up by name at each use, so a closed set or a missing field shows empty text.
 */
#include "FieldLinks.h"

#include "CachedRecordSet.h"
#include "RecordSetModel.h"
#include "uAux.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListView>
#include <QMetaProperty>

namespace {
// Null for no set, a closed set, or a name FindField does not find.
DbField* FieldOf(CachedRecordSet* DataSet, const QString& Name) {
    return DataSet && DataSet->Active() ? DataSet->FindField(Name) : nullptr;
}
} // namespace

LinkControlToField::LinkControlToField(CachedRecordSet* DataSet, const QString& FieldName, QLineEdit* Control,
                                       bool Track)
    : QObject(Control), FDataSet(DataSet), FFieldName(FieldName), FControl(Control),
      FMaxLength(Control->maxLength()) {
    connect(DataSet, &CachedRecordSet::ActiveChanged, this, &LinkControlToField::ShowField);
    connect(DataSet, &CachedRecordSet::CurrentChanged, this, &LinkControlToField::ShowField);
    // A change to another field leaves the edit alone; a negative index also refreshes it.
    connect(DataSet, &CachedRecordSet::FieldChanged, this, [this](int Field) {
        const DbField* Own = FieldOf(FDataSet, FFieldName);
        if (Field < 0 || (Own && Own->Index() == Field)) ShowField();
    });
    // With Track the field is written at each keystroke; otherwise only when editing finishes.
    if (Track)
        connect(Control, &QLineEdit::textEdited, this, &LinkControlToField::Commit);
    else
        connect(Control, &QLineEdit::editingFinished, this, &LinkControlToField::Commit);
    ShowField();
}

void LinkControlToField::SetActive(bool Value) {
    FActive = Value;
    if (FActive) ShowField();
}

void LinkControlToField::ShowField() {
    if (!FActive) return;
    const DbField* Field = FieldOf(FDataSet, FFieldName);
    const QString Text = Field ? Field->DisplayText() : QString();
    if (FControl->text() == Text) return;
    // Guards Commit while the text below is being set.
    FShowing = true;
    // A stored text longer than the edit's limit is shown whole, not cut by setText; the edit's own
    // limit is back with the next shorter text.
    const int Limit = qMax(FMaxLength, int(Text.size()));
    if (FControl->maxLength() != Limit) FControl->setMaxLength(Limit);
    FControl->setText(Text);
    FShowing = false;
}

void LinkControlToField::Commit() {
    // Nothing is written while the link is off, while ShowField is setting the text, or when the
    // operator did not change it.
    if (!FActive || FShowing || !FControl->isModified()) return;
    DbField* Field = FieldOf(FDataSet, FFieldName);
    if (!Field) return;
    // Taken before Edit(): on an empty set it starts a record, whose empty fields the links show.
    const QString Text = FControl->text();
    // Cleared before writing, so a second editingFinished for the same text writes nothing.
    FControl->setModified(false);
    if (Field->DisplayText() == Text) return;
    // A text the field cannot take is reported here, and the edit shows the field again.
    try {
        FDataSet->Edit();
        FDataSet->FieldByName(FFieldName).SetAsString(Text);
    } catch (const std::exception& E) {
        ShowField();
        ApplicationHandleException(E);
    }
}

LinkPropertyToField::LinkPropertyToField(CachedRecordSet* DataSet, const QString& FieldName,
                                         QObject* Component, const char* Property,
                                         const QString& CustomFormat)
    : QObject(Component), FDataSet(DataSet), FFieldName(FieldName), FComponent(Component),
      FProperty(Property), FCustomFormat(CustomFormat) {
    connect(DataSet, &CachedRecordSet::ActiveChanged, this, &LinkPropertyToField::ShowField);
    connect(DataSet, &CachedRecordSet::CurrentChanged, this, &LinkPropertyToField::ShowField);
    connect(DataSet, &CachedRecordSet::FieldChanged, this, &LinkPropertyToField::ShowField);
    ShowField();
}

void LinkPropertyToField::ShowField() {
    const DbField* Field = FieldOf(FDataSet, FFieldName);
    const QMetaObject* Meta = FComponent->metaObject();
    const QMetaProperty Target = Meta->property(Meta->indexOfProperty(FProperty.constData()));
    // An int property gets the field's integer, or -1 for a null or missing field. Any other
    // property, including one the object does not declare, gets the display text.
    if (Target.typeId() == QMetaType::Int) {
        FComponent->setProperty(FProperty.constData(), Field && !Field->IsNull() ? Field->AsInteger() : -1);
        return;
    }
    const QString Text = Field ? Field->DisplayText() : QString();
    FComponent->setProperty(
        FProperty.constData(),
        FCustomFormat.isEmpty() ? Text : QString(FCustomFormat).replace(QStringLiteral("%s"), Text));
}

LinkListControlToField::LinkListControlToField(QAbstractItemView* List) : QObject(List), FList(List) {}

void LinkListControlToField::SetSource(CachedRecordSet* DataSet, const QString& DisplayField) {
    // Turning the link off drops the model built on the previous set; it must be turned on again
    // for the new one.
    SetActive(false);
    FDataSet = DataSet;
    FDisplayField = DisplayField;
}

void LinkListControlToField::SetActive(bool Value) {
    if (Value == FActive) return;
    FActive = Value;
    if (!FActive) {
        // The view lets go of the model before the model is deleted.
        FList->setModel(nullptr);
        delete FModel;
        FModel = nullptr;
        return;
    }
    if (!FDataSet) return;
    FModel = new RecordSetModel(FDataSet, this);
    FList->setModel(FModel);
    // After the model has reset itself (the set opened, filtered, reloaded), the list shows the
    // display field again and its selection follows the set.
    auto Refill = [this] {
        if (auto* ListView = qobject_cast<QListView*>(FList))
            ListView->setModelColumn(qMax(0, FModel->FieldColumn(FDisplayField)));
        ShowCurrent();
    };
    connect(FModel, &QAbstractItemModel::modelReset, this, Refill);
    Refill();
    // FModel is the receiver, so this connection goes away when the model is deleted.
    connect(FDataSet, &CachedRecordSet::CurrentChanged, FModel, [this] { ShowCurrent(); });
    connect(FList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &LinkListControlToField::ListCurrentChanged);
}

void LinkListControlToField::ShowCurrent() {
    // FSyncing stops a loop: setting the view's current index fires ListCurrentChanged, which
    // would move the set again.
    if (!FActive || !FModel || FSyncing) return;
    FSyncing = true;
    const int Row = FDataSet->RecNo();
    const QModelIndex Index = FModel->index(Row, qMax(0, FModel->FieldColumn(FDisplayField)));
    if (Index.isValid())
        FList->selectionModel()->setCurrentIndex(Index, QItemSelectionModel::ClearAndSelect);
    else
        FList->selectionModel()->clear();
    FSyncing = false;
}

void LinkListControlToField::ListCurrentChanged() {
    if (FSyncing || !FDataSet) return;
    const QModelIndex Index = FList->selectionModel()->currentIndex();
    if (!Index.isValid()) return;
    FSyncing = true;
    // The view's row is taken as the set's record number: row 3 makes record 3 current.
    FDataSet->SetRecNo(Index.row());
    FSyncing = false;
}
