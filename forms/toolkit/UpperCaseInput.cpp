#include "UpperCaseInput.h"

#include <QLineEdit>

UpperCaseInput::UpperCaseInput(QLineEdit* Edit) : QObject(Edit), FEdit(Edit), FBefore(Edit->text()) {
    // textEdited comes before textChanged: FBefore still holds the text the operator changed. The
    // text is read from the edit, since textChanged may carry the text from before the capitals.
    connect(Edit, &QLineEdit::textEdited, this, &UpperCaseInput::TextEdited);
    connect(Edit, &QLineEdit::textChanged, this, [this] { FBefore = FEdit->text(); });
}

void UpperCaseInput::TextEdited(const QString& Text) {
    // What went in ends at the cursor; after the cursor is the text that followed it before, and
    // what both texts begin with was there before.
    const int Cursor = FEdit->cursorPosition();
    const int Kept = qMax(0, int(FBefore.size() - (Text.size() - Cursor)));
    int Start = 0;
    while (Start < Cursor && Start < Kept && Text[Start] == FBefore[Start])
        ++Start;
    const QString Typed = Text.mid(Start, Cursor - Start);
    const QString Capitals = Typed.toUpper();
    if (Capitals == Typed) return;
    // setText takes the edit's undo history and its modified flag: the flag is set again.
    FEdit->setText(Text.left(Start) + Capitals + Text.mid(Cursor));
    FEdit->setCursorPosition(Start + int(Capitals.size()));
    FEdit->setModified(true);
}
