#pragma once

#include "ToledoFrame.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QThread>

#include <atomic>

class QTcpServer;
class QTcpSocket;
class QTimer;

// Imitates a Toledo indicator's Ethernet adapter: any number of clients, one frame per ENQ received.
// The options may change from any thread while it runs; the server itself lives in the thread the
// object lives in, created by Start.
class ToledoSimulator : public QObject {
    Q_OBJECT
public:
    struct Options {
        Toledo::Layout Layout = Toledo::DefaultLayout;
        double Weight = 0; // kg
        Toledo::State State = Toledo::State::Stable;
        bool DecimalFlag = false;
        bool NoAnswer = false;          // requests are read and ignored
        bool Split = false;             // each frame in two writes, SplitGapMs apart
        bool CloseAfterRequest = false; // a request closes the connection instead
        int ContinuousMs = 0;           // > 0: a frame to every client this often, unasked
    };
    static constexpr int SplitGapMs = 50;

    explicit ToledoSimulator(QObject* parent = nullptr);
    ~ToledoSimulator() override;

    Options CurrentOptions() const;
    void SetOptions(const Options& options);
    void SetLayout(Toledo::Layout layout);
    void SetWeight(double kg);
    void SetState(Toledo::State state);
    void SetDecimalFlag(bool on);
    void SetNoAnswer(bool on);
    void SetSplit(bool on);
    void SetCloseAfterRequest(bool on);
    void SetContinuousMs(int ms);
    // Read by the next Start. Port 0 picks a free one; Port() tells which.
    void SetListen(const QHostAddress& address, quint16 port);

    QHostAddress Address() const;
    // The port listened on, 0 when not listening.
    quint16 Port() const { return ListeningPort; }
    bool IsListening() const { return ListeningPort != 0; }
    QString ErrorString() const;
    int ClientCount() const { return ClientTotal; }
    int RequestCount() const { return Requests; }
    // The frame a request would get now.
    QByteArray CurrentFrame() const;

    // Both must run in the object's thread; StartAndWait/StopAndWait may be called from any.
    Q_INVOKABLE bool Start();
    Q_INVOKABLE void Stop();
    bool StartAndWait();
    void StopAndWait();

signals:
    void ClientsChanged(int count);

private:
    struct Chunk {
        QByteArray Bytes;
        bool AfterGap = false;
    };
    struct Outbox {
        QList<Chunk> Queue;
        bool Waiting = false;
    };

    void Accept();
    void Read(QTcpSocket* socket);
    void Drop(QTcpSocket* socket);
    void Send(QTcpSocket* socket, const QByteArray& frame, bool split);
    void Drain(QTcpSocket* socket);
    void Tick();
    void ApplyContinuous();

    mutable QMutex Mutex;
    Options Opts;
    QHostAddress ListenAddress{QHostAddress::LocalHost};
    quint16 ListenPort = 8080;
    QString Error;

    std::atomic<quint16> ListeningPort{0};
    std::atomic<int> ClientTotal{0};
    std::atomic<int> Requests{0};

    // Touched only in the object's thread.
    QTcpServer* Server = nullptr;
    QTimer* Continuous = nullptr;
    QHash<QTcpSocket*, Outbox> Clients;
};

// A simulator listening on 127.0.0.1 at a free port, in a thread of its own, for tests that block on
// a socket in theirs. Stops and joins the thread when destroyed.
class ToledoSimulatorThread {
public:
    explicit ToledoSimulatorThread(const ToledoSimulator::Options& options = {});
    ~ToledoSimulatorThread();
    ToledoSimulatorThread(const ToledoSimulatorThread&) = delete;
    ToledoSimulatorThread& operator=(const ToledoSimulatorThread&) = delete;

    bool IsListening() const { return Sim->IsListening(); }
    quint16 Port() const { return Sim->Port(); }
    QString ErrorString() const { return Sim->ErrorString(); }
    ToledoSimulator* Simulator() const { return Sim; }
    ToledoSimulator* operator->() const { return Sim; }

private:
    QThread Thread;
    ToledoSimulator* Sim;
};
