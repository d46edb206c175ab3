#include "UnitGuia.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

TFormGuia::TFormGuia(QWidget* Parent) : ModalForm(Parent), TextGuia(new QTextBrowser(this)) {
    // Room for the pictures at their own size, title bar included within 1024×728 (a 1024×768 screen
    // less its taskbar).
    resize(900, 660);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(TextGuia);
    TextGuia->setObjectName(QStringLiteral("TextGuia"));
    TextGuia->setSource(Endereco(), QTextDocument::HtmlResource);
    setWindowTitle(TextGuia->documentTitle());
    TextGuia->setFocus();
}

QUrl TFormGuia::Endereco() { return QUrl(QStringLiteral("qrc:/guia/guia.html")); }

void TFormGuia::FormKeyDown(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape)
        SetModalResult(mrClose);
    else
        Event->ignore();
}
