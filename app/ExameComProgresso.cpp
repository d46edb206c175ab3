#include "ExameComProgresso.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

namespace {
// Nothing closes it but the check's end: the program cannot go on before it.
class TFormExame : public QDialog {
public:
    explicit TFormExame(const QString& Arquivo) {
        setObjectName(QStringLiteral("FormExameArquivo"));
        setWindowTitle(QApplication::applicationDisplayName());
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto* Layout = new QVBoxLayout(this);
        Layout->addWidget(new QLabel(
            QStringLiteral("O programa não foi encerrado normalmente da última vez, ou o banco de dados "
                           "informou um erro: verificando o arquivo %1 antes de usá-lo.")
                .arg(QDir::toNativeSeparators(Arquivo)),
            this));
        auto* Barra = new QProgressBar(this);
        Barra->setRange(0, 0);
        Layout->addWidget(Barra);
        Tempo = new QLabel(this);
        Tempo->setObjectName(QStringLiteral("TextTempo"));
        Layout->addWidget(Tempo);
        Relogio.start();
        MostraTempo();
        auto* Segundos = new QTimer(this);
        connect(Segundos, &QTimer::timeout, this, &TFormExame::MostraTempo);
        Segundos->start(1000);
    }
    void reject() override {}

private:
    void MostraTempo() { Tempo->setText(QStringLiteral("%1 s").arg(Relogio.elapsed() / 1000)); }
    QLabel* Tempo;
    QElapsedTimer Relogio;
};
} // namespace

TExameArquivo ExameCompletoComProgresso(const QString& Arquivo) {
    TExameArquivo Exame;
    TFormExame Janela(Arquivo);
    std::unique_ptr<QThread> Verificacao(QThread::create([&] { Exame = ExameCompleto(Arquivo); }));
    QObject::connect(Verificacao.get(), &QThread::finished, &Janela, &QDialog::accept);
    Verificacao->start();
    Janela.exec();
    Verificacao->wait();
    return Exame;
}
