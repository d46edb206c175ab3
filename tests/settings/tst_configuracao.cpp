// The station's settings in its file or on a server: defaults, reading back, refusing what cannot be
// used, the scale set up from them, and each station's own scale on a server they share.
#include "BaseComEmpresa.h"
#include "Configuracao.h"
#include "ConfiguracaoBalanca.h"
#include "VtmBAL.h"

#include <QTcpServer>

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
// The keys that must be absent from an empty table. The ticket header is shared and is not a scale
// field, so it is checked here but left out of Nomes.
const QStringList Chaves = Nomes + QStringList{ChaveConfig::TicketCabecalho};

// Returns pointers to the scale fields in exactly the order of Nomes, so Nomes.indexOf(key) picks
// the matching field. Adding a key means adding it to both lists at the same position.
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
// C is taken by value; the pointers from Enderecos point into this copy and are read before it
// goes out of scope.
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
    // Each engine, with the station's name the program gives it, and where the scale's settings go.
    void initTestCase_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<QString>("Estacao");
        QTest::addColumn<QString>("TabelaDaBalanca");
        // The file engine has one station and so no station name. The server keeps each station's
        // scale in its own table.
        QTest::newRow("arquivo") << TMotor::Arquivo << QString() << QStringLiteral("CONFIGURACAO");
        QTest::newRow("servidor") << TMotor::Servidor << QStringLiteral("BALANÇA 1")
                                  << QStringLiteral("CONFIGURACAO_ESTACAO");
    }

    void DefaultsOnAnEmptyTable() {
        QFETCH_GLOBAL(TMotor, Motor);
        QFETCH_GLOBAL(QString, Estacao);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa Banco(Motor);
        TConfiguracao Config(Banco.Db, Estacao);
        for (const QString& Chave : Chaves)
            QVERIFY2(!Config.Le(Chave), qPrintable(Chave));
        const TConfigBalanca Balanca = TConfigBalanca::Le(Config);
        // The serial settings Baud, Dados, Paridade, Parada and Controle default to empty;
        // SerialSettingsApplied shows that empty means the model's own values are used.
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
        // The defaults must pass the check themselves, so CheckedValue can change one field and
        // expect exactly one problem.
        QVERIFY(Balanca.Problemas().isEmpty());
        QVERIFY(Balanca.MonitorarInicial());
        QVERIFY(Balanca.PesoManualPermitido());
        QCOMPARE(Balanca.EstavelTimeout(), 5000);
        // Seconds become milliseconds: ValidadeS "10" gives 10000, and SilencioS "3" gives 3000.
        QCOMPARE(Balanca.Validade(), 10000);
        QCOMPARE(Balanca.Silencio(), 3000);
        // LogMb "10" becomes 10 * 1024 * 1024 bytes.
        QCOMPARE(Balanca.LimiteLog().Bytes, 10 * 1024 * 1024);
        QCOMPARE(Balanca.LimiteLog().Arquivos, 5);
    }

    // A file from before the settings, opened by a tool that creates nothing: defaults, and the
    // first store brings the table.
    void FileWithoutTheTable() {
        QFETCH_GLOBAL(TMotor, Motor);
        // Only the file engine can lack the table, so the server row is skipped.
        if (Motor == TMotor::Servidor) QSKIP("O esquema do servidor sempre tem a tabela.");
        BaseComEmpresa Banco(Motor);
        Banco.Executa(QStringLiteral("DROP TABLE CONFIGURACAO;"));
        TConfiguracao Config(Banco.Db);
        QCOMPARE(TConfigBalanca::Le(Config).Porta, QStringLiteral("TCP:127.0.0.1:8080"));
        // The store must succeed even though the read above ran with no table present.
        Config.Grava({{ChaveConfig::BalancaPorta, QStringLiteral("COM3")}});
        QCOMPARE(Config.Le(ChaveConfig::BalancaPorta), QStringLiteral("COM3"));
    }

    void EachKeyReadBack() {
        QFETCH_GLOBAL(QString, TabelaDaBalanca);
        QFETCH_GLOBAL(TMotor, Motor);
        QFETCH_GLOBAL(QString, Estacao);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa Banco(Motor);
        TConfiguracao Config(Banco.Db, Estacao);
        // Every field gets a value that differs from its default, so a key that falls back to its
        // default shows up in the comparison.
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
        // Values are stored normalised: parity "e" comes back as "E" and flow control "RTS" as
        // "rts". The tolerance keeps its comma as text.
        QCOMPARE(Campos(Lida),
                 QStringList({QStringLiteral("18"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("4800"),
                              QStringLiteral("7"), QStringLiteral("E"), QStringLiteral("1.5"),
                              QStringLiteral("rts"), QStringLiteral("0"), QStringLiteral("4"),
                              QStringLiteral("20,5"), QStringLiteral("1500"), QStringLiteral("8000"),
                              QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("5"),
                              QStringLiteral("2"), QStringLiteral("3")}));
        QVERIFY(!Lida.MonitorarInicial());
        const TPesoEstavel::TRegra Regra = Lida.RegraEstavel();
        // The comma tolerance "20,5" is read as the number 20.5.
        QVERIFY(Regra.Leituras == 4 && Regra.Tolerancia == 20.5 && Regra.Ms == 1500);
        QVERIFY(!Lida.PesoManualPermitido());
        // EstavelTimeoutMs is already in milliseconds; ValidadeS 30 and SilencioS 5 are multiplied
        // by 1000.
        QVERIFY(Lida.EstavelTimeout() == 8000 && Lida.Validade() == 30000 && Lida.Silencio() == 5000);
        QVERIFY(Lida.LimiteLog().Bytes == 2 * 1024 * 1024 && Lida.LimiteLog().Arquivos == 3);
        // The scale's port lands in the engine's scale table. Linhas quotes text values with
        // single quotes.
        QCOMPARE(
            Banco.Linhas(
                QStringLiteral("SELECT VALOR FROM %1 WHERE CHAVE = 'balanca.porta'").arg(TabelaDaBalanca)),
            QStringList{QStringLiteral("'/dev/ttyUSB0'")});
        // The ticket header, with an embedded newline, goes to CONFIGURACAO under both engines,
        // because it is a shared setting.
        Config.Grava({{ChaveConfig::TicketCabecalho, QStringLiteral("LINHA 1\nLINHA 2")}});
        QCOMPARE(Config.Le(ChaveConfig::TicketCabecalho), QStringLiteral("LINHA 1\nLINHA 2"));
        QCOMPARE(
            Banco.Linhas(QStringLiteral("SELECT VALOR FROM CONFIGURACAO WHERE CHAVE = 'ticket.cabecalho'")),
            QStringList{QStringLiteral("'LINHA 1\nLINHA 2'")});
        // Removing a key brings its default back.
        Config.Grava({{ChaveConfig::BalancaPorta, std::nullopt}});
        // Reading after the removal gives the default port, not the last stored value.
        QCOMPARE(TConfigBalanca::Le(Config).Porta, QStringLiteral("TCP:127.0.0.1:8080"));
    }

    void RefusedValue_data() {
        QTest::addColumn<QString>("Chave");
        QTest::addColumn<QString>("Valor");
        QTest::addColumn<QString>("Motivo");
        // Motivo is a fragment that the error message must contain, not the whole message.
        auto Linha = [](const char* Nome, const QString& Chave, const char* Valor, const char* Motivo) {
            QTest::newRow(Nome) << Chave << QString::fromUtf8(Valor) << QString::fromUtf8(Motivo);
        };
        Linha("unknown model", ChaveConfig::BalancaModelo, "35", "não existe");
        // Only the model's number is accepted, not its name.
        Linha("model by name", ChaveConfig::BalancaModelo, "Toledo", "não existe");
        Linha("empty port", ChaveConfig::BalancaPorta, "", "Informe a porta");
        Linha("port of no kind", ChaveConfig::BalancaPorta, "balança", "não é válida");
        // A missing address and an out-of-range port both produce the same "porta de 1 a 65535"
        // text.
        Linha("TCP without address", ChaveConfig::BalancaPorta, "TCP::8080", "porta de 1 a 65535");
        Linha("TCP port too high", ChaveConfig::BalancaPorta, "TCP:10.0.0.5:70000", "porta de 1 a 65535");
        Linha("speed not a number", ChaveConfig::BalancaBaud, "rápida", "não é um número");
        Linha("data bits", ChaveConfig::BalancaDados, "9", "use 5, 6, 7, 8");
        Linha("parity", ChaveConfig::BalancaParidade, "X", "use N, O, E, M, S");
        Linha("stop bits", ChaveConfig::BalancaParada, "3", "use 1, 1.5, 2");
        Linha("flow control", ChaveConfig::BalancaControle, "sim", "use nenhum, xon, rts, dtr");
        Linha("monitor", ChaveConfig::BalancaMonitorar, "talvez", "deve ser 1 (sim) ou 0 (não)");
        // The readings must be whole numbers from 1 to 100, so both 0 and 2.5 are refused.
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
        // Unlike the serial settings, an empty silence value is refused.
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
        QFETCH_GLOBAL(TMotor, Motor);
        QFETCH_GLOBAL(QString, Estacao);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa Banco(Motor);
        TConfiguracao Config(Banco.Db, Estacao);
        TConfigBalanca Balanca;
        // A valid baseline with a non-default port, so a refused store that replaced it would be
        // noticed.
        Balanca.Porta = QStringLiteral("COM3");
        Balanca.Grava(Config);
        TConfigBalanca Nova = Balanca;
        *Enderecos(Nova)[Nomes.indexOf(Chave)] = Valor;
        try {
            // The only difference from the stored baseline is the one bad field, so the refusal
            // must come from that value.
            Nova.Grava(Config);
            QFAIL("stored");
        } catch (const EVtmError& E) {
            QVERIFY2(E.Message().contains(Motivo), qPrintable(E.Message()));
        }
        // The refused store changed nothing, not even the fields that were valid.
        QCOMPARE(Campos(TConfigBalanca::Le(Config)), Campos(Balanca));

        // Config.Grava stores the raw pair without the scale's check, as another program might
        // write it.
        Config.Grava({{Chave, Valor}}); // as another program may
        TVtmBAL Scale;
        try {
            // Aplica repeats the check, so a bad value written behind the check still fails at
            // activation.
            TConfigBalanca::Le(Config).Aplica(Scale);
            QFAIL("applied");
        } catch (const EVtmError& E) {
            QVERIFY2(E.Message().contains(Motivo), qPrintable(E.Message()));
        }
        // The scale keeps the model and port of a fresh TVtmBAL, balNenhum and COM1: nothing was
        // applied in part.
        QCOMPARE(Scale.Modelo(), balNenhum);
        QCOMPARE(Scale.Porta(), QStringLiteral("COM1"));
    }

    // Stations sharing a server: each keeps its own scale, a new one starting from the defaults,
    // and all share the other settings.
    // Each key stored anew, changed or taken back to its default leaves its row in the trail with the
    // old and new value; one stored as it was leaves none; a secret shows only that it changed.
    void TrailOfChanges() {
        QFETCH_GLOBAL(TMotor, Motor);
        QFETCH_GLOBAL(QString, Estacao);
        QFETCH_GLOBAL(QString, TabelaDaBalanca);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa Banco(Motor);
        TConfiguracao Config(Banco.Db, Estacao);
        // First store: the port and the header both go from nothing (NULL) to a value, giving two
        // rows.
        Config.Grava({{ChaveConfig::BalancaPorta, QStringLiteral("COM3")},
                      {ChaveConfig::TicketCabecalho, QStringLiteral("CEREAIS")}});
        // The port changes from COM3 to COM4 and gets a row. The header is stored unchanged and
        // gets none.
        Config.Grava({{ChaveConfig::BalancaPorta, QStringLiteral("COM4")},
                      {ChaveConfig::TicketCabecalho, QStringLiteral("CEREAIS")}});
        // Removing the key records the old value COM4 and NULL after it.
        Config.Grava({{ChaveConfig::BalancaPorta, std::nullopt}});
        // The secret's new value is recorded only as "(oculto)".
        Config.Grava({{QStringLiteral("email.senha"), QStringLiteral("segredo123")}});
        // TABELA names the table that holds the port for this engine. ANTES and DEPOIS are JSON
        // objects keyed by the setting's name.
        const QString Porta =
            QStringLiteral("'CONFIGURACAO_ALTERADA'|'%1'|'balanca.porta'|").arg(TabelaDaBalanca);
        QCOMPARE(Banco.Linhas(QStringLiteral(
                     "SELECT ACAO, TABELA, CHAVE, ANTES, DEPOIS FROM AUDITORIA ORDER BY IDC_AUDITORIA")),
                 (QStringList{
                     Porta + QStringLiteral("NULL|'{\"balanca.porta\":\"COM3\"}'"),
                     QStringLiteral("'CONFIGURACAO_ALTERADA'|'CONFIGURACAO'|'ticket.cabecalho'|NULL|"
                                    "'{\"ticket.cabecalho\":\"CEREAIS\"}'"),
                     Porta + QStringLiteral("'{\"balanca.porta\":\"COM3\"}'|'{\"balanca.porta\":\"COM4\"}'"),
                     Porta + QStringLiteral("'{\"balanca.porta\":\"COM4\"}'|NULL"),
                     QStringLiteral("'CONFIGURACAO_ALTERADA'|'CONFIGURACAO'|'email.senha'|NULL|"
                                    "'{\"email.senha\":\"(oculto)\"}'")}));
    }

    void StationsKeepTheirOwnScale() {
        QFETCH_GLOBAL(TMotor, Motor);
        if (Motor == TMotor::Arquivo) QSKIP("O arquivo é de uma estação só.");
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa Banco(Motor);
        // A second connection to the same server plays the second station.
        DbConnection Outra;
        Outra.SetTarget(Banco.Db.Target());
        Outra.Open();
        TConfiguracao Um(Banco.Db, QStringLiteral("BALANÇA 1")), Dois(Outra, QStringLiteral("BALANÇA 2"));
        TConfigBalanca Primeira;
        Primeira.Modelo = QStringLiteral("18");
        Primeira.Porta = QStringLiteral("COM3");
        Primeira.Baud = QStringLiteral("4800");
        // Model, port and speed are stored for station 1's scale only.
        Primeira.Grava(Um);
        // These two keys are shared, so station 2 sees them too.
        Um.Grava({{ChaveConfig::TicketCabecalho, QStringLiteral("CEREAIS")},
                  {ChaveConfig::PesagemObrigatorios, QStringLiteral("motorista")}});

        // Station 2 has stored nothing for its scale, so it reads the defaults, not station 1's
        // values.
        QCOMPARE(Campos(TConfigBalanca::Le(Dois)), Campos(TConfigBalanca()));
        QCOMPARE(Dois.Le(ChaveConfig::TicketCabecalho), QStringLiteral("CEREAIS"));
        TConfigBalanca Segunda;
        Segunda.Porta = QStringLiteral("TCP:10.0.0.9:4001");
        Segunda.Grava(Dois);
        // A shared key written by station 2 replaces station 1's value, as the read through Um
        // shows.
        Dois.Grava({{ChaveConfig::PesagemObrigatorios, QStringLiteral("produto")}});
        QCOMPARE(Campos(TConfigBalanca::Le(Um)), Campos(Primeira));
        QCOMPARE(Campos(TConfigBalanca::Le(Dois)), Campos(Segunda));
        QCOMPARE(Um.Le(ChaveConfig::PesagemObrigatorios), QStringLiteral("produto"));

        // A key removed at one station goes back to its default there only.
        Um.Grava({{ChaveConfig::BalancaPorta, std::nullopt}});
        QCOMPARE(TConfigBalanca::Le(Um).Porta, TConfigBalanca().Porta);
        QCOMPARE(TConfigBalanca::Le(Dois).Porta, QStringLiteral("TCP:10.0.0.9:4001"));
        // The shared table holds only the shared keys; no scale key is written there for either
        // station.
        QCOMPARE(
            Banco.Linhas(QStringLiteral("SELECT CHAVE FROM CONFIGURACAO ORDER BY CHAVE")),
            (QStringList{QStringLiteral("'pesagem.obrigatorios'"), QStringLiteral("'ticket.cabecalho'")}));
        // After station 1's removal, only station 2's port row remains.
        QCOMPARE(Banco.Linhas(QStringLiteral(
                     "SELECT ESTACAO, VALOR FROM CONFIGURACAO_ESTACAO WHERE CHAVE = 'balanca.porta'")),
                 QStringList{QStringLiteral("'BALANÇA 2'|'TCP:10.0.0.9:4001'")});
        // Removing one key leaves station 1's other keys, such as its model, in place.
        QCOMPARE(Banco.Linhas(QStringLiteral("SELECT VALOR FROM CONFIGURACAO_ESTACAO WHERE ESTACAO = "
                                             "'BALANÇA 1' AND CHAVE = 'balanca.modelo'")),
                 QStringList{QStringLiteral("'18'")});
    }

    // What the check takes and refuses, one value at a time; Motivo empty: taken.
    void CheckedValue_data() {
        QTest::addColumn<QString>("Chave");
        QTest::addColumn<QString>("Valor");
        QTest::addColumn<QString>("Motivo");
        auto Linha = [](const char* Nome, const QString& Chave, const char* Valor, const char* Motivo) {
            QTest::newRow(Nome) << Chave << QString::fromUtf8(Valor) << QString::fromUtf8(Motivo);
        };
        // Read as numbers, but none: nan passes every comparison, and no weight would be stable.
        for (const char* Valor : {"nan", "NaN", "inf", "-inf", "1e999"})
            Linha(qPrintable(QStringLiteral("tolerance %1").arg(QLatin1String(Valor))),
                  ChaveConfig::BalancaEstavelTolerancia, Valor, "a tolerância do peso estável");
        // The time and the log size also refuse nan and inf.
        Linha("stable time nan", ChaveConfig::BalancaEstavelMs, "nan", "o tempo do peso estável");
        Linha("log size inf", ChaveConfig::BalancaLogMb, "inf", "o tamanho do log da balança");
        // A comma decimal is accepted.
        Linha("tolerance with a comma", ChaveConfig::BalancaEstavelTolerancia, "0,5", "");
        // 100000 is still accepted, so the top of the tolerance range is inclusive.
        Linha("tolerance at its top", ChaveConfig::BalancaEstavelTolerancia, "100000", "");
        // Once dialled as port 1900: refused, not read another way.
        const char* const PortaTCP = "só com algarismos, sem sinal nem zeros à esquerda";
        // Leading zeros, a sign, 0, 65536 and an embedded blank are all refused with the same
        // message.
        Linha("TCP port with a leading zero", ChaveConfig::BalancaPorta, "TCP:127.0.0.1:019001", PortaTCP);
        Linha("TCP port with a sign", ChaveConfig::BalancaPorta, "TCP:127.0.0.1:+19001", PortaTCP);
        Linha("TCP port zero", ChaveConfig::BalancaPorta, "TCP:127.0.0.1:0", PortaTCP);
        Linha("TCP port 65536", ChaveConfig::BalancaPorta, "TCP:127.0.0.1:65536", PortaTCP);
        Linha("TCP port with a blank", ChaveConfig::BalancaPorta, "TCP:127.0.0.1: 8080", PortaTCP);
        // 1 and 65535, the ends of the range, are accepted.
        Linha("TCP port 8080", ChaveConfig::BalancaPorta, "TCP:127.0.0.1:8080", "");
        Linha("TCP port 1", ChaveConfig::BalancaPorta, "TCP:127.0.0.1:1", "");
        Linha("TCP port 65535", ChaveConfig::BalancaPorta, "TCP:127.0.0.1:65535", "");
        // COM names are accepted in any case, and also in the \\.\COM12 device form, which the C++
        // literal spells with doubled backslashes.
        Linha("COM3", ChaveConfig::BalancaPorta, "COM3", "");
        Linha("com12", ChaveConfig::BalancaPorta, "com12", "");
        Linha("COM12 by its device name", ChaveConfig::BalancaPorta, "\\\\.\\COM12", "");
        // A COM name needs a number, and 0 is not accepted.
        Linha("COM without a number", ChaveConfig::BalancaPorta, "COMX", "não é um dispositivo serial");
        Linha("COM zero", ChaveConfig::BalancaPorta, "COM0", "não é um dispositivo serial");
#ifndef Q_OS_WIN
        // Device paths are checked only outside Windows.
        Linha("USB adapter", ChaveConfig::BalancaPorta, "/dev/ttyUSB0", "");
        Linha("adapter by id", ChaveConfig::BalancaPorta, "/dev/serial/by-id/x", "");
        Linha("pseudo-terminal", ChaveConfig::BalancaPorta, "/dev/pts/3", "");
        // Paths outside the device directories are refused, including one that climbs out of
        // /dev/serial with "..".
        Linha("a file", ChaveConfig::BalancaPorta, "/etc/passwd", "não é um dispositivo serial");
        Linha("a temporary file", ChaveConfig::BalancaPorta, "/tmp/x", "não é um dispositivo serial");
        Linha("a path out of /dev/serial", ChaveConfig::BalancaPorta, "/dev/serial/../../etc/passwd",
              "não é um dispositivo serial");
#endif
    }
    void CheckedValue() {
        QFETCH(QString, Chave);
        QFETCH(QString, Valor);
        QFETCH(QString, Motivo);
        // Starts from the defaults, which pass the check, so any problem comes from the one field
        // set below.
        TConfigBalanca Config;
        *Enderecos(Config)[Nomes.indexOf(Chave)] = Valor;
        const QStringList Problemas = Config.Problemas();
        if (Motivo.isEmpty()) {
            QCOMPARE(Problemas, QStringList());
        } else {
            QCOMPARE(Problemas.size(), 1);
            // The problem message quotes the refused value in double quotes and contains the
            // reason fragment.
            QVERIFY2(Problemas[0].contains(QLatin1Char('"') + Valor + QLatin1Char('"')) &&
                         Problemas[0].contains(Motivo),
                     qPrintable(Problemas[0]));
        }
    }

    // The check and the connection read the port by one rule: what the check accepts is the port
    // dialled, and what it refuses is dialled nowhere.
    void PortDialledIsPortAccepted_data() {
        QTest::addColumn<QString>("Forma"); // %1 the indicator's port
        QTest::addColumn<bool>("Aceita");
        QTest::newRow("as written") << QStringLiteral("%1") << true;
        // For example, with a listener on 54321, "054321" would reach the same port if read as a
        // number. It must be refused, and no connection may be made.
        QTest::newRow("leading zero") << QStringLiteral("0%1") << false;
        QTest::newRow("sign") << QStringLiteral("+%1") << false;
        QTest::newRow("letter after") << QStringLiteral("%1x") << false;
        QTest::newRow("blank before") << QStringLiteral(" %1") << false;
    }
    void PortDialledIsPortAccepted() {
        QFETCH(QString, Forma);
        QFETCH(bool, Aceita);
        QTcpServer Indicador;
        // Listens on a port the system chooses, so each row builds its text from the real port
        // number.
        QVERIFY(Indicador.listen(QHostAddress::LocalHost));
        TConfigBalanca Config;
        Config.Porta = QStringLiteral("TCP:127.0.0.1:") + Forma.arg(Indicador.serverPort());
        // The check's verdict must match Aceita before any connection is tried.
        QCOMPARE(Config.Problemas().isEmpty(), Aceita);
        TVtmDevice Device;
        Device.SetTimeOutMilissegundos(2000);
        Device.SetPorta(Config.Porta);
        // ErrorOf gives the error message raised by Ativar, or an empty text when there is none.
        const QString Erro = ErrorOf([&] { Device.Ativar(); });
        QVERIFY2(Erro.isEmpty() == Aceita, qPrintable(Erro));
        if (!Aceita) QVERIFY2(Erro.contains(QStringLiteral("porta TCP inválida")), qPrintable(Erro));
        // An accepted port must connect within 5 s. For a refused one no connection should arrive,
        // so a 100 ms wait is enough.
        QCOMPARE(Indicador.waitForNewConnection(Aceita ? 5000 : 100), Aceita);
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
        // Model 18 gives balMicheletti. The given speed, parity, stop bits and flow control
        // replace the model's own values.
        Config.Aplica(Balanca);
        // The reference is read again after the second Aplica, so the test relies on Balanca
        // keeping the same device object.
        const TVtmDevice& Device = *Balanca.Device();
        QCOMPARE(Balanca.Modelo(), balMicheletti);
        QCOMPARE(Balanca.Porta(), QStringLiteral("COM3"));
        QCOMPARE(Device.Baud, 4800);
        QCOMPARE(Device.Parity, 'E');
        QVERIFY(Device.Stop == TVtmSerialStop::s2 && Device.HandShake == TVtmHandShake::hsDTR_DSR);
        TConfigBalanca Modelo;
        Modelo.Modelo = Config.Modelo;
        Modelo.Porta = Config.Porta;
        // Same model and port, but with the serial fields left empty.
        Modelo.Aplica(Balanca);
        // The model's own serial values come back: 9600 baud, parity N, one stop bit and no flow
        // control.
        QCOMPARE(Device.Baud, 9600);
        QCOMPARE(Device.Parity, 'N');
        QVERIFY(Device.Stop == TVtmSerialStop::s1 && Device.HandShake == TVtmHandShake::hsNenhum);
    }
};

QTEST_GUILESS_MAIN(TestConfiguracao)
#include "tst_configuracao.moc"
