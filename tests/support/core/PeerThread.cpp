/*
 * Runs a worker object on a thread of its own and keeps what arrived, the answers and whether a
 * peer is there under one mutex. The test's thread blocks on the wait condition while the worker
 * records and answers. Devices are touched on the worker's thread through OnWorker and the
 * worker's signals.
 */
#include "PeerThread.h"

#include <QDeadlineTimer>
#include <QIODevice>
#include <QTest>
#include <QTimer>

PeerThread::PeerThread() : FWorker(new QObject) {
    FWorker->moveToThread(&FThread);
    // The worker is deleted on its own thread once the thread's loop ends, taking with it the
    // objects parented to it.
    QObject::connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
    FThread.start();
}

PeerThread::~PeerThread() { Stop(); }

void PeerThread::Stop() {
    FThread.quit();
    FThread.wait();
}

void PeerThread::OnWorker(const std::function<void()>& Work) {
    // The caller waits until Work has run, so calling this from the worker's own thread would
    // deadlock.
    QMetaObject::invokeMethod(FWorker, Work, Qt::BlockingQueuedConnection);
}

void PeerThread::Arrived(QIODevice* Device) {
    const QByteArray Bytes = Device->readAll();
    QMutexLocker Lock(&FMutex);
    // The bytes are recorded and waiters woken before answering, so Received sees a request even
    // when no answer is set.
    FReceived += Bytes;
    FChanged.wakeAll();
    for (char Byte : Bytes) {
        if (Byte != FTrigger || FAnswers.isEmpty()) continue;
        // With several answers, each trigger takes the next one, and the last stays and repeats.
        // For answers A and B, the triggers get A, B, B, and so on.
        const QByteArray Answer = FAnswers.size() > 1 ? FAnswers.takeFirst() : FAnswers.first();
        // A split point of 0, or one at or past the answer's end, sends the answer whole.
        if (FSplitAt <= 0 || FSplitAt >= Answer.size()) {
            Device->write(Answer);
            continue;
        }
        Device->write(Answer.left(FSplitAt));
        // The rest is written from a timer tied to Device, which is dropped if Device is destroyed
        // first.
        QTimer::singleShot(FSplitGapMs, Device,
                           [Device, Rest = Answer.mid(FSplitAt)] { Device->write(Rest); });
    }
}

void PeerThread::SetAnswers(const QByteArrayList& Answers, char Trigger) {
    QMutexLocker Lock(&FMutex);
    FAnswers = Answers;
    // Empty answers are removed, so SetAnswer with an empty array turns answering off.
    FAnswers.removeAll(QByteArray());
    FTrigger = Trigger;
}

void PeerThread::SetPeer(QIODevice* Device) {
    // fPeer is set outside the lock because only the worker's thread uses it. FHasPeer is what the
    // test's thread reads.
    fPeer = Device;
    QMutexLocker Lock(&FMutex);
    FHasPeer = Device != nullptr;
    FChanged.wakeAll();
}

bool PeerThread::WaitForPeer(const std::source_location& Where) {
    const QDeadlineTimer Deadline(PeerWaitMs);
    {
        QMutexLocker Lock(&FMutex);
        // The loop also absorbs spurious wakeups. It ends when the peer comes or when wait returns
        // false at the deadline.
        while (!FHasPeer && FChanged.wait(&FMutex, Deadline)) {
        }
        if (FHasPeer) return true;
    }
    const QByteArray Message = "no client connected to the test's peer within " +
                               QByteArray::number(PeerWaitMs) + " ms: nothing was sent";
    QTest::qFail(Message.constData(), Where.file_name(), int(Where.line()));
    return false;
}

void PeerThread::Write(const QByteArray& Bytes) {
    if (!fPeer) return;
    fPeer->write(Bytes);
    fPeer->waitForBytesWritten(1000);
}

void PeerThread::Send(const QByteArray& Bytes, const std::source_location& Where) {
    if (!WaitForPeer(Where)) return;
    OnWorker([this, Bytes] { Write(Bytes); });
}

void PeerThread::SendLater(const QByteArray& Bytes, int DelayMs, const std::source_location& Where) {
    if (!WaitForPeer(Where)) return;
    OnWorker(
        [this, Bytes, DelayMs] { QTimer::singleShot(DelayMs, FWorker, [this, Bytes] { Write(Bytes); }); });
}

QByteArray PeerThread::Received(int MinBytes, int WaitMs) {
    const QDeadlineTimer Deadline(WaitMs);
    QMutexLocker Lock(&FMutex);
    // Whatever arrived by the deadline is returned, even if it is fewer than MinBytes. A MinBytes
    // of 0 returns at once.
    while (FReceived.size() < MinBytes && FChanged.wait(&FMutex, Deadline)) {
    }
    return FReceived;
}
