// vortim-toledo-sim: a Toledo indicator's Ethernet adapter on the network, for demonstrations and tests
// without a scale. Weight and state can be changed while it runs by typing on standard input.
#include "ToledoSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QLocale>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {

// Flushes every line so output shows at once, even when piped.
void Print(FILE* stream, const QString& line) {
    std::fputs(qUtf8Printable(line + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

// Accepts a decimal comma as well as a point.
bool ParseWeight(QString text, double& kg) {
    bool ok = false;
    const double value = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok) kg = value;
    return ok;
}

QString StateName(Toledo::State state) {
    switch (state) {
    case Toledo::State::Stable:
        return QStringLiteral("estável");
    case Toledo::State::Unstable:
        return QStringLiteral("instável");
    case Toledo::State::Negative:
        return QStringLiteral("negativo");
    case Toledo::State::Overload:
        return QStringLiteral("sobrecarga");
    }
    return {};
}

// Formats with Brazilian Portuguese conventions; ten significant digits keep 999999.999 from being
// rounded.
QString Kg(double kg) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(kg, 'g', 10); }

// The weight on the console; on standard error when the layout cannot carry it, saying what goes out
// instead, as a real indicator's letters.
void ShowWeight(const ToledoSimulator::Options& o) {
    // arg(double) is not localized, so this line shows a point where Kg would show a comma.
    Print(stdout, QStringLiteral("Peso: %1 kg").arg(o.Weight));
    // Builds the frame the current layout, weight and flag would give in a chosen state, ignoring
    // o.State.
    const auto frame = [&o](Toledo::State state) {
        return Toledo::Frame(o.Layout, o.Weight, state, o.DecimalFlag);
    };
    const QByteArray stable = frame(Toledo::State::Stable);
    // If the Stable frame equals the Overload one, Effective has replaced the weight. For example,
    // layout B at 1500 kg needs 1500000 grams, more than six digits, so both frames read SSSSSS.
    // Equality with the Negative frame means the rounded weight is below zero. Either way the
    // warning reflects the weight alone, whatever the current state.
    if (stable == frame(Toledo::State::Overload))
        Print(stderr, QStringLiteral("Aviso: o layout %1 leva até %2 kg; o quadro sai como sobrecarga "
                                     "(SSSSSS). Para o peso de um caminhão use --layout c.")
                          .arg(Toledo::LayoutName(o.Layout), Kg(Toledo::MaxKg(o.Layout, o.DecimalFlag))));
    else if (stable == frame(Toledo::State::Negative))
        Print(stderr, QStringLiteral("Aviso: peso abaixo de zero; o quadro sai como negativo (NNNNNN)."));
}

// Gives one help line per layout: its name, its frame shape, and its kg limits from MaxKg without
// and with the flag.
QString LayoutHelp(Toledo::Layout layout) {
    QString what;
    switch (layout) {
    case Toledo::Layout::C:
        what = QStringLiteral("texto em kg com até 3 decimais, STX ... kg CR");
        break;
    case Toledo::Layout::P03:
        what = QStringLiteral("17 bytes, 6 dígitos em gramas (centésimos com --decimal)");
        break;
    case Toledo::Layout::A:
        what = QStringLiteral("22 bytes, 6 dígitos em gramas (centésimos com --decimal)");
        break;
    case Toledo::Layout::B:
        what = QStringLiteral("8 bytes, 6 dígitos em gramas, STX ... ETX");
        break;
    case Toledo::Layout::Eth:
        what = QStringLiteral("61 bytes, 6 dígitos em gramas, STX 02 ... ETX");
        break;
    }
    // Names are lowercased and padded to three characters so the descriptions line up.
    QString line = QStringLiteral("  %1  %2: até %3 kg")
                       .arg(Toledo::LayoutName(layout).toLower().leftJustified(3), what,
                            Kg(Toledo::MaxKg(layout, false)));
    // Only P03 and A change their limit with the flag, so only they get the --decimal note.
    if (Toledo::MaxKg(layout, true) != Toledo::MaxKg(layout, false))
        line += QStringLiteral(" (%1 kg com --decimal)").arg(Kg(Toledo::MaxKg(layout, true)));
    if (layout == Toledo::DefaultLayout) line += QStringLiteral(" [padrão]");
    return line;
}

} // namespace

// Hands standard input lines to the main thread. A blocking read cannot be interrupted portably, so
// the reading thread is detached and this object is never deleted: both end with the process.
class StdinReader : public QObject {
    Q_OBJECT
public:
    void Run() {
        // LineRead is emitted from this thread, so receivers living in the main thread get it
        // queued and the commands run there.
        std::thread([this] {
            std::string line;
            // Stops at end of input; after that no more commands arrive, but the simulator keeps
            // running.
            while (std::getline(std::cin, line))
                emit LineRead(QString::fromLocal8Bit(line.data(), qsizetype(line.size())));
        }).detach();
    }
signals:
    void LineRead(const QString& line);
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vortim-toledo-sim"));

    // The help lists C, the default, first.
    QStringList layouts;
    for (Toledo::Layout each :
         {Toledo::Layout::C, Toledo::Layout::P03, Toledo::Layout::A, Toledo::Layout::B, Toledo::Layout::Eth})
        layouts << LayoutHelp(each);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Simula o adaptador Ethernet de um indicador de pesagem Toledo: responde com um quadro de "
            "peso a cada ENQ (0x05) recebido.\n\n"
            "Layouts (--layout):\n%1\n"
            "Em todos, instável, negativo e sobrecarga enchem o campo do peso com I, N ou S. Um peso que o "
            "layout não leva sai como sobrecarga (ou negativo, abaixo de zero), como no indicador, com um "
            "aviso na saída de erros.\n\n"
            "Comandos na entrada padrão, um por linha:\n"
            "  <número>  muda o peso em kg (12.5 ou 12,5)\n"
            "  i, n, s   instável, negativo, sobrecarga\n"
            "  e         volta a estável\n"
            "  q         sai")
            .arg(layouts.join(QLatin1Char('\n'))));
    parser.addHelpOption();
    const QCommandLineOption host(QStringLiteral("host"),
                                  QStringLiteral("Endereço em que escuta (padrão 127.0.0.1)."),
                                  QStringLiteral("endereço"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Porta TCP (padrão 8080; 0 = qualquer livre)."),
                                  QStringLiteral("porta"), QStringLiteral("8080"));
    // Lowercased to match the help text; ParseLayout ignores case anyway.
    const QString defaultLayout = Toledo::LayoutName(Toledo::DefaultLayout).toLower();
    const QCommandLineOption layout(
        QStringLiteral("layout"),
        QStringLiteral("Formato do quadro: c, p03, a, b ou eth (padrão %1; veja Layouts acima).")
            .arg(defaultLayout),
        QStringLiteral("formato"), defaultLayout);
    const QCommandLineOption weight(QStringLiteral("peso"), QStringLiteral("Peso em kg (padrão 0)."),
                                    QStringLiteral("kg"), QStringLiteral("0"));
    const QCommandLineOption decimal(QStringLiteral("decimal"),
                                     QStringLiteral("Liga o indicador de duas casas decimais (P03 e A)."));
    const QCommandLineOption unstable(QStringLiteral("instavel"), QStringLiteral("Peso instável (IIIIII)."));
    const QCommandLineOption negative(QStringLiteral("negativo"), QStringLiteral("Peso negativo (NNNNNN)."));
    const QCommandLineOption overload(QStringLiteral("sobrecarga"), QStringLiteral("Sobrecarga (SSSSSS)."));
    const QCommandLineOption noAnswer(QStringLiteral("sem-resposta"),
                                      QStringLiteral("Recebe os pedidos e não responde."));
    // The 50 ms in the help text matches SplitGapMs.
    const QCommandLineOption split(QStringLiteral("dividir"),
                                   QStringLiteral("Envia cada quadro em duas partes, com 50 ms entre elas."));
    const QCommandLineOption close(QStringLiteral("fechar"),
                                   QStringLiteral("Fecha a conexão ao receber um pedido, sem responder."));
    const QCommandLineOption continuous(
        QStringLiteral("continuo"),
        QStringLiteral("Envia um quadro a todos os clientes a cada <ms>, sem pedido (padrão 0 = não)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOptions({host, port, layout, weight, decimal, unstable, negative, overload, noAnswer, split,
                       close, continuous});
    // Handles --help and unknown options, and exits the process on either.
    parser.process(app);

    // Returns 1 so each check can end main with return fail(...).
    const auto fail = [](const QString& message) {
        Print(stderr, message);
        return 1;
    };

    QHostAddress address;
    const QString hostText = parser.value(host).trimmed();
    // localhost is handled by name because setAddress parses numeric addresses only.
    if (hostText.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        address = QHostAddress::LocalHost;
    else if (!address.setAddress(hostText))
        return fail(QStringLiteral("Endereço inválido: %1").arg(hostText));

    bool ok = false;
    // Checked against 65535 before the narrowing cast to quint16 below; 0 is allowed and picks a
    // free port.
    const uint portNumber = parser.value(port).toUInt(&ok);
    if (!ok || portNumber > 65535) return fail(QStringLiteral("Porta inválida: %1").arg(parser.value(port)));

    ToledoSimulator::Options options;
    // Accepts any case and surrounding spaces, so C and " eth " both work.
    const std::optional<Toledo::Layout> chosen = Toledo::ParseLayout(parser.value(layout));
    if (!chosen)
        return fail(
            QStringLiteral("Layout inválido: %1 (use c, p03, a, b ou eth)").arg(parser.value(layout)));
    options.Layout = *chosen;
    if (!ParseWeight(parser.value(weight), options.Weight))
        return fail(QStringLiteral("Peso inválido: %1").arg(parser.value(weight)));
    // The three state flags exclude each other; with none set, the state stays Stable.
    if (int(parser.isSet(unstable)) + int(parser.isSet(negative)) + int(parser.isSet(overload)) > 1)
        return fail(QStringLiteral("Use só um de --instavel, --negativo e --sobrecarga."));
    if (parser.isSet(unstable))
        options.State = Toledo::State::Unstable;
    else if (parser.isSet(negative))
        options.State = Toledo::State::Negative;
    else if (parser.isSet(overload))
        options.State = Toledo::State::Overload;
    options.DecimalFlag = parser.isSet(decimal);
    options.NoAnswer = parser.isSet(noAnswer);
    options.Split = parser.isSet(split);
    options.CloseAfterRequest = parser.isSet(close);
    // Non-numeric text or a negative interval is rejected; 0 turns continuous sending off.
    options.ContinuousMs = parser.value(continuous).toInt(&ok);
    if (!ok || options.ContinuousMs < 0)
        return fail(QStringLiteral("Intervalo inválido: %1").arg(parser.value(continuous)));

    // The simulator lives in the main thread, so Start is called directly.
    ToledoSimulator sim;
    sim.SetOptions(options);
    // Takes effect in Start, which is called next.
    sim.SetListen(address, quint16(portNumber));
    // Fails when listen fails, for example on a port already in use; ErrorString then holds the
    // reason.
    if (!sim.Start())
        return fail(QStringLiteral("Não foi possível escutar em %1:%2: %3")
                        .arg(address.toString())
                        .arg(portNumber)
                        .arg(sim.ErrorString()));
    // Uses Port rather than portNumber, so that --port 0 shows the port actually chosen.
    Print(stdout, QStringLiteral("Simulador Toledo em %1:%2 (%3)")
                      .arg(address.toString())
                      .arg(sim.Port())
                      .arg(Toledo::LayoutName(options.Layout)));
    // Warns on standard error right away if --peso does not fit the chosen layout.
    ShowWeight(options);

    // Runs in the main thread, where sim lives; each connection or disconnection prints the new
    // total.
    QObject::connect(&sim, &ToledoSimulator::ClientsChanged, &sim,
                     [](int count) { Print(stdout, QStringLiteral("Clientes conectados: %1").arg(count)); });

    // Declared after sim so that it goes first, taking the connection with it.
    QObject commands;
    auto* reader = new StdinReader;
    // The lambda runs in the main thread through commands, so it can call sim directly; the
    // setters take the lock anyway.
    QObject::connect(reader, &StdinReader::LineRead, &commands, [&sim](const QString& raw) {
        // Trimmed and lowercased, so " I " means unstable.
        const QString line = raw.trimmed().toLower();
        double kg = 0;
        if (line.isEmpty()) return;
        if (line == QLatin1String("q")) {
            // Makes app.exec return 0; the reader thread stays blocked and ends with the process.
            QCoreApplication::quit();
            return;
        }
        // Left unset only on branches that return before it is used.
        Toledo::State state;
        if (line == QLatin1String("i"))
            state = Toledo::State::Unstable;
        else if (line == QLatin1String("n"))
            state = Toledo::State::Negative;
        else if (line == QLatin1String("s"))
            state = Toledo::State::Overload;
        else if (line == QLatin1String("e"))
            state = Toledo::State::Stable;
        else if (ParseWeight(line, kg)) {
            // Only text that matches none of the letters reaches here as a number; the weight
            // changes and the current state is kept.
            sim.SetWeight(kg);
            // Reread so the warning uses the layout and flag in force now.
            ShowWeight(sim.CurrentOptions());
            return;
        } else {
            Print(stderr,
                  QStringLiteral("Comando desconhecido: %1 (use um número, i, n, s, e ou q)").arg(raw));
            return;
        }
        // The weight is kept; only the state changes.
        sim.SetState(state);
        Print(stdout, QStringLiteral("Estado: %1").arg(StateName(state)));
    });
    // Started only after the connection exists, so no early line is lost.
    reader->Run();

    return app.exec();
}

#include "main.moc"
