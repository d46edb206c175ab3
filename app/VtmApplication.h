#pragma once

#include <QApplication>

// The application object: an error that escapes an event handler is shown in a message box
// (the application's default error report) and the program goes on.
class VtmApplication : public QApplication {
    Q_OBJECT
public:
    VtmApplication(int& Argc, char** Argv);
    bool notify(QObject* Receiver, QEvent* Event) override;

    // The modal message box behind Mensagem: one button, returns when closed.
    static void ShowMessageBox(const QString& Text);
};
