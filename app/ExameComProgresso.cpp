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

TFormExameArquivo::TFormExameArquivo(const QString& Arquivo, QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QApplication::applicationDisplayName());
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* Layout = new QVBoxLayout(this);
    auto* Texto =
        new QLabel(QStringLiteral("O programa não foi encerrado normalmente da última vez, ou o banco de "
                                  "dados informou um erro: verificando o arquivo %1 antes de usá-lo.")
                       .arg(QDir::toNativeSeparators(Arquivo)),
                   this);
    Texto->setWordWrap(true);
    Layout->addWidget(Texto);
    auto* Barra = new QProgressBar(this);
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

TExameArquivo ExameCompletoComProgresso(const QString& Arquivo,
                                        const std::function<TExameArquivo(const QString&)>& Exame) {
    TExameArquivo Resultado;
    TFormExameArquivo Janela(Arquivo);
    std::unique_ptr<QThread> Verificacao(QThread::create([&] { Resultado = Exame(Arquivo); }));
    QObject::connect(Verificacao.get(), &QThread::finished, &Janela, &QDialog::accept);
    Verificacao->start();
    Janela.exec();
    Verificacao->wait();
    return Resultado;
}
