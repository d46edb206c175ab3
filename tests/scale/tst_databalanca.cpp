// The scale reading service: what each reading writes into the reading record.
#include "BancoDeTeste.h"
#include "Configuracao.h"
#include "LoopbackPeer.h"
#include "ToledoSimulator.h"
#include "UnitDataBalanca.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QSignalSpy>

namespace {
// A database, the weighing module with a new reading, and the scale module on a simulator.
struct Servico : BancoDeTeste {
    // Built in the constructor body, after the simulator's layout is set. Balanca is built from
    // Local->Conexao in its initializer, which works because the BancoDeTeste base is built before
    // any member.
    std::unique_ptr<TDataPesagem> Pesagem;
    TDataBalanca Balanca{Local->Conexao};
    ToledoSimulatorThread Simulador;
    Servico() {
        Simulador->SetLayout(Toledo::Layout::P03); // the frame whose rendering RESPOSTA is checked against
        Pesagem = std::make_unique<TDataPesagem>(*Local);
        // Key 0 starts a new reading, which leaves CdsLeitura in insert mode. ReadingOnRequest
        // checks that mode to show that nothing was posted.
        Pesagem->PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
        // The first weight counts as stable, and a state is asked for a second at most.
        TConfiguracao(Local->Conexao)
            .Grava({{ChaveConfig::BalancaPorta, QStringLiteral("TCP:127.0.0.1:%1").arg(Simulador.Port())},
                    {ChaveConfig::BalancaEstavelLeituras, QStringLiteral("1")},
                    {ChaveConfig::BalancaEstavelMs, QStringLiteral("0")},
                    {ChaveConfig::BalancaEstavelTimeoutMs, QStringLiteral("1000")}});
        // Runs after the settings are written, so the component is configured from them.
        // Configuration shows that later changes take effect only at the next call.
        Balanca.ConfiguraBalanca();
    }
    // Returns a reference to the field of the current reading, so each check sees what the last
    // reading wrote into it.
    DbField& Campo(const char* Name) { return Pesagem->CdsLeitura.FieldByName(QLatin1String(Name)); }
};

// "=" on the scale's thread, waited for.
void Le(TDataBalanca& Balanca) {
    // LePeso returns at once while the scale's thread does the reading. qWaitFor processes events
    // as it polls Lendo, for at most 15 s.
    Balanca.LePeso();
    QVERIFY(QTest::qWaitFor([&] { return !Balanca.Lendo(); }, 15000));
}
} // namespace

class TestDataBalanca : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void Configuration() {
        Servico S;
        // Servico writes no model setting, so "2" is what ConfiguraBalanca takes when none is
        // stored.
        QCOMPARE(S.Balanca.Configuracao().Modelo, QStringLiteral("2"));
        QCOMPARE(S.Balanca.ArqLog(), S.Folder.Path() + QStringLiteral("/Log/Balanca.txt"));
        // With no log settings the limit is 10 MiB. After storing 2 and 7 and configuring again,
        // it becomes 2 × 1024 × 1024 = 2097152 bytes across 7 files.
        QCOMPARE(S.Balanca.Configuracao().LimiteLog().Bytes, 10 * 1024 * 1024);
        TConfiguracao(S.Local->Conexao)
            .Grava({{ChaveConfig::BalancaLogMb, QStringLiteral("2")},
                    {ChaveConfig::BalancaLogArquivos, QStringLiteral("7")}});
        S.Balanca.ConfiguraBalanca();
        QCOMPARE(S.Balanca.Configuracao().LimiteLog().Bytes, 2 * 1024 * 1024);
        QCOMPARE(S.Balanca.Configuracao().LimiteLog().Arquivos, 7);
        // A second database with nothing stored shows the defaults: this port, and monitoring on
        // from the start.
        BancoDeTeste Vazio;
        TDataBalanca Novo{Vazio.Local->Conexao};
        Novo.ConfiguraBalanca();
        QCOMPARE(Novo.Configuracao().Porta, QStringLiteral("TCP:127.0.0.1:8080"));
        QVERIFY(Novo.MonitorarInicial());
    }

    // Another model on another port, both taken from the file, read as that model reads.
    void StoredModelAndPort() {
        BancoDeTeste Banco;
        TDataPesagem Pesagem(*Banco.Local);
        Pesagem.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
        LoopbackPeer Peer;
        // A shorter frame than P03, which the stored model "1" must read as 12.345.
        Peer.SetAnswer("\x02 012345\x03");
        TConfiguracao(Banco.Local->Conexao)
            .Grava({{ChaveConfig::BalancaModelo, QStringLiteral("1")},
                    {ChaveConfig::BalancaPorta, Peer.PortaTCP()},
                    {ChaveConfig::BalancaMonitorar, QStringLiteral("0")},
                    {ChaveConfig::BalancaEstavelLeituras, QStringLiteral("1")},
                    {ChaveConfig::BalancaEstavelMs, QStringLiteral("0")}});
        TDataBalanca Balanca{Banco.Local->Conexao};
        // MonitorarInicial already reflects the stored "0" before ConfiguraBalanca runs.
        QVERIFY(!Balanca.MonitorarInicial());
        Balanca.ConfiguraBalanca();
        Le(Balanca);
        QCOMPARE(Pesagem.CdsLeitura.FieldByName(QStringLiteral("PESO")).AsFloat(), 12.345);
        QCOMPARE(Peer.Received(1), QByteArray("\x05"));
    }

    // "=" reads the scale the station stores, with "+" pressed or not: after the settings change, the
    // next "=" reads the new one, the active scale activated again on it.
    void ReadsTheStoredScale_data() {
        QTest::addColumn<bool>("Ativada");
        QTest::newRow("without +") << false;
        QTest::newRow("after +") << true;
    }
    void ReadsTheStoredScale() {
        QFETCH(bool, Ativada);
        BancoDeTeste Banco;
        TDataPesagem Pesagem(*Banco.Local);
        Pesagem.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
        LoopbackPeer Primeira, Segunda;
        Primeira.SetAnswer("\x02 011111\x03");
        Segunda.SetAnswer("\x02 022222\x03");
        // Rewrites model and port without calling ConfiguraBalanca. The second Le must pick up the
        // new port by itself.
        auto UsaPorta = [&](const LoopbackPeer& Peer) {
            TConfiguracao(Banco.Local->Conexao)
                .Grava({{ChaveConfig::BalancaModelo, QStringLiteral("1")},
                        {ChaveConfig::BalancaPorta, Peer.PortaTCP()},
                        {ChaveConfig::BalancaEstavelLeituras, QStringLiteral("1")},
                        {ChaveConfig::BalancaEstavelMs, QStringLiteral("0")}});
        };
        DbField& Peso = Pesagem.CdsLeitura.FieldByName(QStringLiteral("PESO"));
        UsaPorta(Primeira);
        TDataBalanca Balanca{Banco.Local->Conexao};
        if (Ativada) {
            Balanca.Ativar(false);
            QTRY_COMPARE(Balanca.Ligacao(), QStringLiteral("Balança ligada"));
        }
        Le(Balanca);
        QCOMPARE(Peso.AsFloat(), 11.111);
        UsaPorta(Segunda);
        Le(Balanca);
        QCOMPARE(Peso.AsFloat(), 22.222);
        QCOMPARE(Segunda.Received(1), QByteArray("\x05"));
        // The link state after reading from the new port is the same as it was before: an
        // activated scale is active again on the new port, and one never activated stays off.
        QCOMPARE(Balanca.Ligacao(),
                 Ativada ? QStringLiteral("Balança ligada") : QStringLiteral("Balança desligada"));
        QVERIFY(Banco.Record.Messages.isEmpty());
    }

    // A stored value the program cannot use stops "=" as it stops "+", saying what to correct.
    void UnusableStoredValueAtRead() {
        Servico S;
        // The port text "TCP:" names no host or port, and the check happens when "=" is pressed.
        TConfiguracao(S.Local->Conexao).Grava({{ChaveConfig::BalancaPorta, QStringLiteral("TCP:")}});
        const QString Erro = ErrorOf([&] { S.Balanca.LePeso(); });
        QVERIFY2(
            Erro.startsWith(QStringLiteral("A balança não pode ser ativada com a configuração gravada:")),
            qPrintable(Erro));
        QVERIFY(Erro.contains(QStringLiteral("Corrija-a em Configuração")));
        // The error comes from LePeso itself, and no read is left running.
        QVERIFY(!S.Balanca.Lendo());
    }

    // A weight read before the link dropped is refused as such, not as an old reading.
    void LinkDroppedAfterTheReading() {
        BancoDeTeste Banco;
        TDataPesagem Pesagem(*Banco.Local);
        Pesagem.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
        LoopbackPeer Peer;
        TConfiguracao(Banco.Local->Conexao)
            .Grava({{ChaveConfig::BalancaModelo, QStringLiteral("1")},
                    {ChaveConfig::BalancaPorta, Peer.PortaTCP()},
                    {ChaveConfig::BalancaEstavelLeituras, QStringLiteral("1")},
                    {ChaveConfig::BalancaEstavelMs, QStringLiteral("0")}});
        TDataBalanca Balanca{Banco.Local->Conexao};
        // The link must be up and the unasked frame stable before the first check. At that point
        // ConfereGravacao returns no message, and the empty string from value_or stands for that.
        Balanca.Ativar(true);
        QTRY_COMPARE(Balanca.Ligacao(), QStringLiteral("Balança ligada"));
        Peer.Send("\x02 012345\x03");
        QTRY_VERIFY(Balanca.Estavel());
        QCOMPARE(Balanca.ConfereGravacao(Pesagem.CdsLeitura).value_or(QString()), QString());
        // Closing the peer's side drops the link after the reading is taken. The same reading is
        // then refused with the dropped-link message, not treated as an old one.
        Peer.CloseClient();
        QTRY_VERIFY(Balanca.Ligacao().startsWith(QStringLiteral("Sem resposta há ")));
        QCOMPARE(Balanca.ConfereGravacao(Pesagem.CdsLeitura).value_or(QString()),
                 QStringLiteral("A ligação com a balança caiu depois desta leitura: leia o peso novamente."));
        Balanca.Desativar();
    }

    // A value the program cannot use stops the activation, saying what to correct, and leaves the
    // scale as it was.
    void UnusableStoredValue() {
        Servico S;
        TConfiguracao(S.Local->Conexao).Grava({{ChaveConfig::BalancaModelo, QStringLiteral("99")}});
        try {
            S.Balanca.ConfiguraBalanca();
            QFAIL("configured with model 99");
        } catch (const EVtmError& E) {
            QVERIFY2(E.Message().contains(QStringLiteral("\"99\" não existe")), qPrintable(E.Message()));
            QVERIFY(E.Message().contains(QStringLiteral("Corrija-a em Configuração")));
        }
        // A failed configuration keeps the earlier one, so the model stays "2".
        QCOMPARE(S.Balanca.Configuracao().Modelo, QStringLiteral("2"));
    }

    void ReadingOnRequest() {
        Servico S;
        S.Simulador->SetWeight(12.345);
        Le(S.Balanca);
        // A reading on request fills both PESO and ULTIMO, sets CONECTADO to 1 and leaves
        // MONITORADO at 0.
        QCOMPARE(S.Campo("PESO").AsFloat(), 12.345);
        QCOMPARE(S.Campo("ULTIMO").AsFloat(), 12.345);
        QCOMPARE(S.Campo("MENSAGEM").AsString(), QStringLiteral("Leitura OK !"));
        QCOMPARE(S.Campo("CONECTADO").AsInteger(), 1);
        QCOMPARE(S.Campo("MONITORADO").AsInteger(), 0);
        // RESPOSTA follows Converte. Byte 2 becomes "#2 ", each space and digit is written
        // followed by a space, and the closing CR becomes "#13 ". Three spaces after "#2 "
        // therefore make seven spaces before the first digit.
        QCOMPARE(S.Campo("RESPOSTA").AsString(), QStringLiteral("#2       0 1 2 3 4 5 0 0 0 0 0 0 #13 "));
        QCOMPARE(S.Pesagem->CdsLeitura.State(), DataSetState::Insert); // nothing posted
    }

    void Messages_data() {
        QTest::addColumn<int>("State");
        QTest::addColumn<bool>("NoAnswer");
        QTest::addColumn<double>("Peso");
        QTest::addColumn<QString>("Mensagem");
        // Each row combines a simulator state, or silence, with the PESO value expected for it: 0,
        // -1, -2, -10 or -9, each with its own message.
        QTest::newRow("zero") << int(Toledo::State::Stable) << false << 0.0
                              << QStringLiteral("TimeOut!\r\nColoque o produto sobre a Balança!");
        QTest::newRow("unstable") << int(Toledo::State::Unstable) << false << -1.0
                                  << QStringLiteral("Peso Instavel! \r\nTente Nova Leitura");
        QTest::newRow("negative") << int(Toledo::State::Negative) << false << -2.0
                                  << QStringLiteral("Peso Negativo!");
        QTest::newRow("overload") << int(Toledo::State::Overload) << false << -10.0
                                  << QStringLiteral("Sobrepeso!");
        QTest::newRow("time-out says so")
            << int(Toledo::State::Stable) << true << -9.0
            << QStringLiteral("Sem resposta da balança!\r\nConfira a ligação e tente nova leitura.");
    }
    void Messages() {
        QFETCH(int, State);
        QFETCH(bool, NoAnswer);
        QFETCH(double, Peso);
        QFETCH(QString, Mensagem);
        Servico S;
        S.Simulador->SetWeight(1);
        // A good reading comes first, so every faulty case is read after a success rather than on
        // a fresh reading.
        Le(S.Balanca); // a first good reading
        // Weight 0 makes the state alone decide the result. A stable 0 is the "zero" row.
        S.Simulador->SetWeight(0);
        S.Simulador->SetState(Toledo::State(State));
        S.Simulador->SetNoAnswer(NoAnswer);
        Le(S.Balanca);
        QCOMPARE(S.Campo("PESO").AsFloat(), Peso);
        QCOMPARE(S.Campo("MENSAGEM").AsString(), Mensagem);
    }

    void TruncationRule_data() {
        QTest::addColumn<double>("Peso");
        QTest::addColumn<QString>("Mensagem");
        // Values are cut toward zero before matching. -0.5 counts as 0 and -1.5 as -1, while -5.3
        // counts as -5, which matches no state and so gives the negative-weight message.
        QTest::newRow("-0.5 counts as 0")
            << -0.5 << QStringLiteral("TimeOut!\r\nColoque o produto sobre a Balança!");
        QTest::newRow("-1.5 counts as -1") << -1.5 << QStringLiteral("Peso Instavel! \r\nTente Nova Leitura");
        QTest::newRow("-2.7 counts as -2") << -2.7 << QStringLiteral("Peso Negativo!");
        QTest::newRow("-10.4 counts as -10") << -10.4 << QStringLiteral("Sobrepeso!");
        QTest::newRow("-5.3 is a negative weight") << -5.3 << QStringLiteral("Peso Negativo!");
        QTest::newRow("-9 is no answer")
            << -9.0 << QStringLiteral("Sem resposta da balança!\r\nConfira a ligação e tente nova leitura.");
    }
    void TruncationRule() {
        QFETCH(double, Peso);
        QFETCH(QString, Mensagem);
        // MensagemDoPeso is static, so the rule is tested without any scale. The same value is
        // passed for both arguments.
        QCOMPARE(TDataBalanca::MensagemDoPeso(Peso, Peso), Mensagem);
    }

    // While monitoring, a connection the indicator closes is made again by itself, the link's state
    // saying so in order, and its readings come in again with no key pressed.
    void ReconnectsAfterTheIndicatorCloses() {
        BancoDeTeste Banco;
        TDataPesagem Pesagem(*Banco.Local);
        Pesagem.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
        LoopbackPeer Peer;
        TConfiguracao(Banco.Local->Conexao)
            .Grava({{ChaveConfig::BalancaModelo, QStringLiteral("1")},
                    {ChaveConfig::BalancaPorta, Peer.PortaTCP()}});
        TDataBalanca Balanca{Banco.Local->Conexao};
        QStringList Estados;
        // Only a change in Ligacao is recorded, so repeated Mudou signals with the same state add
        // nothing.
        connect(&Balanca, &TDataBalanca::Mudou, this, [&] {
            if (Estados.isEmpty() || Estados.last() != Balanca.Ligacao()) Estados << Balanca.Ligacao();
        });
        Balanca.Ativar(true);
        // Index 0 holds "Conectando…", so the value at index 1 being "Balança ligada" means the
        // first connection completed.
        QTRY_COMPARE(Estados.value(1), QStringLiteral("Balança ligada"));
        Peer.Send("\x02 012345\x03");
        QTRY_COMPARE(Pesagem.CdsLeitura.FieldByName(QStringLiteral("PESO")).AsFloat(), 12.345);
        QCOMPARE(Pesagem.CdsLeitura.FieldByName(QStringLiteral("MONITORADO")).AsInteger(), 1);
        Peer.CloseClient();
        // Five states: the first connection, the drop reported after 0 s, and a reconnection. The
        // test waits up to 10 s for all of them.
        QTRY_COMPARE_WITH_TIMEOUT(Estados.size(), 5, 10000);
        QCOMPARE(Estados, (QStringList{QStringLiteral("Conectando…"), QStringLiteral("Balança ligada"),
                                       QStringLiteral("Sem resposta há 0 s"), QStringLiteral("Conectando…"),
                                       QStringLiteral("Balança ligada")}));
        Peer.Send("\x02 054321\x03");
        QTRY_COMPARE(Pesagem.CdsLeitura.FieldByName(QStringLiteral("PESO")).AsFloat(), 54.321);
        QVERIFY(Banco.Record.Messages.isEmpty()); // the operator asked for none of these attempts
    }

    // An indicator gone for good is tried again 1, 2, 4 … s apart, the waits growing while it does not
    // answer.
    void ReconnectionWaitsGrow() {
        BancoDeTeste Banco;
        // Held by pointer so the test can destroy the peer part-way through.
        auto Peer = std::make_unique<LoopbackPeer>();
        TConfiguracao(Banco.Local->Conexao)
            .Grava({{ChaveConfig::BalancaModelo, QStringLiteral("1")},
                    {ChaveConfig::BalancaPorta, Peer->PortaTCP()}});
        TDataBalanca Balanca{Banco.Local->Conexao};
        QElapsedTimer Relogio;
        QList<qint64> Tentativas;
        connect(&Balanca, &TDataBalanca::Mudou, this, [&] {
            if (Balanca.Ligacao() == QStringLiteral("Conectando…")) Tentativas << Relogio.elapsed();
        });
        Balanca.Ativar(true);
        QTRY_COMPARE(Balanca.Ligacao(), QStringLiteral("Balança ligada"));
        // The clock starts and the list is cleared after the first link. Only reconnection
        // attempts are timed, counted from just before the peer goes away.
        Relogio.start();
        Tentativas.clear();
        Peer.reset(); // the connection closes and nobody listens any more
        QTRY_COMPARE_WITH_TIMEOUT(Tentativas.size(), 3, 15000);
        QVERIFY(Balanca.Ligacao().startsWith(QStringLiteral("Sem resposta há ")) ||
                Balanca.Ligacao() == QStringLiteral("Conectando…"));
        // Timers fire late on a busy machine, never early; but each attempt is seen here when its
        // notice crosses from the scale's thread, so one seen late makes the next wait look shorter.
        const qint64 Esperas[] = {Tentativas[0], Tentativas[1] - Tentativas[0],
                                  Tentativas[2] - Tentativas[1]};
        // Each measured wait must fall between 500 ms below and 1500 ms above its expected value.
        // For example, attempts seen at 1050, 3100 and 7200 ms give waits of 1050, 2050 and 4100
        // ms, which all pass.
        const qint64 Previstas[] = {1000, 2000, 4000};
        for (int Indice = 0; Indice < 3; ++Indice)
            QVERIFY2(Esperas[Indice] >= Previstas[Indice] - 500 && Esperas[Indice] < Previstas[Indice] + 1500,
                     qPrintable(QStringLiteral("%1: %2 ms").arg(Indice).arg(Esperas[Indice])));
        Balanca.Desativar();
        // Desativar ends the retries, and the state settles to off.
        QTRY_COMPARE(Balanca.Ligacao(), QStringLiteral("Balança desligada"));
    }

    // Asking an indicator that never answers holds the scale's thread, never this one.
    void SilentIndicatorLeavesTheWindowFree() {
        BancoDeTeste Banco;
        LoopbackPeer Peer; // reads the requests and answers none
        TConfiguracao(Banco.Local->Conexao)
            .Grava({{ChaveConfig::BalancaPorta, Peer.PortaTCP()},
                    {ChaveConfig::BalancaEstavelTimeoutMs, QStringLiteral("1000")}});
        TDataBalanca Balanca{Banco.Local->Conexao};
        // Keeps the default model and a 1000 ms stable time-out against a peer that never answers.
        Balanca.ConfiguraBalanca();
        QElapsedTimer Pedido, Volta;
        qint64 MaiorVolta = 0;
        Pedido.start();
        Balanca.LePeso();
        Volta.start();
        // Events are processed 10 ms at a time, and the longest gap between passes is kept. If the
        // wait ran on this thread, a single pass would last the whole wait and break the 200 ms
        // bound.
        while (Balanca.Lendo() && Pedido.elapsed() < 15000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            MaiorVolta = qMax(MaiorVolta, Volta.restart());
        }
        QVERIFY(!Balanca.Lendo());
        QVERIFY2(Pedido.elapsed() >= 2000, "the request waited for an answer"); // the driver's wait
        QVERIFY2(MaiorVolta < 200, qPrintable(QString::number(MaiorVolta)));
    }

    // A station without Log/ is told so once, however often the scale is switched on, and the
    // folder is not made for it.
    void MissingLogFolderToldOnce() {
        BancoDeTeste Banco;
        LoopbackPeer Peer;
        TConfiguracao(Banco.Local->Conexao).Grava({{ChaveConfig::BalancaPorta, Peer.PortaTCP()}});
        // Removes Log relative to the working directory before the module is built, so its first
        // activation finds the folder missing.
        QVERIFY(QDir(QStringLiteral("Log")).removeRecursively());
        TDataBalanca Balanca{Banco.Local->Conexao};
        QSignalSpy Avisos(&Balanca, &TDataBalanca::Avisou);
        // Two full on/off cycles. The spy must still count one notice, and the folder must still
        // be missing afterwards.
        for (int Vez = 0; Vez < 2; ++Vez) {
            Balanca.Ativar(false);
            QTRY_COMPARE(Balanca.Ligacao(), QStringLiteral("Balança ligada"));
            Balanca.Desativar();
            QTRY_COMPARE(Balanca.Ligacao(), QStringLiteral("Balança desligada"));
        }
        QCOMPARE(Avisos.size(), 1);
        const QString Aviso = Avisos[0][0].toString();
        QVERIFY2(Aviso.startsWith(QStringLiteral("O log da balança não é gravado: a pasta ")) &&
                     Aviso.contains(QStringLiteral(" não existe.")),
                 qPrintable(Aviso));
        QVERIFY(!QDir().exists(QStringLiteral("Log")));
    }

    void NoWindowNoChange() {
        BancoDeTeste Banco;
        TDataBalanca Balanca{Banco.Local->Conexao};
        // No TDataPesagem exists in this test, and DataPesagem is checked to be null before the
        // call.
        QVERIFY(!DataPesagem);
        Balanca.BalancaLePeso(12.5, "x", 12.5, true, false); // dropped, and no failure
    }

    void Rendering_data() {
        QTest::addColumn<QByteArray>("Resposta");
        QTest::addColumn<QString>("Texto");
        // Converte writes each character followed by a space. Control bytes, the double quote, the
        // apostrophe, the grave accent and characters outside ASCII become "#" with their decimal
        // code. The bytes are taken as Windows-1252, so 0x80 gives #8364.
        QTest::newRow("control, digit, quote, CR") << QByteArray("\x02"
                                                                 "0\"\r")
                                                   << QStringLiteral("#2 0 #34 #13 ");
        QTest::newRow("apostrophe and grave accent") << QByteArray("'`a") << QStringLiteral("#39 #96 a ");
        QTest::newRow("Windows-1252") << QByteArray("\x80\xE3") << QStringLiteral("#8364 #227 ");
        QTest::newRow("empty") << QByteArray() << QString();
        // The output is cut at 128 characters. A hundred 'A's give 64 pairs of "A " (128
        // characters), and the other 36 are dropped.
        QTest::newRow("cut at 128") << QByteArray(100, 'A') << QString(QStringLiteral("A ").repeated(64));
    }
    void Rendering() {
        QFETCH(QByteArray, Resposta);
        QFETCH(QString, Texto);
        QCOMPARE(TDataBalanca::Converte(Resposta), Texto);
    }
};

QTEST_GUILESS_MAIN(TestDataBalanca)
#include "tst_databalanca.moc"
