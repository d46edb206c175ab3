/*
 * Watches program-wide input through an event filter on the application and checks the idle time
 * every five seconds with FConferencia. Each key, click, move, wheel or touch resets FUltimoUso
 * from FRelogio. Confere compares that time with the clock, and when the minutes are up it stops
 * watching before emitting Ocioso, so the signal comes once per Inicia.
 */
#include "BloqueioOcioso.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
// How often the idle time is looked at: a lock comes at most this late.
constexpr int IntervaloConferenciaMs = 5000;
} // namespace

TBloqueioOcioso::TBloqueioOcioso(TRelogio Relogio, QObject* Parent)
    : QObject(Parent), FRelogio(std::move(Relogio)) {
    FConferencia.setInterval(IntervaloConferenciaMs);
    connect(&FConferencia, &QTimer::timeout, this, &TBloqueioOcioso::Confere);
}

TBloqueioOcioso::~TBloqueioOcioso() { Para(); }

void TBloqueioOcioso::Inicia(int Minutos) {
    // Any earlier watch is reset first, so zero or negative minutes leave the watcher stopped.
    Para();
    if (Minutos <= 0) return;
    FMinutos = Minutos;
    FUltimoUso = FRelogio();
    QCoreApplication::instance()->installEventFilter(this);
    FConferencia.start();
}

void TBloqueioOcioso::Para() {
    FMinutos = 0;
    FConferencia.stop();
    // This guards against there being no application object when the destructor calls it.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void TBloqueioOcioso::Confere() {
    // With 10 minutes the limit is 600 s: last use 10:00:00 and clock 10:09:59 gives 599, so
    // nothing happens; at 10:10:00 it locks.
    if (!Ativo() || FUltimoUso.secsTo(FRelogio()) < qint64(FMinutos) * 60) return;
    Para();
    emit Ocioso();
}

bool TBloqueioOcioso::eventFilter(QObject* Watched, QEvent* Event) {
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        FUltimoUso = FRelogio();
        break;
    default:
        break;
    }
    // The filter only records the time and never consumes the event.
    return QObject::eventFilter(Watched, Event);
}
