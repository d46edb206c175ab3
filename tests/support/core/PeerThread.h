#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <functional>
#include <source_location>

class QIODevice;

// A peer the test talks to, served from its own thread so that the test's thread can block on the
// program's end. It records what arrives and answers every request byte ENQ when an answer is set.
class PeerThread {
public:
    // How long sending waits for the program's end to be there before it fails the test.
    static constexpr int PeerWaitMs = 5000;

    PeerThread(const PeerThread&) = delete;
    PeerThread& operator=(const PeerThread&) = delete;

    // Both wait for the program's end first: bytes sent before it connected would be lost.
    void Send(const QByteArray& Bytes, const std::source_location& Where = std::source_location::current());
    // Sends Bytes after DelayMs, while the test's thread may be waiting for them.
    void SendLater(const QByteArray& Bytes, int DelayMs,
                   const std::source_location& Where = std::source_location::current());
    // What arrived so far, waiting up to WaitMs for at least MinBytes.
    QByteArray Received(int MinBytes = 0, int WaitMs = 2000);
    // Sent back automatically for every request byte ENQ, when not empty.
    void SetAnswer(const QByteArray& Answer) { SetAnswers({Answer}); }
    // Sent back in turn for every Trigger byte that arrives; the last answer repeats.
    void SetAnswers(const QByteArrayList& Answers, char Trigger = 0x05);
    // Answers go out in two writes, as networks split them: the first At bytes at once, the rest
    // GapMs later. At 0 sends them whole again.
    void SetAnswerSplit(qsizetype At, int GapMs) {
        QMutexLocker Lock(&FMutex);
        FSplitAt = At;
        FSplitGapMs = GapMs;
    }

protected:
    PeerThread();
    ~PeerThread();
    // Runs Work on the peer's thread and waits for it; what it makes belongs to Worker().
    void OnWorker(const std::function<void()>& Work);
    QObject* Worker() const { return FWorker; }
    // Reads what arrived on Device, records it and answers it.
    void Arrived(QIODevice* Device);
    // Ends the peer's thread, and with it Worker() and what belongs to it.
    void Stop();
    // On the peer's thread: Device is the peer's end from now on; nullptr while there is none.
    void SetPeer(QIODevice* Device);
    // On the test's thread: waits up to PeerWaitMs for the peer's end, failing the test at Where when
    // none comes.
    bool WaitForPeer(const std::source_location& Where);

    // The peer's end, used on the peer's thread and set through SetPeer.
    QIODevice* fPeer = nullptr;

private:
    // On the peer's thread: writes Bytes and waits until they are out.
    void Write(const QByteArray& Bytes);

    QThread FThread;
    QObject* FWorker;
    QMutex FMutex;
    // Woken when bytes arrive or the peer's end comes or goes.
    QWaitCondition FChanged;
    bool FHasPeer = false;
    QByteArray FReceived;
    QByteArrayList FAnswers;
    char FTrigger = 0x05;
    qsizetype FSplitAt = 0;
    int FSplitGapMs = 0;
};
