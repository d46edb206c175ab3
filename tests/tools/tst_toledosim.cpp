// The Toledo indicator simulator: the frames' bytes, and the simulator answering over TCP.
#include "ToledoSimulator.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>

using Toledo::Layout;
using Toledo::State;

namespace {

// Bound in milliseconds for each connect, write, read and process wait in these tests; process
// exits get five times this.
constexpr int WaitMs = 2000;

// Joins the parts in order, so an expected frame can be written as its control bytes and text,
// e.g. Bytes({Stx, "000500", Etx}) is eight bytes.
QByteArray Bytes(std::initializer_list<QByteArray> parts) {
    QByteArray all;
    for (const QByteArray& part : parts)
        all += part;
    return all;
}

// One-byte arrays of the frame control characters, for building expected frames.
const QByteArray Stx(1, Toledo::STX), Etx(1, Toledo::ETX), Cr(1, Toledo::CR);

// Reads until `size` bytes have come or the wait runs out.
QByteArray ReadBytes(QTcpSocket& socket, qsizetype size) {
    QByteArray data;
    QElapsedTimer clock;
    clock.start();
    // Stops at size bytes or once WaitMs has passed since start; each wait gets only the time
    // left, so a whole read takes about WaitMs at most, and a short result fails the comparison
    // that follows.
    while (data.size() < size && clock.elapsed() < WaitMs) {
        // Bytes already buffered are read first, since waitForReadyRead waits for data that has
        // not arrived yet.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(WaitMs - clock.elapsed()))) break;
        // Asks only for the bytes still missing, so a later frame stays in the socket for the next
        // read.
        data += socket.read(size - data.size());
    }
    return data;
}

// Test client on localhost; the constructor waits up to WaitMs to connect, and a test checks the
// state itself where it matters.
struct Client {
    QTcpSocket Socket;
    explicit Client(quint16 port) {
        Socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        Socket.waitForConnected(WaitMs);
    }
    // With no argument sends a single ENQ, the byte the simulator answers with one frame.
    void Request(const QByteArray& bytes = QByteArray(1, Toledo::ENQ)) {
        Socket.write(bytes);
        Socket.waitForBytesWritten(WaitMs);
    }
};

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the slot of the
// same name.
class TstToledoSim : public QObject {
    Q_OBJECT
private slots:
    void wholeFrames_data();
    void wholeFrames();
    void fieldFrames_data();
    void fieldFrames();
    void answersEachRequest();
    void splitFramesArriveWholeAndInOrder();
    void continuousWithoutRequest();
    void closeAfterRequest();
    void noAnswer();
    void portInUse();
    void helpListsTheLayouts();
    void warnsOfAWeightTheLayoutCannotCarry_data();
    void warnsOfAWeightTheLayoutCannotCarry();
};

// Layouts whose every byte is fixed by the weight and state.
void TstToledoSim::wholeFrames_data() {
    // Each row gives a layout, a weight in kilograms, a state and the decimal flag, with the whole
    // frame Frame must return.
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<double>("kg");
    QTest::addColumn<State>("state");
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<QByteArray>("frame");

    // P03 carries six digits of grams, 12.345 kg as 012345, then six zeros between STX and CR;
    // without the flag the two bytes after STX are spaces.
    QTest::newRow("P03 grams") << Layout::P03 << 12.345 << State::Stable << false
                               << Bytes({Stx, "   012345000000", Cr});
    // With the flag the digits count hundredths, so 123.45 kg also gives 012345, and the first
    // byte after STX becomes 0x28.
    QTest::newRow("P03 hundredths with the flag")
        << Layout::P03 << 123.45 << State::Stable << true << Bytes({Stx, "\x28  012345000000", Cr});
    // 2.3456 kg is 2345.6 g, rounded to 2346.
    QTest::newRow("P03 rounds to the last digit")
        << Layout::P03 << 2.3456 << State::Stable << false << Bytes({Stx, "   002346000000", Cr});
    QTest::newRow("P03 zero") << Layout::P03 << 0.0 << State::Stable << false
                              << Bytes({Stx, "   000000000000", Cr});
    QTest::newRow("P03 unstable") << Layout::P03 << 12.345 << State::Unstable << false
                                  << Bytes({Stx, "   IIIIII000000", Cr});
    QTest::newRow("P03 negative") << Layout::P03 << 12.345 << State::Negative << true
                                  << Bytes({Stx, "\x28  NNNNNN000000", Cr});
    QTest::newRow("P03 overload") << Layout::P03 << 12.345 << State::Overload << false
                                  << Bytes({Stx, "   SSSSSS000000", Cr});
    // A stable weight below zero goes out with the negative state's letters instead of digits.
    QTest::newRow("P03 below zero reads negative")
        << Layout::P03 << -0.5 << State::Stable << false << Bytes({Stx, "   NNNNNN000000", Cr});
    // 1000 kg is 1000000 g, seven digits, so it reads as overload; 999.999 kg is the most that
    // fits without the flag.
    QTest::newRow("P03 past six digits reads overload")
        << Layout::P03 << 1000.0 << State::Stable << false << Bytes({Stx, "   SSSSSS000000", Cr});
    // Counted in hundredths, the same six digits reach 9999.99 kg.
    QTest::newRow("P03 the flag widens the range")
        << Layout::P03 << 9999.99 << State::Stable << true << Bytes({Stx, "\x28  999999000000", Cr});

    // B is six digits between STX and ETX; 0.5 kg gives 000500.
    QTest::newRow("B grams") << Layout::B << 0.5 << State::Stable << false << Bytes({Stx, "000500", Etx});
    QTest::newRow("B ignores the flag")
        << Layout::B << 0.5 << State::Stable << true << Bytes({Stx, "000500", Etx});
    QTest::newRow("B unstable") << Layout::B << 0.5 << State::Unstable << false
                                << Bytes({Stx, "IIIIII", Etx});

    // C writes the weight as text with its decimals and a kg suffix; 1234.5 and 12.345 get a
    // leading space, while 45000.0 and 999999.999, seven characters or more, get none.
    QTest::newRow("C one decimal") << Layout::C << 1234.5 << State::Stable << false
                                   << Bytes({Stx, " 1234.5kg", Cr});
    QTest::newRow("C three decimals")
        << Layout::C << 12.345 << State::Stable << false << Bytes({Stx, " 12.345kg", Cr});
    QTest::newRow("C whole") << Layout::C << 45000.0 << State::Stable << false
                             << Bytes({Stx, "45000.0kg", Cr});
    QTest::newRow("C six whole digits")
        << Layout::C << 999999.999 << State::Stable << false << Bytes({Stx, "999999.999kg", Cr});
    // Seven whole digits read as overload, the letters taking the whole number's place before kg.
    QTest::newRow("C past six whole digits reads overload")
        << Layout::C << 1000000.0 << State::Stable << false << Bytes({Stx, "SSSSSSkg", Cr});
    QTest::newRow("C negative") << Layout::C << 10.0 << State::Negative << false
                                << Bytes({Stx, "NNNNNNkg", Cr});
    QTest::newRow("C overload") << Layout::C << 10.0 << State::Overload << false
                                << Bytes({Stx, "SSSSSSkg", Cr});
}

void TstToledoSim::wholeFrames() {
    QFETCH(Layout, layout);
    QFETCH(double, kg);
    QFETCH(State, state);
    QFETCH(bool, decimal);
    QFETCH(QByteArray, frame);
    // Byte-for-byte comparison of the built frame with the row's frame.
    QCOMPARE(Toledo::Frame(layout, kg, state, decimal), frame);
}

// Layouts with filler around the fields: the fields at their offsets, and the filler never holding a
// control byte a receiver could take for a frame boundary.
void TstToledoSim::fieldFrames_data() {
    // Each row gives the inputs and the six weight characters expected.
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<double>("kg");
    QTest::addColumn<State>("state");
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<QByteArray>("weight");
    QTest::addColumn<int>("statusByte"); // expected at offset 8 of A, -1 when not checked

    // A's status byte is 0x20 without the flag and 0x28 with it, whatever the state, as the
    // overload row shows.
    QTest::newRow("A grams") << Layout::A << 12.345 << State::Stable << false << QByteArray("012345") << 0x20;
    QTest::newRow("A hundredths") << Layout::A << 123.45 << State::Stable << true << QByteArray("012345")
                                  << 0x28;
    QTest::newRow("A unstable") << Layout::A << 1.0 << State::Unstable << false << QByteArray("IIIIII")
                                << 0x20;
    QTest::newRow("A overload") << Layout::A << 1.0 << State::Overload << true << QByteArray("SSSSSS")
                                << 0x28;
    // Eth rows check only the weight field and the two characters after STX.
    QTest::newRow("Eth grams") << Layout::Eth << 12.345 << State::Stable << false << QByteArray("012345")
                               << -1;
    QTest::newRow("Eth negative") << Layout::Eth << 1.0 << State::Negative << false << QByteArray("NNNNNN")
                                  << -1;
}

void TstToledoSim::fieldFrames() {
    QFETCH(Layout, layout);
    QFETCH(double, kg);
    QFETCH(State, state);
    QFETCH(bool, decimal);
    QFETCH(QByteArray, weight);
    QFETCH(int, statusByte);

    const QByteArray frame = Toledo::Frame(layout, kg, state, decimal);
    const bool eth = layout == Layout::Eth;
    // A frame is 22 bytes from STX to CR; an Eth frame is 61 bytes ending with ETX.
    QCOMPARE(frame.size(), eth ? 61 : 22);
    QCOMPARE(frame.front(), Toledo::STX);
    QCOMPARE(frame.back(), eth ? Toledo::ETX : Toledo::CR);
    // The six weight characters start at offset 2 in A and at offset 6 in Eth.
    QCOMPARE(frame.mid(eth ? 6 : 2, 6), weight);
    if (eth)
        QCOMPARE(frame.mid(1, 2), QByteArray("02"));
    else {
        // In A the byte right after STX is always a space.
        QCOMPARE(int(frame.at(1)), 0x20);
        QCOMPARE(int(frame.at(8)), statusByte);
    }
    // Without the first and last byte, no STX, ETX or CR may remain, so a receiver scanning for
    // boundaries finds exactly one frame.
    const QByteArray inside = frame.mid(1, frame.size() - 2);
    for (char control : {Toledo::STX, Toledo::ETX, Toledo::CR})
        QVERIFY(!inside.contains(control));
}

void TstToledoSim::answersEachRequest() {
    // The simulator runs on its own thread; the test changes its options through sim-> while it
    // serves.
    ToledoSimulatorThread sim;
    // On a listening failure the simulator's error text shows in the test output.
    QVERIFY2(sim.IsListening(), qPrintable(sim.ErrorString()));
    sim->SetLayout(Layout::P03);
    sim->SetWeight(12.345);

    Client client(sim.Port());
    QVERIFY(client.Socket.state() == QAbstractSocket::ConnectedState);
    client.Request();
    // 17 bytes: STX, fifteen characters, CR.
    QCOMPARE(ReadBytes(client.Socket, 17), Bytes({Stx, "   012345000000", Cr}));

    // Options changed from this thread apply to the next request; other bytes are not requests.
    sim->SetWeight(0.5);
    sim->SetLayout(Layout::B);
    // Of these seven bytes only the two ENQ bytes are requests; x, CR, LF and ? get no frame.
    client.Request(QByteArray("x\r\n") + Toledo::ENQ + "?" + Toledo::ENQ);
    // Two eight-byte B frames, both built with the new layout and weight.
    QCOMPARE(ReadBytes(client.Socket, 16), Bytes({Stx, "000500", Etx, Stx, "000500", Etx}));
    QVERIFY(!client.Socket.waitForReadyRead(100)); // nor a frame for the other bytes within 100 ms
    // Three requests in all: the first ENQ and the two just sent.
    QCOMPARE(sim->RequestCount(), 3);

    // A second client is answered alongside the first.
    Client other(sim.Port());
    other.Request();
    // The second client is answered while the first connection stays open.
    QCOMPARE(ReadBytes(other.Socket, 8), Bytes({Stx, "000500", Etx}));
}

void TstToledoSim::splitFramesArriveWholeAndInOrder() {
    ToledoSimulator::Options options;
    // Split sends each frame in two halves with SplitGapMs between them.
    options.Split = true;
    options.Layout = Layout::B;
    options.Weight = 1.0;
    ToledoSimulatorThread sim(options);
    Client client(sim.Port());

    QElapsedTimer clock;
    clock.start();
    client.Request();
    // Waits until the first request is counted, so the weight change below comes after the first
    // frame was built.
    QVERIFY(QTest::qWaitFor([&] { return sim->RequestCount() >= 1; }, WaitMs));
    // Asked while the first frame's second half still waits its gap: queued behind it.
    sim->SetWeight(2.0);
    client.Request();
    // The first frame still carries 1 kg and the second 2 kg, each whole, with no bytes of one
    // inside the other.
    QCOMPARE(ReadBytes(client.Socket, 16), Bytes({Stx, "001000", Etx, Stx, "002000", Etx}));
    // Two split frames take at least two gaps; the 10 ms allow for timer rounding.
    QVERIFY(clock.elapsed() >= 2 * ToledoSimulator::SplitGapMs - 10);
}

void TstToledoSim::continuousWithoutRequest() {
    ToledoSimulatorThread sim;
    sim->SetLayout(Layout::P03);
    sim->SetWeight(7.0);
    Client client(sim.Port());
    QVERIFY(!client.Socket.waitForReadyRead(150)); // off by default: no frame within 150 ms
    // From now on a frame goes out every 20 ms with no request.
    sim->SetContinuousMs(20);
    const QByteArray frame = Bytes({Stx, "   007000000000", Cr});
    // Three whole 17-byte frames in a row, all within WaitMs.
    QCOMPARE(ReadBytes(client.Socket, 3 * 17), frame + frame + frame);
    // Continuous frames are not counted as requests.
    QCOMPARE(sim->RequestCount(), 0);
}

void TstToledoSim::closeAfterRequest() {
    ToledoSimulatorThread sim;
    sim->SetCloseAfterRequest(true);
    Client client(sim.Port());
    client.Request();
    // The socket may already be unconnected, in which case there is nothing left to wait for.
    QVERIFY(client.Socket.state() == QAbstractSocket::UnconnectedState ||
            client.Socket.waitForDisconnected(WaitMs));
    // The connection closed without any frame arriving.
    QCOMPARE(client.Socket.readAll(), QByteArray());
}

void TstToledoSim::noAnswer() {
    ToledoSimulatorThread sim;
    sim->SetNoAnswer(true);
    Client client(sim.Port());
    client.Request();
    // Retries until the request is counted, so the silence checked next is not just a request
    // still on its way.
    QTRY_COMPARE_WITH_TIMEOUT(sim->RequestCount(), 1, WaitMs);
    QVERIFY(!client.Socket.waitForReadyRead(200)); // no answer within 200 ms
    // Not answering leaves the connection open.
    QCOMPARE(client.Socket.state(), QAbstractSocket::ConnectedState);
}

void TstToledoSim::portInUse() {
    ToledoSimulatorThread first;
    ToledoSimulator second;
    // Points a second simulator at the port the first one already holds.
    second.SetListen(QHostAddress(QHostAddress::LocalHost), first.Port());
    // Start returns false, leaves an error text and does not listen.
    QVERIFY(!second.Start());
    QVERIFY(!second.ErrorString().isEmpty());
    QVERIFY(!second.IsListening());
}

void TstToledoSim::helpListsTheLayouts() {
    QProcess help;
    // VTM_TOLEDO_SIM names the simulator executable started here.
    help.start(QStringLiteral(VTM_TOLEDO_SIM), {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(WaitMs * 5));
    const QStringList lines = QString::fromUtf8(help.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Returns the first line starting with two spaces, the layout name and a space, or an empty
    // string, which then fails every contains check.
    const auto lineOf = [&lines](const QString& name) {
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral("  %1 ").arg(name))) return line;
        return QString();
    };
    // The ranges match the frame tests: C to 999999.999 kg and marked default, P03 and A to
    // 999.999 kg or 9999.99 kg with --decimal, B and Eth to 999.999 kg, written with dot thousands
    // and comma decimals.
    QVERIFY(lineOf(QStringLiteral("c")).contains(QStringLiteral("até 999.999,999 kg [padrão]")));
    QVERIFY(
        lineOf(QStringLiteral("p03")).contains(QStringLiteral("até 999,999 kg (9.999,99 kg com --decimal)")));
    QVERIFY(
        lineOf(QStringLiteral("a")).contains(QStringLiteral("até 999,999 kg (9.999,99 kg com --decimal)")));
    QVERIFY(lineOf(QStringLiteral("b")).contains(QStringLiteral("até 999,999 kg")));
    QVERIFY(lineOf(QStringLiteral("eth")).contains(QStringLiteral("até 999,999 kg")));
}

// Said on standard error, while the frame carries the indicator's own overload or negative letters.
void TstToledoSim::warnsOfAWeightTheLayoutCannotCarry_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("warning"); // empty: none
    // 80000 kg fits the default layout C, so nothing is written to standard error.
    QTest::newRow("a truck by default")
        << QStringList{QStringLiteral("--peso"), QStringLiteral("80000")} << QString();
    // 1250 kg is past P03's 999.999 kg, so the warning names the overload letters and points to
    // layout c.
    QTest::newRow("a truck in P03")
        << QStringList{QStringLiteral("--layout"), QStringLiteral("p03"), QStringLiteral("--peso"),
                       QStringLiteral("1250")}
        << QStringLiteral("Aviso: o layout P03 leva até 999,999 kg; o quadro sai como sobrecarga (SSSSSS). "
                          "Para o peso de um caminhão use --layout c.");
    // A weight below zero warns that the frame goes out with the negative letters.
    QTest::newRow("below zero") << QStringList{QStringLiteral("--peso"), QStringLiteral("-5")}
                                << QStringLiteral(
                                       "Aviso: peso abaixo de zero; o quadro sai como negativo (NNNNNN).");
}

void TstToledoSim::warnsOfAWeightTheLayoutCannotCarry() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, warning);
    QProcess sim;
    // Port 0 leaves the choice of port to the system, so these runs do not clash with another
    // listener.
    sim.start(QStringLiteral(VTM_TOLEDO_SIM),
              QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    QVERIFY(sim.waitForStarted(WaitMs));
    // q and a newline on standard input end the program, which must then exit with code 0.
    sim.write("q\n");
    QVERIFY(sim.waitForFinished(WaitMs * 5));
    QCOMPARE(sim.exitCode(), 0);
    // Standard error, trimmed, must be exactly the warning, or empty when none is expected.
    QCOMPARE(QString::fromUtf8(sim.readAllStandardError()).trimmed(), warning);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TstToledoSim)
#include "tst_toledosim.moc"
