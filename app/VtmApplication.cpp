#include "VtmApplication.h"

#include "uAux.h"

#include <QMessageBox>

VtmApplication::VtmApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    setApplicationName(QStringLiteral("VortimBalanca"));
    setApplicationDisplayName(QStringLiteral("Vortim - Balança"));
    // Arial where Windows has it; Liberation Sans, with the same metrics, elsewhere.
    QFont Font(QStringLiteral("Arial"));
    Font.setPointSize(9);
    setFont(Font);
    SetMensagemSink(&VtmApplication::ShowMessageBox);
}

bool VtmApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::exception& E) {
        ApplicationHandleException(E);
    }
    return false;
}

void VtmApplication::ShowMessageBox(const QString& Text) {
    QMessageBox Box(QMessageBox::NoIcon, applicationDisplayName(), Text, QMessageBox::Ok, activeWindow());
    Box.exec();
}
