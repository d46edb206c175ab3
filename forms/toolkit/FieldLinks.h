#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "CachedRecordSet.h"

class QAbstractItemView;
class QLineEdit;
class RecordSetModel;

// Links between controls and record-set fields. Each link follows its record set: the control
// shows the current record's field, and changes made by code show at once.

// An edit bound both ways to a field. A user edit is written into the field (putting the set
// into edit state) when committed: at Enter or on leaving the edit, or at each change with Track.
// Only what the operator changed is written (QLineEdit::isModified): an edit passed through leaves
// the field and the set as they are. The field shows as stored, also when longer than the edit's
// maxLength.
class LinkControlToField : public QObject {
    Q_OBJECT
public:
    LinkControlToField(CachedRecordSet* DataSet, const QString& FieldName, QLineEdit* Control,
                       bool Track = false);

    bool Active() const { return FActive; }
    void SetActive(bool Value);

private:
    void ShowField();
    void Commit();

    QPointer<CachedRecordSet> FDataSet;
    QString FFieldName;
    QLineEdit* FControl;
    int FMaxLength; // the edit's own limit, for what the operator types
    bool FActive = true;
    bool FShowing = false;
};

// A property that follows a field one way. Integer properties (a combo box's currentIndex) take
// the field as an integer, -1 when it is empty; text properties take the field's text, placed
// into CustomFormat's %s when one is given.
class LinkPropertyToField : public QObject {
    Q_OBJECT
public:
    LinkPropertyToField(CachedRecordSet* DataSet, const QString& FieldName, QObject* Component,
                        const char* Property, const QString& CustomFormat = QString());

private:
    void ShowField();

    QPointer<CachedRecordSet> FDataSet;
    QString FFieldName;
    QObject* FComponent;
    QByteArray FProperty;
    QString FCustomFormat;
};

// A list filled with one field of every visible row of a record set; the list's selection and
// the set's current row move together both ways, and the list refills when the rows change
// (a filter, a reload). It can be pointed at another set and field while inactive.
class LinkListControlToField : public QObject {
    Q_OBJECT
public:
    explicit LinkListControlToField(QAbstractItemView* List);

    void SetSource(CachedRecordSet* DataSet, const QString& DisplayField);
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    CachedRecordSet* DataSet() const { return FDataSet; }

private:
    void ShowCurrent();
    void ListCurrentChanged();

    QAbstractItemView* FList;
    QPointer<CachedRecordSet> FDataSet;
    QString FDisplayField;
    RecordSetModel* FModel = nullptr;
    bool FActive = false;
    bool FSyncing = false;
};
