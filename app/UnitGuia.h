#pragma once

#include "ModalForm.h"

#include <QUrl>

class QTextBrowser;

// The operator's guide: the document compiled into the program (the same files the package
// installs among its documents), read in a window of its own that Esc closes.
class TFormGuia : public ModalForm {
    Q_OBJECT
public:
    explicit TFormGuia(QWidget* Parent = nullptr);

    // Where the program keeps the guide.
    static QUrl Endereco();

    QTextBrowser* TextGuia;

protected:
    void FormKeyDown(QKeyEvent* Event) override;
};
