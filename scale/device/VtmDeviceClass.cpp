/*
 * Supplies the behaviour shared by the transports: the base class as a null back-end, one that
 * raises on opening, and blocking reads and writes over a QIODevice. Logging and errors go through
 * the owner's log, so DoException records every error before throwing it. The base builds
 * EnviaByte, LeByte and Limpar on EnviaString and LeString, so a subclass overriding those two
 * gets the rest. The stream class takes send pacing from the owner and a read deadline from each
 * call.
 */
#include "VtmDeviceClass.h"

#include "VtmDevice.h"
#include "uAux.h"

#include <QDeadlineTimer>
#include <QIODevice>
#include <QThread>

TVtmDeviceClass::TVtmDeviceClass(TVtmDevice* AOwner) : fpOwner(AOwner) {
    // Raises directly rather than through DoException, since there is no owner to log to; later
    // logging dereferences fpOwner.
    if (!AOwner) throw EVtmError(QStringLiteral("Dono de TVtmDeviceClass deve ser TVtmDevice"));
}

void TVtmDeviceClass::Conectar(const QString& APorta, int ATimeOutMilissegundos) {
    GravaLog(QStringLiteral("   %1.Conectar(%2, %3)")
                 .arg(ClassName(), APorta)
                 .arg(ATimeOutMilissegundos)
                 .toUtf8());
    // Only logs and records the port; subclasses call this first, then open their device.
    fpPorta = APorta;
}

void TVtmDeviceClass::Desconectar(bool IgnorarErros) {
    GravaLog(QStringLiteral("   %1.Desconectar(%2)")
                 .arg(ClassName(), IgnorarErros ? QStringLiteral("True") : QStringLiteral("False"))
                 .toUtf8());
}

void TVtmDeviceClass::EnviaByte(quint8 AByte) { EnviaString(QByteArray(1, char(AByte))); }

QByteArray TVtmDeviceClass::LeString(int, int, const QByteArray&) { return {}; }

quint8 TVtmDeviceClass::LeByte(int ATimeOutMilissegundos) {
    const QByteArray Bytes = LeString(ATimeOutMilissegundos, 1, {});
    // A read that returns nothing yields 0, which looks the same as a received zero byte.
    return Bytes.isEmpty() ? 0 : quint8(Bytes[0]);
}

void TVtmDeviceClass::Limpar() {
    // Reads with 100 ms time-outs until one comes back empty; the base LeString is always empty,
    // so the loop ends at once.
    while (!LeString(100, 0, {}).isEmpty()) {
    }
}

void TVtmDeviceClass::GravaLog(const QByteArray& AString, bool Traduz) { fpOwner->GravaLog(AString, Traduz); }

void TVtmDeviceClass::DoException(const EVtmError& E) {
    GravaLog(QByteArrayLiteral("EVtmError: ") + E.Message().toUtf8());
    throw E;
}

// Always raises after the base logs and records the port, so Ativar never marks an unavailable
// transport active.
void TVtmDeviceIndisponivel::Conectar(const QString& APorta, int ATimeOutMilissegundos) {
    TVtmDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    DoException(EVtmError(
        QStringLiteral("Dispositivo %1 não disponível nesta versão: %2. Use uma porta serial ou TCP "
                       "nas configurações da balança.")
            .arg(FNome, APorta)));
}

int TVtmDeviceStream::BytesParaLer() {
    // A zero-time wait pulls bytes already waiting at the system into the buffer before counting
    // them.
    if (Stream()->bytesAvailable() == 0 && Aberto()) Stream()->waitForReadyRead(0);
    return int(Stream()->bytesAvailable());
}

void TVtmDeviceStream::EnviaString(const QByteArray& AString) {
    GravaLog(QStringLiteral("  %1.EnviaString").arg(ClassName()).toUtf8());
    // With SendBytesCount set, the string goes out in pieces: 10 bytes with a count of 4 are sent
    // as 4, 4 and 2, with the interval slept after each piece, the last included. An empty string
    // runs no iteration, so a zero chunk never loops.
    const int Chunk = fpOwner->SendBytesCount() > 0 ? fpOwner->SendBytesCount() : int(AString.size());
    for (qsizetype Start = 0; Start < AString.size(); Start += Chunk) {
        const QByteArray Part = AString.mid(Start, Chunk);
        GravaLog(QByteArrayLiteral("  BytesToSend:") + QByteArray::number(Part.size()));
        // Each piece must be fully accepted and flushed within fpTimeOut (at least 1 ms) or the
        // back-end raises.
        if (!Aberto() || Stream()->write(Part) != Part.size() ||
            !Stream()->waitForBytesWritten(qMax(1, fpTimeOut)))
            RaiseWriteError();
        if (fpOwner->SendBytesInterval() > 0) {
            GravaLog(QByteArrayLiteral("  Sleep(") + QByteArray::number(fpOwner->SendBytesInterval()) + ')');
            QThread::msleep(ulong(fpOwner->SendBytesInterval()));
        }
    }
}

void TVtmDeviceStream::WaitForMore(const QDeadlineTimer& Deadline) {
    // Each wait is bounded by what remains of one deadline, so several waits within a read never
    // exceed the caller's time-out.
    if (!Aberto() || Deadline.hasExpired() ||
        !Stream()->waitForReadyRead(int(qMax<qint64>(1, Deadline.remainingTime()))))
        RaiseReadError();
}

QByteArray TVtmDeviceStream::LeString(int ATimeOutMilissegundos, int NumBytes, const QByteArray& Terminador) {
    if (!Aberto() && Stream()->bytesAvailable() == 0) RaiseReadError(); // closed, with nothing left
    // One deadline, at least 1 ms, covers every wait of this call.
    const QDeadlineTimer Deadline(qMax(1, ATimeOutMilissegundos));
    if (NumBytes >= 1) {
        // Waits until enough is buffered, then returns exactly NumBytes and leaves any surplus:
        // asking for 7 with 4 buffered waits for 3 more.
        while (Stream()->bytesAvailable() < NumBytes)
            WaitForMore(Deadline);
        return Stream()->read(NumBytes);
    }
    if (!Terminador.isEmpty()) {
        for (;;) {
            // The whole buffer is searched again on each round, so a terminator split across two
            // arrivals is still found. Example: "12.5kg\r\nX" with "\r\n" gives At = 6, consumes 8
            // bytes, returns "12.5kg" and leaves "X".
            const QByteArray Buffered = Stream()->peek(Stream()->bytesAvailable());
            const qsizetype At = Buffered.indexOf(Terminador);
            if (At >= 0) {
                Stream()->read(At + Terminador.size());
                return Buffered.left(At);
            }
            WaitForMore(Deadline);
        }
    }
    // Waits only when nothing is pending, then returns everything buffered, which may be just the
    // first arrival.
    if (BytesParaLer() == 0) WaitForMore(Deadline);
    return Stream()->readAll();
}

void TVtmDeviceStream::Limpar() {
    // The short sleep lets bytes that were just arriving land before the drain, which repeats
    // while more arrives immediately.
    QThread::msleep(1);
    while (Aberto()) {
        Stream()->readAll();
        if (!Stream()->waitForReadyRead(0)) break;
    }
    // Also empties the buffer of a device closed but still readable.
    if (Stream()->isReadable()) Stream()->readAll();
}
