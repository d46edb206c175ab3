#pragma once

#include <QObject>

class QLineEdit;

// Letters the operator types or pastes into the edit become capitals where they go in; a text put in
// by code (a stored text a link shows) stays as it is. The edit stays modified, its cursor in place.
class UpperCaseInput : public QObject {
    Q_OBJECT
public:
    explicit UpperCaseInput(QLineEdit* Edit);

private:
    void TextEdited(const QString& Text);

    QLineEdit* FEdit;
    QString FBefore; // the text before the operator's change
};
