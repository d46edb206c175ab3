/*
 * Runs a peer's I/O on its own thread: work is handed to a worker object there and waited for, and
 * bytes that arrive are recorded under a mutex and answered when the trigger byte comes.
 */
#include "PeerThread.h"

#include <QDeadlineTimer>
#include <QIODevice>
#include <QTimer>

PeerThread::PeerThread() : FWorker(new QObject) {
    FWorker->moveToThread(&FThread);
    QObject::connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
    FThread.start();
}

PeerThread::~PeerThread() { Stop(); }

void PeerThread::Stop() {
    FThread.quit();
    FThread.wait();
}

void PeerThread::OnWorker(const std::function<void()>& Work) {
    // BlockingQueuedConnection waits until Work has run; calling this from the worker thread
    // itself would deadlock.
    QMetaObject::invokeMethod(FWorker, Work, Qt::BlockingQueuedConnection);
}

void PeerThread::Arrived(QIODevice* Device) {
    const QByteArray Bytes = Device->readAll();
    QMutexLocker Lock(&FMutex);
    FReceived += Bytes;
    for (char Byte : Bytes) {
        if (Byte != FTrigger || FAnswers.isEmpty()) continue;
        // Answers are used in order, but the last one is kept and repeated for every later
        // trigger.
        const QByteArray Answer = FAnswers.size() > 1 ? FAnswers.takeFirst() : FAnswers.first();
        if (FSplitAt <= 0 || FSplitAt >= Answer.size()) {
            Device->write(Answer);
            continue;
        }
        Device->write(Answer.left(FSplitAt));
        // When FSplitAt falls inside the answer, its rest is written FSplitGapMs later, as a
        // second piece.
        QTimer::singleShot(FSplitGapMs, Device, [Device, Rest = Answer.mid(FSplitAt)] { Device->write(Rest); });
    }
}

void PeerThread::SetAnswers(const QByteArrayList& Answers, char Trigger) {
    QMutexLocker Lock(&FMutex);
    FAnswers = Answers;
    FAnswers.removeAll(QByteArray());
    FTrigger = Trigger;
}

void PeerThread::Write(const QByteArray& Bytes) {
    if (!fPeer) return;
    fPeer->write(Bytes);
    fPeer->waitForBytesWritten(1000);
}

void PeerThread::Send(const QByteArray& Bytes) {
    OnWorker([this, Bytes] { Write(Bytes); });
}

void PeerThread::SendLater(const QByteArray& Bytes, int DelayMs) {
    OnWorker([this, Bytes, DelayMs] { QTimer::singleShot(DelayMs, FWorker, [this, Bytes] { Write(Bytes); }); });
}

QByteArray PeerThread::Received(int MinBytes, int WaitMs) {
    const QDeadlineTimer Deadline(WaitMs);
    for (;;) {
        {
            QMutexLocker Lock(&FMutex);
            // Polls every 5 ms until MinBytes have arrived or WaitMs passes.
            if (FReceived.size() >= MinBytes || Deadline.hasExpired()) return FReceived;
        }
        QThread::msleep(5);
    }
}
