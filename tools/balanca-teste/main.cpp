// Brings a scale into service: activates the scale component on a port and prints every reading.
//   vortim-balanca-teste --modelos
//   vortim-balanca-teste --porta <port string> [--modelo <ordinal>] [--ler <K>] [--monitorar <seconds>]
//                        [--timeout <ms>] [--log <file>]
//                        [--baud <bps>] [--dados 5..8] [--paridade N|O|E|M|S] [--parada 1|1.5|2]
//                        [--controle nenhum|xon|rts|dtr]
// The port string is TCP:<host>[:<port>], COM3 or, outside Windows, a device path such as
// /dev/ttyUSB0. The serial options take the place of the model's defaults.
// One line per reading: peso=<weight result> resposta=<the answer, control bytes by name>.
#include "VtmBAL.h"
#include "VtmLog.h"
#include "uAux.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QTimer>

#include <cstdio>

namespace {
bool Invalido(const QCommandLineParser& Parser, const char* Opcao) {
    std::fprintf(stderr, "Valor inválido para --%s: %s\n", Opcao,
                 qPrintable(Parser.value(QLatin1String(Opcao))));
    return false;
}

// Sets Campo to the value the option names, when it is given; false, after saying so, for a name not known.
template <typename T>
bool Escolha(const QCommandLineParser& Parser, const char* Opcao,
             std::initializer_list<std::pair<const char*, T>> Valores, T& Campo) {
    if (!Parser.isSet(QLatin1String(Opcao))) return true;
    for (const auto& [Nome, Valor] : Valores)
        if (Parser.value(QLatin1String(Opcao)).compare(QLatin1String(Nome), Qt::CaseInsensitive) == 0) {
            Campo = Valor;
            return true;
        }
    return Invalido(Parser, Opcao);
}

// The serial options over the model's defaults.
bool AplicaSerial(const QCommandLineParser& Parser, TVtmDevice& Device) {
    using S = TVtmSerialStop;
    using H = TVtmHandShake;
    bool BaudValido = true;
    if (Parser.isSet(QStringLiteral("baud")))
        Device.Baud = Parser.value(QStringLiteral("baud")).toInt(&BaudValido);
    return (BaudValido || Invalido(Parser, "baud")) &&
           Escolha(Parser, "dados", {{"5", 5}, {"6", 6}, {"7", 7}, {"8", 8}}, Device.Data) &&
           Escolha(Parser, "paridade", {{"N", 'N'}, {"O", 'O'}, {"E", 'E'}, {"M", 'M'}, {"S", 'S'}},
                   Device.Parity) &&
           Escolha(Parser, "parada", {{"1", S::s1}, {"1.5", S::s1eMeio}, {"2", S::s2}}, Device.Stop) &&
           Escolha(Parser, "controle",
                   {{"nenhum", H::hsNenhum},
                    {"xon", H::hsXON_XOFF},
                    {"rts", H::hsRTS_CTS},
                    {"dtr", H::hsDTR_DSR}},
                   Device.HandShake);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vortim-balanca-teste"));
    QCommandLineParser Parser;
    Parser.setApplicationDescription(QStringLiteral("Testa a comunicação com a balança."));
    Parser.addHelpOption();
    const QCommandLineOption Porta(
        QStringLiteral("porta"),
        QStringLiteral("Porta da balança: TCP:192.168.0.50:8080, COM3 ou /dev/ttyUSB0."),
        QStringLiteral("porta"));
    const QCommandLineOption Modelo(
        QStringLiteral("modelo"),
        QStringLiteral("Modelo da balança (número; 2 = Toledo; --modelos lista todos)."), QStringLiteral("n"),
        QString::number(balToledo));
    const QCommandLineOption Modelos(QStringLiteral("modelos"),
                                     QStringLiteral("Lista os modelos de balança e sai."));
    const QCommandLineOption Ler(QStringLiteral("ler"), QStringLiteral("Quantas leituras pedir."),
                                 QStringLiteral("k"), QStringLiteral("1"));
    const QCommandLineOption Monitorar(
        QStringLiteral("monitorar"),
        QStringLiteral("Monitora a balança por tantos segundos, sem pedir peso."),
        QStringLiteral("segundos"));
    const QCommandLineOption TimeOut(QStringLiteral("timeout"),
                                     QStringLiteral("Tempo de espera da resposta (ms)."),
                                     QStringLiteral("ms"), QStringLiteral("2000"));
    const QCommandLineOption Log(QStringLiteral("log"), QStringLiteral("Arquivo de log da balança."),
                                 QStringLiteral("arquivo"));
    Parser.addOptions(
        {Porta,
         Modelo,
         Modelos,
         Ler,
         Monitorar,
         TimeOut,
         Log,
         {QStringLiteral("baud"), QStringLiteral("Velocidade da porta serial."), QStringLiteral("bps")},
         {QStringLiteral("dados"), QStringLiteral("Bits de dados: 5 a 8."), QStringLiteral("n")},
         {QStringLiteral("paridade"), QStringLiteral("Paridade: N, O, E, M ou S."), QStringLiteral("p")},
         {QStringLiteral("parada"), QStringLiteral("Bits de parada: 1, 1.5 ou 2."), QStringLiteral("n")},
         {QStringLiteral("controle"), QStringLiteral("Controle de fluxo: nenhum, xon, rts ou dtr."),
          QStringLiteral("tipo")}});
    Parser.process(Application);
    if (Parser.isSet(Modelos)) {
        for (int Numero = 1; Numero <= UltimoModelo; ++Numero)
            std::printf("%2d %s\n", Numero, qPrintable(TVtmBAL::NomeModelo(TVtmBALModelo(Numero))));
        return 0;
    }
    if (!Parser.isSet(Porta)) {
        std::fprintf(stderr, "Informe a porta da balança com --porta.\n");
        return 2;
    }
    bool ModeloValido = false;
    const int NumeroModelo = Parser.value(Modelo).toInt(&ModeloValido);
    if (!ModeloValido || NumeroModelo < 0 || NumeroModelo > UltimoModelo) {
        Invalido(Parser, "modelo");
        return 2;
    }

    TVtmBAL Balanca;
    SetMensagemSink([](const QString& Text) { std::fprintf(stderr, "%s\n", qPrintable(Text)); });
    Balanca.OnLePeso = [](double Peso, const QByteArray& Resposta) {
        std::printf("peso=%s resposta=%s\n",
                    qPrintable(QString::number(Peso, 'f', QLocale::FloatingPointShortest)),
                    TranslateUnprintable(Resposta).constData());
        std::fflush(stdout);
    };
    try {
        Balanca.SetModelo(TVtmBALModelo(NumeroModelo)); // its driver sets the serial defaults
        if (!AplicaSerial(Parser, *Balanca.Device())) return 2;
        Balanca.SetPorta(Parser.value(Porta));
        Balanca.SetArqLOG(Parser.value(Log));
        Balanca.Ativar();
    } catch (const std::exception& E) {
        std::fprintf(stderr, "Não foi possível ativar a balança: %s\n", qPrintable(ExceptionText(E)));
        return 1;
    }

    if (Parser.isSet(Monitorar)) {
        Balanca.SetMonitorarBalanca(true);
        QTimer::singleShot(Parser.value(Monitorar).toInt() * 1000, &Application, &QCoreApplication::quit);
        Application.exec();
        return 0;
    }
    const int Leituras = qMax(1, Parser.value(Ler).toInt());
    try {
        for (int Leitura = 0; Leitura < Leituras; ++Leitura)
            Balanca.LePeso(Parser.value(TimeOut).toInt());
    } catch (const std::exception& E) {
        std::fprintf(stderr, "Falha ao pedir o peso: %s\n", qPrintable(ExceptionText(E)));
        return 1;
    }
    return 0;
}
