#pragma once

#include "Acesso.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

// Tells when nobody has used the keyboard or the mouse, anywhere in the program, for a number of
// minutes. The time comes from Relogio, and Confere can be called at any moment, so that a test moves
// the clock instead of waiting.
class TBloqueioOcioso : public QObject {
    Q_OBJECT
public:
    explicit TBloqueioOcioso(TRelogio Relogio, QObject* Parent = nullptr);
    ~TBloqueioOcioso() override;

    // Watches from now on; 0 minutes never locks.
    void Inicia(int Minutos);
    void Para();
    bool Ativo() const { return FMinutos > 0; }
    // Says Ocioso, once, and stops, when the minutes went by since the last use.
    void Confere();

signals:
    void Ocioso();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TRelogio FRelogio;
    QTimer FConferencia;
    QDateTime FUltimoUso;
    int FMinutos = 0;
};
