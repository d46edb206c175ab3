#include "VtmApplication.h"

#include "Estilo.h"
#include "uAux.h"

#include <QDir>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

VtmApplication::VtmApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    setApplicationName(QStringLiteral("VortimBalanca"));
    setApplicationDisplayName(QStringLiteral("Vortim - Balança"));
    // Arial where Windows has it; Liberation Sans, with the same metrics, elsewhere.
    QFont Font(QStringLiteral("Arial"));
    Font.setPointSize(9);
    setFont(Font);
    setStyleSheet(FolhaDeEstilo());
    // The program speaks Portuguese whatever the system's language; without the file Qt's texts
    // stay in English and the program goes on.
    auto* Traducao = new QTranslator(this);
    FTraducaoQt = Traducao->load(ArquivoTraducaoQt()) && installTranslator(Traducao);
    SetMensagemSink(&VtmApplication::ShowMessageBox);
    SetPerguntaSink(&VtmApplication::ShowPergunta);
    SetAguardaBancoDadosSink(&VtmApplication::ShowAguardandoBanco);
}

QString VtmApplication::ArquivoTraducaoQt() {
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        .filePath(QStringLiteral("qtbase_pt_BR.qm"));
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

std::unique_ptr<QMessageBox> VtmApplication::CaixaPergunta(const QString& Text, TPadraoPergunta Padrao) {
    auto Box = std::make_unique<QMessageBox>(QMessageBox::Question, applicationDisplayName(), Text,
                                             QMessageBox::Yes | QMessageBox::No, activeWindow());
    // Named here rather than by Qt's translation, which may be missing.
    Box->button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    Box->button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    Box->setDefaultButton(Padrao == TPadraoPergunta::Nao ? QMessageBox::No : QMessageBox::Yes);
    Box->setEscapeButton(QMessageBox::No);
    return Box;
}

bool VtmApplication::ShowPergunta(const QString& Text, TPadraoPergunta Padrao) {
    return CaixaPergunta(Text, Padrao)->exec() == QMessageBox::Yes;
}

void VtmApplication::ShowAguardandoBanco(bool Aguardando) {
    // A child of the window rather than a window of its own: it is drawn at once, with no trip
    // through the event loop, which is blocked while the lock is waited for (and must not read
    // the operator's keys meanwhile).
    static QPointer<QLabel> Aviso;
    if (!Aguardando) {
        if (Aviso) Aviso->hide();
        return;
    }
    QWidget* Janela = activeModalWidget() ? activeModalWidget() : activeWindow();
    if (!Janela) return;
    if (!Aviso || Aviso->parentWidget() != Janela) {
        delete Aviso;
        Aviso = new QLabel(QStringLiteral("Aguardando o banco de dados…"), Janela);
        Aviso->setObjectName(QStringLiteral("AvisoAguardandoBanco"));
        Aviso->setFrameStyle(QFrame::Box | QFrame::Plain);
        Aviso->setMargin(12);
        Aviso->setAutoFillBackground(true);
        Aviso->setBackgroundRole(QPalette::ToolTipBase);
        Aviso->setForegroundRole(QPalette::ToolTipText);
    }
    Aviso->adjustSize();
    Aviso->move((Janela->width() - Aviso->width()) / 2, (Janela->height() - Aviso->height()) / 2);
    Aviso->raise();
    Aviso->show();
    Aviso->repaint();
}
