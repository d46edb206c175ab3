/*
 * Lays out the panels of the weighing window. TFramePainel is a fixed-size frame with a bold title
 * row above a body widget, and its static helpers build captioned boxes, prompted edits and a
 * monospace font. TFrameEntrada hides the title and fills the body with a single row of captioned
 * edits, each bound to a field of one record set.
 */
#include "FramePainel.h"

#include "FieldLinks.h"
#include "UpperCaseInput.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFramePainel::TFramePainel(const QString& Titulo, int Altura, QWidget* Parent) : QFrame(Parent) {
    setObjectName(QStringLiteral("Painel"));
    // The panel is always 800 pixels wide; the caller chooses only the height.
    setFixedSize(800, Altura);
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
    // The box is created without a parent; the layout it is added to gives it one.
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

TFrameEntrada::TFrameEntrada(QWidget* Parent, CachedRecordSet& DataSet, const QList<CampoEntrada>& Campos)
    : TFramePainel(QString(), 50, Parent) {
    CaptFrame->setVisible(false);
    layout()->setContentsMargins(8, 2, 8, 4);
    auto* Linha = new QHBoxLayout(Corpo);
    Linha->setContentsMargins(0, 0, 0, 0);
    for (const CampoEntrada& Campo : Campos) {
        Campo.Edit->setParent(this);
        // An edit that has a validator, or already has an UpperCaseInput, does not get another
        // one.
        if (!Campo.Edit->validator() &&
            !Campo.Edit->findChild<UpperCaseInput*>(QString(), Qt::FindDirectChildrenOnly))
            new UpperCaseInput(Campo.Edit);
        // An edit still in the panel's font was not styled by whoever built it, so it gets the
        // 10-point monospace font.
        if (Campo.Edit->font() == font()) Campo.Edit->setFont(FonteFixa(10));
        // A box with a fixed width gets stretch 0; a box with width 0 gets stretch 1 and shares
        // whatever space the others leave.
        Linha->addWidget(Caixa(Campo.Caption, Campo.Edit, Campo.Largura), Campo.Largura ? 0 : 1);
        new LinkControlToField(&DataSet, QLatin1String(Campo.Field), Campo.Edit);
    }
}
