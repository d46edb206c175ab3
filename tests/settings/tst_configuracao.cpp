// The station's settings in its file: defaults, reading back, refusing what cannot be used, and
// the scale set up from them.
#include "BancoDeTeste.h"
#include "Configuracao.h"
#include "ConfiguracaoBalanca.h"
#include "VtmBAL.h"

namespace {
// The scale's keys and the fields they fill, in the same order.
const QStringList Nomes = {ChaveConfig::BalancaModelo,
                           ChaveConfig::BalancaPorta,
                           ChaveConfig::BalancaBaud,
                           ChaveConfig::BalancaDados,
                           ChaveConfig::BalancaParidade,
                           ChaveConfig::BalancaParada,
                           ChaveConfig::BalancaControle,
                           ChaveConfig::BalancaMonitorar,
                           ChaveConfig::BalancaEstavelLeituras,
                           ChaveConfig::BalancaEstavelTolerancia,
                           ChaveConfig::BalancaEstavelMs,
                           ChaveConfig::BalancaEstavelTimeoutMs,
                           ChaveConfig::BalancaValidadeS,
                           ChaveConfig::BalancaPesoManual,
                           ChaveConfig::BalancaSilencioS,
                           ChaveConfig::BalancaLogMb,
                           ChaveConfig::BalancaLogArquivos};
const QStringList Chaves = Nomes + QStringList{ChaveConfig::TicketCabecalho};

QList<QString*> Enderecos(TConfigBalanca& C) {
    return {&C.Modelo,
            &C.Porta,
            &C.Baud,
            &C.Dados,
            &C.Paridade,
            &C.Parada,
            &C.Controle,
            &C.Monitorar,
            &C.EstavelLeituras,
            &C.EstavelTolerancia,
            &C.EstavelMs,
            &C.EstavelTimeoutMs,
            &C.ValidadeS,
            &C.PesoManual,
            &C.SilencioS,
            &C.LogMb,
            &C.LogArquivos};
}
QStringList Campos(TConfigBalanca C) {
    QStringList Valores;
    for (const QString* Campo : Enderecos(C))
        Valores << *Campo;
    return Valores;
}
} // namespace

class TestConfiguracao : public QObject {
    Q_OBJECT
private slots:
    void DefaultsOnAnEmptyTable() {
        BancoDeTeste Banco;
        TConfiguracao Config(Banco.Local->Conexao);
        for (const QString& Chave : Chaves)
            QVERIFY2(!Config.Le(Chave), qPrintable(Chave));
        const TConfigBalanca Balanca = TConfigBalanca::Le(Config);
        QCOMPARE(Campos(Balanca), QStringList({QStringLiteral("2"),
                                               QStringLiteral("TCP:127.0.0.1:8080"),
                                               {},
                                               {},
                                               {},
                                               {},
                                               {},
                                               QStringLiteral("1"),
                                               QStringLiteral("3"),
                                               QStringLiteral("0"),
                                               QStringLiteral("1000"),
                                               QStringLiteral("5000"),
                                               QStringLiteral("10"),
                                               QStringLiteral("1"),
                                               QStringLiteral("3"),
                                               QStringLiteral("10"),
                                               QStringLiteral("5")}));
        QVERIFY(Balanca.Problemas().isEmpty());
        QVERIFY(Balanca.MonitorarInicial());
        QVERIFY(Balanca.PesoManualPermitido());
        QCOMPARE(Balanca.EstavelTimeout(), 5000);
        QCOMPARE(Balanca.Validade(), 10000);
        QCOMPARE(Balanca.Silencio(), 3000);
        QCOMPARE(Balanca.LimiteLog().Bytes, 10 * 1024 * 1024);
        QCOMPARE(Balanca.LimiteLog().Arquivos, 5);
    }

    // A file from before the settings, opened by a tool that creates nothing: defaults, and the
    // first store brings the table.
    void FileWithoutTheTable() {
        BancoDeTeste Banco;
        Banco.Local->Conexao.ExecSQL(QStringLiteral("DROP TABLE CONFIGURACAO;"));
        TConfiguracao Config(Banco.Local->Conexao);
        QCOMPARE(TConfigBalanca::Le(Config).Porta, QStringLiteral("TCP:127.0.0.1:8080"));
        Config.Grava({{ChaveConfig::BalancaPorta, QStringLiteral("COM3")}});
        QCOMPARE(Config.Le(ChaveConfig::BalancaPorta), QStringLiteral("COM3"));
    }

    void EachKeyReadBack() {
        BancoDeTeste Banco;
        TConfiguracao Config(Banco.Local->Conexao);
        TConfigBalanca Balanca;
        Balanca.Modelo = QStringLiteral("18");
        Balanca.Porta = QStringLiteral("/dev/ttyUSB0");
        Balanca.Baud = QStringLiteral("4800");
        Balanca.Dados = QStringLiteral("7");
        Balanca.Paridade = QStringLiteral("e");
        Balanca.Parada = QStringLiteral("1.5");
        Balanca.Controle = QStringLiteral("RTS");
        Balanca.Monitorar = QStringLiteral("0");
        Balanca.EstavelLeituras = QStringLiteral("4");
        Balanca.EstavelTolerancia = QStringLiteral("20,5");
        Balanca.EstavelMs = QStringLiteral("1500");
        Balanca.EstavelTimeoutMs = QStringLiteral("8000");
        Balanca.ValidadeS = QStringLiteral("30");
        Balanca.PesoManual = QStringLiteral("0");
        Balanca.SilencioS = QStringLiteral("5");
        Balanca.LogMb = QStringLiteral("2");
        Balanca.LogArquivos = QStringLiteral("3");
        Balanca.Grava(Config);
        const TConfigBalanca Lida = TConfigBalanca::Le(Config);
        QCOMPARE(Campos(Lida),
                 QStringList({QStringLiteral("18"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("4800"),
                              QStringLiteral("7"), QStringLiteral("E"), QStringLiteral("1.5"),
                              QStringLiteral("rts"), QStringLiteral("0"), QStringLiteral("4"),
                              QStringLiteral("20,5"), QStringLiteral("1500"), QStringLiteral("8000"),
                              QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("5"),
                              QStringLiteral("2"), QStringLiteral("3")}));
        QVERIFY(!Lida.MonitorarInicial());
        const TPesoEstavel::TRegra Regra = Lida.RegraEstavel();
        QVERIFY(Regra.Leituras == 4 && Regra.Tolerancia == 20.5 && Regra.Ms == 1500);
        QVERIFY(!Lida.PesoManualPermitido());
        QVERIFY(Lida.EstavelTimeout() == 8000 && Lida.Validade() == 30000 && Lida.Silencio() == 5000);
        QVERIFY(Lida.LimiteLog().Bytes == 2 * 1024 * 1024 && Lida.LimiteLog().Arquivos == 3);
        Config.Grava({{ChaveConfig::TicketCabecalho, QStringLiteral("LINHA 1\nLINHA 2")}});
        QCOMPARE(Config.Le(ChaveConfig::TicketCabecalho), QStringLiteral("LINHA 1\nLINHA 2"));
        // Removing a key brings its default back.
        Config.Grava({{ChaveConfig::BalancaPorta, std::nullopt}});
        QCOMPARE(TConfigBalanca::Le(Config).Porta, QStringLiteral("TCP:127.0.0.1:8080"));
    }

    void RefusedValue_data() {
        QTest::addColumn<QString>("Chave");
        QTest::addColumn<QString>("Valor");
        QTest::addColumn<QString>("Motivo");
        auto Linha = [](const char* Nome, const QString& Chave, const char* Valor, const char* Motivo) {
            QTest::newRow(Nome) << Chave << QString::fromUtf8(Valor) << QString::fromUtf8(Motivo);
        };
        Linha("unknown model", ChaveConfig::BalancaModelo, "35", "não existe");
        Linha("model by name", ChaveConfig::BalancaModelo, "Toledo", "não existe");
        Linha("empty port", ChaveConfig::BalancaPorta, "", "Informe a porta");
        Linha("port of no kind", ChaveConfig::BalancaPorta, "balança", "não é válida");
        Linha("TCP without address", ChaveConfig::BalancaPorta, "TCP::8080", "porta de 1 a 65535");
        Linha("TCP port too high", ChaveConfig::BalancaPorta, "TCP:10.0.0.5:70000", "porta de 1 a 65535");
        Linha("speed not a number", ChaveConfig::BalancaBaud, "rápida", "não é um número");
        Linha("data bits", ChaveConfig::BalancaDados, "9", "use 5, 6, 7, 8");
        Linha("parity", ChaveConfig::BalancaParidade, "X", "use N, O, E, M, S");
        Linha("stop bits", ChaveConfig::BalancaParada, "3", "use 1, 1.5, 2");
        Linha("flow control", ChaveConfig::BalancaControle, "sim", "use nenhum, xon, rts, dtr");
        Linha("monitor", ChaveConfig::BalancaMonitorar, "talvez", "deve ser 1 (sim) ou 0 (não)");
        Linha("stable readings zero", ChaveConfig::BalancaEstavelLeituras, "0",
              "não serve para o número de leituras do peso estável: use um número de 1 a 100");
        Linha("stable readings fraction", ChaveConfig::BalancaEstavelLeituras, "2.5", "de 1 a 100");
        Linha("negative tolerance", ChaveConfig::BalancaEstavelTolerancia, "-1",
              "a tolerância do peso estável");
        Linha("stable time as text", ChaveConfig::BalancaEstavelMs, "um segundo", "o tempo do peso estável");
        Linha("stable wait too short", ChaveConfig::BalancaEstavelTimeoutMs, "10",
              "a espera pelo peso estável");
        Linha("validity zero", ChaveConfig::BalancaValidadeS, "0", "a validade da leitura");
        Linha("typed weight", ChaveConfig::BalancaPesoManual, "sim", "use 1 (permitido) ou 0 (recusado)");
        Linha("silence", ChaveConfig::BalancaSilencioS, "", "o silêncio da balança");
        Linha("log size", ChaveConfig::BalancaLogMb, "0", "o tamanho do log da balança");
        Linha("log files", ChaveConfig::BalancaLogArquivos, "muitos", "o número de arquivos de log");
    }
    // Refused when stored, saying why, with the old value kept; refused again at activation when
    // another program stored it, with the scale left as it was.
    void RefusedValue() {
        QFETCH(QString, Chave);
        QFETCH(QString, Valor);
        QFETCH(QString, Motivo);
        BancoDeTeste Banco;
        TConfiguracao Config(Banco.Local->Conexao);
        TConfigBalanca Balanca;
        Balanca.Porta = QStringLiteral("COM3");
        Balanca.Grava(Config);
        TConfigBalanca Nova = Balanca;
        *Enderecos(Nova)[Nomes.indexOf(Chave)] = Valor;
        try {
            Nova.Grava(Config);
            QFAIL("stored");
        } catch (const EVtmError& E) {
            QVERIFY2(E.Message().contains(Motivo), qPrintable(E.Message()));
        }
        QCOMPARE(Campos(TConfigBalanca::Le(Config)), Campos(Balanca));

        Config.Grava({{Chave, Valor}}); // as another program may
        TVtmBAL Scale;
        try {
            TConfigBalanca::Le(Config).Aplica(Scale);
            QFAIL("applied");
        } catch (const EVtmError& E) {
            QVERIFY2(E.Message().contains(Motivo), qPrintable(E.Message()));
        }
        QCOMPARE(Scale.Modelo(), balNenhum);
        QCOMPARE(Scale.Porta(), QStringLiteral("COM1"));
    }

    // The serial settings given replace the model's; once removed, the model's come back even
    // though the model stays the same.
    void SerialSettingsApplied() {
        TConfigBalanca Config;
        Config.Modelo = QStringLiteral("18");
        Config.Porta = QStringLiteral("COM3");
        Config.Baud = QStringLiteral("4800");
        Config.Paridade = QStringLiteral("E");
        Config.Parada = QStringLiteral("2");
        Config.Controle = QStringLiteral("dtr");
        TVtmBAL Balanca;
        Config.Aplica(Balanca);
        const TVtmDevice& Device = *Balanca.Device();
        QCOMPARE(Balanca.Modelo(), balMicheletti);
        QCOMPARE(Balanca.Porta(), QStringLiteral("COM3"));
        QCOMPARE(Device.Baud, 4800);
        QCOMPARE(Device.Parity, 'E');
        QVERIFY(Device.Stop == TVtmSerialStop::s2 && Device.HandShake == TVtmHandShake::hsDTR_DSR);
        TConfigBalanca Modelo;
        Modelo.Modelo = Config.Modelo;
        Modelo.Porta = Config.Porta;
        Modelo.Aplica(Balanca);
        QCOMPARE(Device.Baud, 9600);
        QCOMPARE(Device.Parity, 'N');
        QVERIFY(Device.Stop == TVtmSerialStop::s1 && Device.HandShake == TVtmHandShake::hsNenhum);
    }
};

QTEST_GUILESS_MAIN(TestConfiguracao)
#include "tst_configuracao.moc"
