/*
 * Runs a task on its own QThread while a modal window shows a busy bar and the seconds elapsed.
 * The window ends only when the thread's finished signal accepts it, and the call then waits for
 * the thread. ExameCompletoComProgresso wraps a file check in that, handing back its result.
 */
#include "ExameComProgresso.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

TFormExameArquivo::TFormExameArquivo(const QString& Texto, QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QApplication::applicationDisplayName());
    // With no close button, and reject emptied in the header, Esc cannot close the window either.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* Layout = new QVBoxLayout(this);
    auto* TextoTrabalho = new QLabel(Texto, this);
    TextoTrabalho->setWordWrap(true);
    Layout->addWidget(TextoTrabalho);
    auto* Barra = new QProgressBar(this);
    // A 0..0 range makes the bar show work under way with no percentage.
    Barra->setRange(0, 0);
    Layout->addWidget(Barra);
    TextTempo = new QLabel(this);
    TextTempo->setObjectName(QStringLiteral("TextTempo"));
    Layout->addWidget(TextTempo);
    setMinimumWidth(480);
    FRelogio.start();
    MostraTempo();
    auto* Segundos = new QTimer(this);
    connect(Segundos, &QTimer::timeout, this, &TFormExameArquivo::MostraTempo);
    Segundos->start(1000);
}

void TFormExameArquivo::MostraTempo() {
    TextTempo->setText(QStringLiteral("Tempo decorrido: %1 s").arg(FRelogio.elapsed() / 1000));
}

void ExecutaComProgresso(const QString& Texto, const std::function<void()>& Trabalho) {
    TFormExameArquivo Janela(Texto);
    std::unique_ptr<QThread> Execucao(QThread::create(Trabalho));
    QObject::connect(Execucao.get(), &QThread::finished, &Janela, &QDialog::accept);
    Execucao->start();
    Janela.exec();
    // Waiting after the dialog ends keeps the task's captured references, such as Resultado below,
    // alive until the thread is done.
    Execucao->wait();
}

TExameArquivo ExameCompletoComProgresso(const QString& Arquivo,
                                        const std::function<TExameArquivo(const QString&)>& Exame) {
    TExameArquivo Resultado;
    ExecutaComProgresso(
        QStringLiteral("O programa não foi encerrado normalmente da última vez, ou o banco de "
                       "dados informou um erro: verificando o arquivo %1 antes de usá-lo.")
            .arg(QDir::toNativeSeparators(Arquivo)),
        [&] { Resultado = Exame(Arquivo); });
    return Resultado;
}
