// Brings a scale into service: activates the scale component on a port and prints every reading.
//   vortim-balanca-teste --porta <port string> [--modelo <ordinal>] [--ler <K>] [--monitorar <seconds>]
//                        [--timeout <ms>] [--log <file>]
// One line per reading: peso=<weight result> resposta=<the answer, control bytes by name>.
#include "VtmBAL.h"
#include "VtmLog.h"
#include "uAux.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vortim-balanca-teste"));
    QCommandLineParser Parser;
    Parser.setApplicationDescription(QStringLiteral("Testa a comunicação com a balança."));
    Parser.addHelpOption();
    const QCommandLineOption Porta(QStringLiteral("porta"), QStringLiteral("Porta da balança, por exemplo TCP:192.168.0.50:8080."),
                                   QStringLiteral("porta"));
    const QCommandLineOption Modelo(QStringLiteral("modelo"), QStringLiteral("Modelo da balança (número; 2 = Toledo)."),
                                    QStringLiteral("n"), QString::number(balToledo));
    const QCommandLineOption Ler(QStringLiteral("ler"), QStringLiteral("Quantas leituras pedir."), QStringLiteral("k"),
                                 QStringLiteral("1"));
    const QCommandLineOption Monitorar(QStringLiteral("monitorar"),
                                       QStringLiteral("Monitora a balança por tantos segundos, sem pedir peso."),
                                       QStringLiteral("segundos"));
    const QCommandLineOption TimeOut(QStringLiteral("timeout"), QStringLiteral("Tempo de espera da resposta (ms)."),
                                     QStringLiteral("ms"), QStringLiteral("2000"));
    const QCommandLineOption Log(QStringLiteral("log"), QStringLiteral("Arquivo de log da balança."), QStringLiteral("arquivo"));
    Parser.addOptions({Porta, Modelo, Ler, Monitorar, TimeOut, Log});
    Parser.process(Application);
    if (!Parser.isSet(Porta)) {
        std::fprintf(stderr, "Informe a porta da balança com --porta.\n");
        return 2;
    }
    const int NumeroModelo = Parser.value(Modelo).toInt();
    if (NumeroModelo < 0 || NumeroModelo > UltimoModelo) {
        std::fprintf(stderr, "Modelo inválido: %s\n", qPrintable(Parser.value(Modelo)));
        return 2;
    }

    TVtmBAL Balanca;
    SetMensagemSink([](const QString& Text) { std::fprintf(stderr, "%s\n", qPrintable(Text)); });
    Balanca.OnLePeso = [](double Peso, const QByteArray& Resposta) {
        std::printf("peso=%s resposta=%s\n", qPrintable(QString::number(Peso, 'f', QLocale::FloatingPointShortest)),
                    TranslateUnprintable(Resposta).constData());
        std::fflush(stdout);
    };
    try {
        Balanca.SetModelo(TVtmBALModelo(NumeroModelo));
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
        for (int Leitura = 0; Leitura < Leituras; ++Leitura) Balanca.LePeso(Parser.value(TimeOut).toInt());
    } catch (const std::exception& E) {
        std::fprintf(stderr, "Falha ao pedir o peso: %s\n", qPrintable(ExceptionText(E)));
        return 1;
    }
    return 0;
}
