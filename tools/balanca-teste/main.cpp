// Brings a scale into service: activates the scale component on a port and prints every reading.
//   vortim-balanca-teste --modelos
//   vortim-balanca-teste [--base Base/LOCAL.DB] [--porta <port string>] [--modelo <ordinal>] [--ler <K>]
//                        [--monitorar <seconds>] [--timeout <ms>] [--log <file>]
//                        [--baud <bps>] [--dados 5..8] [--paridade N|O|E|M|S] [--parada 1|1.5|2]
//                        [--controle nenhum|xon|rts|dtr] [--estavel [--estavel-timeout <ms>]]
// With --base the scale is set up as the program sets it up from that database's settings; the
// options given take the place of the stored ones. The port string is TCP:<host>[:<port>], COM3
// or, outside Windows, a device path such as /dev/ttyUSB0. The serial options take the place of
// the model's defaults.
// One line per reading: peso=<weight result> resposta=<the answer, control bytes by name>. A --log
// that cannot be written is told once on the error output.
// With --estavel it reads (asked for, or monitored with --monitorar) until the stability rule (the
// database's with --base) accepts a weight, and prints last estavel=<weight>, or estavel=nao when
// --estavel-timeout passes first.
#include "Configuracao.h"
#include "ConfiguracaoBalanca.h"
#include "DbConnection.h"
#include "PesoEstavel.h"
#include "VtmBAL.h"
#include "VtmLog.h"
#include "uAux.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <cstdio>

namespace {
// The settings stored in the database file at Caminho; raises when it cannot be read.
TConfigBalanca ConfiguracaoDoBanco(const QString& Caminho) {
    if (!QFileInfo(Caminho).isFile())
        throw EVtmError(QStringLiteral("Banco de dados não encontrado: %1").arg(Caminho));
    DbConnection Conexao;
    Conexao.BeforeConnect = [&] { Conexao.Database = Caminho; };
    Conexao.Open();
    return TConfigBalanca::Le(TConfiguracao(Conexao));
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vortim-balanca-teste"));
    QCommandLineParser Parser;
    Parser.setApplicationDescription(QStringLiteral("Testa a comunicação com a balança."));
    Parser.addHelpOption();
    const QCommandLineOption Base(
        QStringLiteral("base"),
        QStringLiteral("Banco de dados cuja configuração da balança usar (Base/LOCAL.DB)."),
        QStringLiteral("arquivo"));
    const QCommandLineOption Porta(
        QStringLiteral("porta"),
        QStringLiteral("Porta da balança: TCP:192.168.0.50:8080, COM3 ou /dev/ttyUSB0."),
        QStringLiteral("porta"));
    const QCommandLineOption Modelo(
        QStringLiteral("modelo"),
        QStringLiteral("Modelo da balança (número; 2 = Toledo; --modelos lista todos)."),
        QStringLiteral("n"));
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
    const QCommandLineOption Estavel(QStringLiteral("estavel"),
                                     QStringLiteral("Lê até o peso ficar estável e o mostra por último."));
    const QCommandLineOption EstavelTimeout(QStringLiteral("estavel-timeout"),
                                            QStringLiteral("Espera máxima pelo peso estável (ms)."),
                                            QStringLiteral("ms"), QStringLiteral("10000"));
    Parser.addOptions(
        {Base,
         Porta,
         Modelo,
         Modelos,
         Ler,
         Monitorar,
         TimeOut,
         Log,
         Estavel,
         EstavelTimeout,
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
    if (!Parser.isSet(Porta) && !Parser.isSet(Base)) {
        std::fprintf(stderr, "Informe a porta da balança com --porta, ou o banco de dados com --base.\n");
        return 2;
    }

    TVtmBAL Balanca;
    SetMensagemSink([](const QString& Text) { std::fprintf(stderr, "%s\n", qPrintable(Text)); });
    const auto Numero = [](double Peso) {
        return QString::number(Peso, 'f', QLocale::FloatingPointShortest);
    };
    TPesoEstavel Regra;
    QElapsedTimer Relogio;
    Relogio.start();
    Balanca.OnLePeso = [&](double Peso, const QByteArray& Resposta) {
        std::printf("peso=%s resposta=%s\n", qPrintable(Numero(Peso)),
                    TranslateUnprintable(Resposta).constData());
        std::fflush(stdout);
        if (Regra.Acrescenta(Peso, Relogio.elapsed()) && Parser.isSet(Estavel)) Application.quit();
    };
    // Printed last with --estavel, whatever ended the reading.
    const auto Resultado = [&] {
        if (!Parser.isSet(Estavel)) return 0;
        std::printf("estavel=%s\n", Regra.Estavel() ? qPrintable(Numero(Balanca.UltimoPesoLido())) : "nao");
        return Regra.Estavel() ? 0 : 1;
    };
    TConfigBalanca Config;
    try {
        if (Parser.isSet(Base)) Config = ConfiguracaoDoBanco(Parser.value(Base));
    } catch (const std::exception& E) {
        std::fprintf(stderr, "Não foi possível ler a configuração: %s\n", qPrintable(ExceptionText(E)));
        return 2;
    }
    for (auto [Opcao, Campo] : {std::pair{"porta", &Config.Porta},
                                {"modelo", &Config.Modelo},
                                {"baud", &Config.Baud},
                                {"dados", &Config.Dados},
                                {"paridade", &Config.Paridade},
                                {"parada", &Config.Parada},
                                {"controle", &Config.Controle}})
        if (Parser.isSet(QLatin1String(Opcao))) *Campo = Parser.value(QLatin1String(Opcao));
    if (const QStringList Problemas = Config.Problemas(); !Problemas.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(Problemas.join(QLatin1Char('\n'))));
        return 2;
    }
    Regra = TPesoEstavel(Config.RegraEstavel());
    try {
        Config.Aplica(Balanca);
        Balanca.SetArqLOG(Parser.value(Log));
        Balanca.Log().OnAviso = [](const QString& Aviso) { std::fprintf(stderr, "%s\n", qPrintable(Aviso)); };
        Balanca.Ativar();
    } catch (const std::exception& E) {
        std::fprintf(stderr, "Não foi possível ativar a balança: %s\n", qPrintable(ExceptionText(E)));
        Resultado();
        return 1;
    }

    const int Espera = Parser.value(EstavelTimeout).toInt();
    if (Parser.isSet(Monitorar)) {
        Balanca.SetMonitorarBalanca(true);
        QTimer::singleShot(Parser.isSet(Estavel) ? Espera : Parser.value(Monitorar).toInt() * 1000,
                           &Application, &QCoreApplication::quit);
        Application.exec();
        Balanca.SetMonitorarBalanca(false);
        return Resultado();
    }
    const int Leituras = qMax(1, Parser.value(Ler).toInt());
    const QDeadlineTimer Limite(Espera);
    try {
        if (Parser.isSet(Estavel))
            while (!Regra.Estavel() && !Limite.hasExpired())
                Balanca.LePeso(Parser.value(TimeOut).toInt());
        else
            for (int Leitura = 0; Leitura < Leituras; ++Leitura)
                Balanca.LePeso(Parser.value(TimeOut).toInt());
    } catch (const std::exception& E) {
        std::fprintf(stderr, "Falha ao pedir o peso: %s\n", qPrintable(ExceptionText(E)));
        Resultado();
        return 1;
    }
    return Resultado();
}
