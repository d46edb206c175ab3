/*
 * Runs a TCP server that answers each ENQ byte from any client with the current frame. It can also
 * stay silent, split frames, close on a request, or push frames on a timer. Options and listen
 * settings sit behind Mutex so any thread may change them, while the server, timer and Clients map
 * are used only in the object's thread. A request goes through Read, then Send, then Drain: Send
 * queues one or two chunks, and Drain writes them, pausing on a single-shot timer before a split
 * frame's second half.
 */
#include "ToledoSimulator.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

ToledoSimulator::ToledoSimulator(QObject* parent) : QObject(parent) {}

ToledoSimulator::~ToledoSimulator() {
    // While the members still exist: closing a socket calls back into them.
    Stop();
}

// Copied under the lock, so the caller gets every field as it stood at one moment.
ToledoSimulator::Options ToledoSimulator::CurrentOptions() const {
    QMutexLocker lock(&Mutex);
    return Opts;
}

void ToledoSimulator::SetOptions(const Options& options) {
    {
        QMutexLocker lock(&Mutex);
        Opts = options;
    }
    // Queued even from the object's own thread, so a new ContinuousMs reaches the timer on a later
    // event loop turn.
    QMetaObject::invokeMethod(this, &ToledoSimulator::ApplyContinuous, Qt::QueuedConnection);
}

// These setters change one field each; Read and Tick reread the options for every request or tick,
// so a change applies to the next frame.
void ToledoSimulator::SetLayout(Toledo::Layout layout) {
    QMutexLocker lock(&Mutex);
    Opts.Layout = layout;
}

void ToledoSimulator::SetWeight(double kg) {
    QMutexLocker lock(&Mutex);
    Opts.Weight = kg;
}

void ToledoSimulator::SetState(Toledo::State state) {
    QMutexLocker lock(&Mutex);
    Opts.State = state;
}

void ToledoSimulator::SetDecimalFlag(bool on) {
    QMutexLocker lock(&Mutex);
    Opts.DecimalFlag = on;
}

void ToledoSimulator::SetNoAnswer(bool on) {
    QMutexLocker lock(&Mutex);
    Opts.NoAnswer = on;
}

void ToledoSimulator::SetSplit(bool on) {
    QMutexLocker lock(&Mutex);
    Opts.Split = on;
}

void ToledoSimulator::SetCloseAfterRequest(bool on) {
    QMutexLocker lock(&Mutex);
    Opts.CloseAfterRequest = on;
}

void ToledoSimulator::SetContinuousMs(int ms) {
    {
        QMutexLocker lock(&Mutex);
        Opts.ContinuousMs = ms;
    }
    // The timer belongs to the simulator's thread, which may not be this one.
    QMetaObject::invokeMethod(this, &ToledoSimulator::ApplyContinuous, Qt::QueuedConnection);
}

void ToledoSimulator::SetListen(const QHostAddress& address, quint16 port) {
    QMutexLocker lock(&Mutex);
    ListenAddress = address;
    ListenPort = port;
}

QHostAddress ToledoSimulator::Address() const {
    QMutexLocker lock(&Mutex);
    return ListenAddress;
}

QString ToledoSimulator::ErrorString() const {
    QMutexLocker lock(&Mutex);
    return Error;
}

QByteArray ToledoSimulator::CurrentFrame() const {
    const Options o = CurrentOptions();
    return Toledo::Frame(o.Layout, o.Weight, o.State, o.DecimalFlag);
}

bool ToledoSimulator::Start() {
    Q_ASSERT(QThread::currentThread() == thread());
    // When already listening, listen settings changed since then are not applied until Stop and
    // Start.
    if (Server && Server->isListening()) return true;
    if (!Server) {
        Server = new QTcpServer(this);
        connect(Server, &QTcpServer::newConnection, this, &ToledoSimulator::Accept);
    }
    if (!Continuous) {
        Continuous = new QTimer(this);
        connect(Continuous, &QTimer::timeout, this, &ToledoSimulator::Tick);
    }
    QHostAddress address;
    quint16 port;
    {
        QMutexLocker lock(&Mutex);
        address = ListenAddress;
        port = ListenPort;
        Error.clear();
    }
    if (!Server->listen(address, port)) {
        QMutexLocker lock(&Mutex);
        Error = Server->errorString();
        return false;
    }
    // serverPort gives the port actually bound, which differs from ListenPort when 0 asked for a
    // free one.
    ListeningPort = Server->serverPort();
    ApplyContinuous();
    return true;
}

void ToledoSimulator::Stop() {
    if (Continuous) Continuous->stop();
    // Keys are copied and Clients is cleared first. Each socket's signals are cut before abort, so
    // Drop never runs for it and the count is reset once below. Deleting the socket also drops any
    // pending split-gap timer that uses it as context.
    const QList<QTcpSocket*> sockets = Clients.keys();
    Clients.clear();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
    if (Server) Server->close();
    ListeningPort = 0;
    if (ClientTotal.exchange(0) != 0) emit ClientsChanged(0);
}

bool ToledoSimulator::StartAndWait() {
    if (thread() == QThread::currentThread()) return Start();
    // A blocking queued call into a thread with no running event loop would never return.
    if (!thread() || !thread()->isRunning()) {
        QMutexLocker lock(&Mutex);
        Error = QStringLiteral("a thread do simulador não está rodando");
        return false;
    }
    bool ok = false;
    QMetaObject::invokeMethod(this, &ToledoSimulator::Start, Qt::BlockingQueuedConnection, &ok);
    return ok;
}

void ToledoSimulator::StopAndWait() {
    if (thread() == QThread::currentThread())
        Stop();
    else if (thread() && thread()->isRunning())
        QMetaObject::invokeMethod(this, &ToledoSimulator::Stop, Qt::BlockingQueuedConnection);
}

void ToledoSimulator::Accept() {
    while (QTcpSocket* socket = Server->nextPendingConnection()) {
        Clients.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Drop(socket); });
        emit ClientsChanged(++ClientTotal);
    }
}

void ToledoSimulator::Drop(QTcpSocket* socket) {
    // remove returns 0 for a socket no longer tracked, so the count falls once per client.
    // deleteLater is used because this runs inside the socket's own signal.
    if (Clients.remove(socket)) emit ClientsChanged(--ClientTotal);
    socket->deleteLater();
}

void ToledoSimulator::Read(QTcpSocket* socket) {
    const QByteArray data = socket->readAll();
    // Bytes other than ENQ are ignored, and each ENQ gets its own answer: two ENQs in one read
    // produce two frames.
    for (char byte : data) {
        if (byte != Toledo::ENQ) continue;
        const Options o = CurrentOptions();
        if (o.CloseAfterRequest) {
            ++Requests;
            // May report the disconnection (and drop the socket) right here.
            socket->disconnectFromHost();
            return;
        }
        if (!o.NoAnswer) Send(socket, Toledo::Frame(o.Layout, o.Weight, o.State, o.DecimalFlag), o.Split);
        // Counted once handled, so that a count seen elsewhere means the answer is on its way.
        ++Requests;
    }
}

void ToledoSimulator::Send(QTcpSocket* socket, const QByteArray& frame, bool split) {
    const auto it = Clients.find(socket);
    if (it == Clients.end()) return;
    if (split && frame.size() > 1) {
        // Example: a 17-byte P03 frame goes out as 8 bytes, then 9 bytes after the gap.
        const qsizetype half = frame.size() / 2;
        it->Queue.append({frame.left(half), false});
        it->Queue.append({frame.mid(half), true});
    } else {
        it->Queue.append({frame, false});
    }
    Drain(socket);
}

// Writes queued chunks in order; a split frame's second half waits its gap without holding up the
// event loop, and whatever was queued behind it waits too.
void ToledoSimulator::Drain(QTcpSocket* socket) {
    const auto it = Clients.find(socket);
    // While Waiting is set, a timer will call Drain again; writing now would put later chunks
    // ahead of the delayed half.
    if (it == Clients.end() || it->Waiting) return;
    while (!it->Queue.isEmpty()) {
        Chunk& next = it->Queue.first();
        if (next.AfterGap) {
            // Cleared before waiting so that the resumed loop writes this chunk instead of waiting
            // again.
            next.AfterGap = false;
            it->Waiting = true;
            // Using the socket as context cancels the timer if the socket is deleted; the lookup
            // covers a socket already removed from Clients.
            QTimer::singleShot(SplitGapMs, socket, [this, socket] {
                const auto waiting = Clients.find(socket);
                if (waiting == Clients.end()) return;
                waiting->Waiting = false;
                Drain(socket);
            });
            return;
        }
        socket->write(next.Bytes);
        it->Queue.removeFirst();
    }
}

void ToledoSimulator::Tick() {
    const QByteArray frame = CurrentFrame();
    const bool split = CurrentOptions().Split;
    const QList<QTcpSocket*> sockets = Clients.keys();
    for (QTcpSocket* socket : sockets) {
        // A client still behind on a split frame skips this round rather than pile up frames.
        const Outbox& box = Clients[socket];
        if (box.Queue.isEmpty() && !box.Waiting && socket->state() == QAbstractSocket::ConnectedState)
            Send(socket, frame, split);
    }
}

void ToledoSimulator::ApplyContinuous() {
    if (!Continuous) return;
    const int ms = CurrentOptions().ContinuousMs;
    // Restarted only when it is stopped or its interval changed, so repeated SetOptions calls do
    // not reset its phase.
    if (ms <= 0 || !Server || !Server->isListening())
        Continuous->stop();
    else if (!Continuous->isActive() || Continuous->interval() != ms)
        Continuous->start(ms);
}

ToledoSimulatorThread::ToledoSimulatorThread(const ToledoSimulator::Options& options)
    : Sim(new ToledoSimulator) {
    Sim->SetOptions(options);
    Sim->SetListen(QHostAddress(QHostAddress::LocalHost), 0);
    Sim->moveToThread(&Thread);
    // Deleted in its own thread as the thread finishes.
    QObject::connect(&Thread, &QThread::finished, Sim, &QObject::deleteLater);
    Thread.setObjectName(QStringLiteral("ToledoSimulator"));
    Thread.start();
    // Blocks until Start has run in the new thread, so Port is already set when the constructor
    // returns.
    Sim->StartAndWait();
}

ToledoSimulatorThread::~ToledoSimulatorThread() {
    // Quitting the loop emits finished, and its deleteLater runs the simulator's destructor, and
    // so Stop, in that thread before wait returns.
    Thread.quit();
    Thread.wait();
}
