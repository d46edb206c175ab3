#include "FramePainel.h"

#include "FieldLinks.h"

#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QVBoxLayout>

TFramePainel::TFramePainel(const QString& Titulo, int Altura, QWidget* Parent) : QFrame(Parent) {
    setObjectName(QStringLiteral("Painel"));
    setFixedSize(800, Altura);
    setStyleSheet(QStringLiteral(
        "#Painel { background-color: #808080; border-radius: 5px; }"
        "QLabel { color: white; background: transparent; }"
        "QLineEdit { background: white; border: 1px solid #5A5A5A; border-radius: 3px; padding: 1px 4px; }"
        "QLineEdit:disabled { background: #EDEDED; color: #202020; }"
        "QComboBox:disabled { color: #202020; }"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(8, 4, 8, 6);
    Layout->setSpacing(2);
    CaptFrame = new QLabel(Titulo, this);
    QFont Fonte = CaptFrame->font();
    Fonte.setBold(true);
    CaptFrame->setFont(Fonte);
    Layout->addWidget(CaptFrame);
    Corpo = new QWidget(this);
    Layout->addWidget(Corpo, 1);
}

QWidget* TFramePainel::Caixa(const QString& Caption, QWidget* Controle, int Largura) {
    auto* Box = new QWidget;
    auto* Layout = new QVBoxLayout(Box);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(1);
    auto* Label = new QLabel(Caption, Box);
    // A screen reader names the control by its caption, not by its prompt.
    if (Controle->accessibleName().isEmpty()) Controle->setAccessibleName(Caption);
    QFont Fonte = Label->font();
    Fonte.setPointSize(8);
    Label->setFont(Fonte);
    Layout->addWidget(Label);
    Layout->addWidget(Controle);
    if (Largura > 0) Box->setFixedWidth(Largura);
    return Box;
}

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
    while (Start < Cursor && Start < Kept && Text[Start] == FBefore[Start]) ++Start;
    const QString Typed = Text.mid(Start, Cursor - Start);
    const QString Capitals = Typed.toUpper();
    if (Capitals == Typed) return;
    // setText takes the edit's undo history and its modified flag: the flag is set again.
    FEdit->setText(Text.left(Start) + Capitals + Text.mid(Cursor));
    FEdit->setCursorPosition(Start + int(Capitals.size()));
    FEdit->setModified(true);
}

QLineEdit* TFramePainel::Edicao(const QString& Prompt, bool Maiusculas, QWidget* Parent) {
    auto* Edit = new QLineEdit(Parent);
    Edit->setPlaceholderText(Prompt);
    if (Maiusculas) new UpperCaseInput(Edit);
    return Edit;
}

QFont TFramePainel::FonteFixa(int PointSize) {
    QFont Fonte(QStringLiteral("Consolas"));
    Fonte.setStyleHint(QFont::Monospace);
    Fonte.setPointSize(PointSize);
    return Fonte;
}

TFrameEntrada::TFrameEntrada(QWidget* Parent, CachedRecordSet* DataSet, const QList<CampoEntrada>& Campos)
    : TFramePainel(QString(), 50, Parent) {
    CaptFrame->setVisible(false);
    layout()->setContentsMargins(8, 2, 8, 4);
    auto* Linha = new QHBoxLayout(Corpo);
    Linha->setContentsMargins(0, 0, 0, 0);
    for (const CampoEntrada& Campo : Campos) {
        Campo.Edit->setParent(this);
        if (!Campo.Edit->validator() && !Campo.Edit->findChild<UpperCaseInput*>(QString(), Qt::FindDirectChildrenOnly))
            new UpperCaseInput(Campo.Edit);
        if (Campo.Edit->font() == font()) Campo.Edit->setFont(FonteFixa(10));
        Linha->addWidget(Caixa(Campo.Caption, Campo.Edit, Campo.Largura), Campo.Largura ? 0 : 1);
        new LinkControlToField(DataSet, QLatin1String(Campo.Field), Campo.Edit);
    }
}
