#pragma once

#include "uAux.h"

#include <QApplication>

#include <memory>

class QMessageBox;

// The application object: the program's font and style sheet; an error that escapes an event handler is shown
// in a message box (the application's default error report) and the program goes on. Qt's own texts (print,
// page setup, file and message-box buttons) are shown in Brazilian Portuguese.
class VtmApplication : public QApplication {
    Q_OBJECT
public:
    VtmApplication(int& Argc, char** Argv);
    bool notify(QObject* Receiver, QEvent* Event) override;

    // The modal message box behind Mensagem: one button, returns when closed.
    static void ShowMessageBox(const QString& Text);
    // The question box behind Pergunta: "Sim" and "Não", true for "Sim"; Esc is "Não", Enter the
    // default answer.
    static bool ShowPergunta(const QString& Text, TPadraoPergunta Padrao);
    // That box, not yet shown.
    static std::unique_ptr<QMessageBox> CaixaPergunta(const QString& Text, TPadraoPergunta Padrao);
    // The notice behind AguardaBancoDados: "Aguardando o banco de dados…" over the active window
    // while the database's lock is waited for.
    static void ShowAguardandoBanco(bool Aguardando);

    // Qt's Brazilian Portuguese translations: the file looked for and whether it was loaded.
    static QString ArquivoTraducaoQt();
    bool TraducaoQtCarregada() const { return FTraducaoQt; }

private:
    bool FTraducaoQt = false;
};
