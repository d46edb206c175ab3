#pragma once

#include "ExameArquivo.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;

// Trabalho on a thread of its own, while a window says what is being done (Texto) and for how long,
// the program's thread kept responsive: such work's time cannot be told beforehand, so the bar shows
// work going on and the seconds passed.
void ExecutaComProgresso(const QString& Texto, const std::function<void()>& Trabalho);

// The full check of the station's file (ExameCompleto) so.
// Exame is the check made, ExameCompleto but where a test holds it.
TExameArquivo ExameCompletoComProgresso(
    const QString& Arquivo, const std::function<TExameArquivo(const QString&)>& Exame =
                                [](const QString& Arquivo) { return ExameCompleto(Arquivo); });

// The window shown meanwhile: nothing closes it but the check's end, as the program cannot go on
// before it.
class TFormExameArquivo : public QDialog {
    Q_OBJECT
public:
    explicit TFormExameArquivo(const QString& Texto, QWidget* Parent = nullptr);
    void reject() override {}

    QLabel* TextTempo;

private:
    void MostraTempo();
    QElapsedTimer FRelogio;
};
