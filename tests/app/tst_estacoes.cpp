// Stations of one company on its server: another station's saves reach the list by themselves, the
// server's absence is shown and outlived, a save it interrupts is kept to be made again, and two
// stations on one weighing end with the second offered what the first saved.
#include "BarraBusca.h"
#include "Estilo.h"
#include "Frame.MenuModuloGrid.h"
#include "JanelaPesagem.h"
#include "Motores.h"
#include "PesagemListModel.h"
#include "TestSupportUi.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"
#include "UnitFrameLeitura.h"
#include "UnitFrameVeiculo.h"
#include "UnitPesagem.h"
#include "UnitPrincipal.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {
const QString ReloadQuestion = QStringLiteral(
    "Outra estação gravou esta pesagem enquanto ela estava aberta aqui.\r\nRecarregar a pesagem? O que foi "
    "digitado nesta janela será descartado, e ela aparece como a outra estação a gravou.");

// A station's main window shown on a database of Motor: the server through Base/SERVIDOR.ini, or
// the station's file.
struct Estacao {
    std::unique_ptr<BaseNoServidor> Servidor;
    TestFolder Folder;
    Recorder Record;
    std::unique_ptr<TFormPrincipal> Form;

    explicit Estacao(TMotor Motor) {
        if (Motor == TMotor::Servidor) {
            Servidor = std::make_unique<BaseNoServidor>();
            EscreveServidorIni(Servidor->Conexao());
        }
        Form = std::make_unique<TFormPrincipal>();
    }
    void Mostra() {
        Form->show();
        // The size of a station's screen, not the test platform's.
        Form->setWindowState(Qt::WindowNoState);
        Form->resize(1366, 728);
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        QCOMPARE(Form->Modulo(), ModServicoAgroPesagem);
    }
    // Another station's statement, on a connection of its own.
    void Outra(const QString& Sql) const {
        DbConnection Outra;
        Outra.SetTarget(DataLocal->Conexao.Target());
        Outra.Open();
        Outra.ExecSQL(Sql);
    }
    qint64 Conta(const QString& Tabela) const {
        DbConnection Outra;
        Outra.SetTarget(DataLocal->Conexao.Target());
        Outra.Open();
        StatementPtr Conta = Outra.Prepare(QStringLiteral("SELECT count(*) FROM ") + Tabela);
        Conta->Step();
        return Conta->Int64(0);
    }
    QListView* Lista() const { return Form->ModuloPesagem->ListGrid; }
    QLabel* Aviso() const { return Form->TextAvisoServidor; }
};

// The test server stopped at once, as a crash or a power cut stops it, and started again on the
// same data; started again at the end whatever happened, so that the tests after find it up.
class Queda {
public:
    ~Queda() { Religa(); }
    void Derruba() {
        Executa("derruba");
        FCaido = true;
    }
    void Religa() {
        if (FCaido.exchange(false)) Executa("religa");
    }

private:
    static void Executa(const char* Acao) {
        const QString Comando = QStringLiteral("'%1' %2 '%3'")
                                    .arg(QStringLiteral(VTM_SERVIDOR_TESTE_SCRIPT), QLatin1String(Acao),
                                         qEnvironmentVariable("VORTIM_SERVIDOR_TESTE"));
        if (std::system(Comando.toLocal8Bit().constData()) != 0) qWarning("servidor-teste %s falhou", Acao);
    }
    std::atomic<bool> FCaido{false};
};

// A new weighing typed in the window: its plate, and a weight typed by hand (confirmed).
void Preenche(TFormPesagem& J, int IdcBalanca = 0) {
    QTest::keyClicks(J.FrameVeiculo->EditPlaca, QStringLiteral("ABC1D23"));
    QTest::keyClick(J.FrameVeiculo->EditPlaca, Qt::Key_Return);
    CachedRecordSet& Leitura = J.Dados()->CdsLeitura;
    Leitura.Edit();
    Leitura.FieldByName(QStringLiteral("PESO")).SetAsFloat(15000);
    if (IdcBalanca) Leitura.FieldByName(QStringLiteral("IDC_BALANCA")).SetAsInteger(IdcBalanca);
}

// What the window still holds of Preenche.
void ContinuaPreenchida(TFormPesagem& J) {
    QVERIFY(J.isVisible());
    QVERIFY(J.BtnGravar->isEnabled());
    QCOMPARE(J.FrameVeiculo->EditPlaca->text(), QStringLiteral("ABC1D23"));
    QCOMPARE(J.Dados()->CdsLeitura.FieldByName(QStringLiteral("PESO")).AsFloat(), 15000.0);
    QVERIFY(J.Dados()->CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).IsNull());
}

const QStringList TabelasPesagem = {QStringLiteral("PESAGEM"), QStringLiteral("PESAGEM_VEICULO"),
                                    QStringLiteral("PESAGEM_LEITURA"), QStringLiteral("PESAGEM_EMPRESA")};
} // namespace

class TestEstacoes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // Within two seconds of another station's save, without the operator doing anything, the list
    // and its count show it, under the operator's filter, with his current card and where he had
    // scrolled to.
    void OtherStationsSaveReachesTheList_data() {
        QTest::addColumn<bool>("EmAberto"); // the filter "Em aberto"
        QTest::addColumn<bool>("Escolhe");  // the operator chose a card
        QTest::addColumn<QString>("Sql");   // what the other station saves
        QTest::addColumn<int>("Total");
        QTest::addColumn<int>("Chave"); // a card whose exit weight must show; 0 none
        const QString Nova = QStringLiteral("INSERT INTO PESAGEM (TIPO, ENTRADA_PESO) VALUES (1, 31000)");
        const QString Saida = QStringLiteral("UPDATE PESAGEM SET SAIDA_PESO = 12000 WHERE IDC_PESAGEM = 50");
        QTest::newRow("a new weighing") << false << true << Nova << 61 << 0;
        QTest::newRow("a new weighing, no card chosen") << false << false << Nova << 61 << 0;
        QTest::newRow("a burst of new weighings")
            << false << true
            << "INSERT INTO PESAGEM (TIPO, ENTRADA_PESO) SELECT 1, 31000 FROM generate_series(1, 5)" << 65
            << 0;
        QTest::newRow("a listed weighing's exit") << false << true << Saida << 60 << 50;
        QTest::newRow("open only: one completed") << true << true << Saida << 59 << 0;
        QTest::newRow("open only: a new weighing") << true << true << Nova << 61 << 0;
    }
    void OtherStationsSaveReachesTheList() {
        QFETCH(bool, EmAberto);
        QFETCH(bool, Escolhe);
        QFETCH(QString, Sql);
        QFETCH(int, Total);
        QFETCH(int, Chave);
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        Estacao E(TMotor::Servidor);
        E.Outra(QStringLiteral(
            "INSERT INTO PESAGEM (TIPO, ENTRADA_PESO) SELECT 1, 30000 FROM generate_series(1, 60)"));
        E.Mostra();
        TPesagemListModel* Modelo = E.Form->ListaPesagem();
        QTRY_COMPARE(Modelo->rowCount(), 60);
        if (EmAberto) {
            E.Form->BarraBusca->CheckAberto->setChecked(true);
            QTRY_VERIFY(Modelo->Filtro().EmAberto);
        }
        // The operator scrolls to the middle and picks the card there.
        QScrollBar* Rolagem = E.Lista()->verticalScrollBar();
        QVERIFY(Rolagem->maximum() > 0);
        Rolagem->setValue(Rolagem->maximum() / 2);
        const QModelIndex Meio = E.Lista()->indexAt(E.Lista()->viewport()->rect().center());
        QVERIFY(Meio.isValid());
        if (Escolhe)
            QTest::mouseClick(E.Lista()->viewport(), Qt::LeftButton, {},
                              E.Lista()->visualRect(Meio).center());
        const int Atual = Modelo->Tag(Modelo->CurrentCard());
        QVERIFY(Escolhe ? Atual > 0 && Atual != 50 : Atual == 0);
        const int Posicao = Rolagem->value();

        E.Outra(Sql);
        QTRY_COMPARE_WITH_TIMEOUT(Modelo->rowCount(), Total, 2000);
        if (Chave) QTRY_VERIFY_WITH_TIMEOUT(!Modelo->Card(Modelo->Linha(Chave)).SaidaPeso.isEmpty(), 2000);
        QCOMPARE(E.Form->BarraBusca->TextTotal->text(), QStringLiteral("%1 pesagens").arg(Total));
        QCOMPARE(Modelo->Filtro().EmAberto, EmAberto);
        QCOMPARE(E.Form->BarraBusca->CheckAberto->isChecked(), EmAberto);
        QCOMPARE(Modelo->Tag(Modelo->CurrentCard()), Atual);
        if (Escolhe) QCOMPARE(Modelo->Tag(E.Lista()->currentIndex().row()), Atual);
        QCOMPARE(Rolagem->value(), Posicao);
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // The server goes away while a weighing is typed: the status bar says so and counts down to the
    // next try; a save meanwhile is refused, saying why and when to try again, and the window keeps
    // everything. Once the server is back the notice goes, and the same window saves it, once.
    void ServerAwayWhileWeighing() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        Estacao E(TMotor::Servidor);
        E.Mostra();
        QVERIFY(!E.Aviso()->isVisible());
        Queda Servidor;
        NaJanelaPesagem(E.Form->BtnModNovo, [&](TFormPesagem& J) {
            Preenche(J);
            Servidor.Derruba();
            const QRegularExpression Contagem(
                QStringLiteral("^Servidor indisponível — nova tentativa em \\d+ s$"));
            QTRY_VERIFY_WITH_TIMEOUT(E.Aviso()->isVisible(), 5000);
            QVERIFY2(Contagem.match(E.Aviso()->text()).hasMatch(), qPrintable(E.Aviso()->text()));
            // It counts down to each try.
            QTRY_COMPARE_WITH_TIMEOUT(E.Aviso()->text(),
                                      QStringLiteral("Servidor indisponível — nova tentativa em 2 s"), 5000);
            QTRY_COMPARE_WITH_TIMEOUT(E.Aviso()->text(),
                                      QStringLiteral("Servidor indisponível — nova tentativa em 1 s"), 2000);
            QCOMPARE(E.Aviso()->palette().color(E.Aviso()->foregroundRole()), Cor::Firebrick);
            QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
            QVERIFY(E.Form->grab().save(
                QStringLiteral(VTM_SCREENSHOT_DIR "/principal_servidor_indisponivel.png")));

            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QCOMPARE(E.Record.Messages, QStringList{GravacaoSemServidor()});
            ContinuaPreenchida(J);

            Servidor.Religa();
            QTRY_VERIFY_WITH_TIMEOUT(!E.Aviso()->isVisible(), 40000);
            GravaPesoDigitado(J);
            QCOMPARE(J.ModalResult(), ModalForm::mrOk);
        });
        QCOMPARE(E.Record.Messages.size(), 1);
        for (const QString& Tabela : TabelasPesagem)
            QCOMPARE(E.Conta(Tabela), 1);
        QCOMPARE(E.Form->ListaPesagem()->rowCount(), 1);
    }

    // The server dropped the program's connection alone, the listening one still up: a weighing
    // window opens all the same, on a connection opened anew.
    void DroppedConnectionOpensAgain() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        Estacao E(TMotor::Servidor);
        E.Mostra();
        E.Outra(
            QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname ="
                           " current_database() AND pid <> pg_backend_pid() AND query NOT LIKE 'LISTEN%'"));
        NaJanelaPesagem(E.Form->BtnModNovo, [&](TFormPesagem& J) { QVERIFY(J.BtnGravar->isEnabled()); });
        QVERIFY2(E.Record.Messages.isEmpty(), qPrintable(E.Record.Messages.join(QLatin1Char('\n'))));
        QVERIFY(!E.Aviso()->isVisible());
    }

    // The server dies in the middle of a save, its rows partly written: nothing of it stays, the
    // window says that nothing was saved and keeps it; once the server is back the operator saves it
    // again, and it is there once.
    void ServerKilledDuringTheSave() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        Estacao E(TMotor::Servidor);
        E.Mostra();
        E.Outra(QStringLiteral("INSERT INTO EQUIPAMENTO_BALANCA (DESCRICAO) VALUES ('BALANCA')"));
        const DbTarget Alvo = DataLocal->Conexao.Target();
        // Another connection holds the scale's row: the reading, written last, waits for it.
        DbConnection Trava;
        Trava.SetTarget(Alvo);
        Trava.Open();
        Trava.StartTransaction();
        Trava.ExecSQL(
            QStringLiteral("SELECT * FROM EQUIPAMENTO_BALANCA WHERE IDC_EQUIPBALANCA = 1 FOR UPDATE"));
        Queda Servidor;
        std::atomic<bool> Esperou{false};
        std::thread Derrubador([&] {
            try {
                DbConnection Monitor;
                Monitor.SetTarget(Alvo);
                Monitor.Open();
                QElapsedTimer Tempo;
                Tempo.start();
                while (!Esperou && Tempo.elapsed() < 10000) {
                    StatementPtr Espera = Monitor.Prepare(QStringLiteral(
                        "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                        " AND wait_event_type = 'Lock'"));
                    Esperou = Espera->Step() && Espera->Int64(0) > 0;
                    if (!Esperou) QThread::msleep(5);
                }
            } catch (const std::exception& E) {
                qWarning("%s", E.what());
            }
            Servidor.Derruba();
        });
        NaJanelaPesagem(E.Form->BtnModNovo, [&](TFormPesagem& J) {
            Preenche(J, 1);
            GravaPesoDigitado(J);
            Derrubador.join();
            QVERIFY(Esperou);
            QCOMPARE(E.Record.Messages, QStringList{GravacaoSemServidor()});
            ContinuaPreenchida(J);

            Servidor.Religa();
            for (const QString& Tabela : TabelasPesagem)
                QCOMPARE(E.Conta(Tabela), 0);
            GravaPesoDigitado(J);
            QCOMPARE(J.ModalResult(), ModalForm::mrOk);
        });
        if (Derrubador.joinable()) Derrubador.join();
        QCOMPARE(E.Record.Messages.size(), 1);
        for (const QString& Tabela : TabelasPesagem)
            QCOMPARE(E.Conta(Tabela), 1);
    }

    // Gate A has a weighing open for its exit while gate B saves the exit: A's save is refused and A
    // is offered the weighing as B saved it. Declined, what A typed stays to be seen; accepted, the
    // window shows B's weighing, complete, for viewing only.
    void TwoGatesOnOneWeighing_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<bool>("Recarrega");
        for (TMotor Motor : Motores()) {
            QTest::addRow("%s, reloaded", NomeMotor(Motor)) << Motor << true;
            QTest::addRow("%s, kept", NomeMotor(Motor)) << Motor << false;
        }
    }
    void TwoGatesOnOneWeighing() {
        QFETCH(TMotor, Motor);
        QFETCH(bool, Recarrega);
        PULA_SEM_SERVIDOR(Motor);
        Estacao E(Motor);
        E.Mostra();
        E.Outra(QStringLiteral("INSERT INTO PESAGEM (TIPO, ENTRADA_PESO) VALUES (1, 30000)"));
        E.Outra(QStringLiteral(
            "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (1, 'ABC1D23', 'GO')"));
        E.Form->ExibeDados(0);
        QCOMPARE(E.Form->ListaPesagem()->rowCount(), 1);
        E.Lista()->setCurrentIndex(E.Form->ListaPesagem()->index(0));
        // The reload answered as the row says.
        const TPerguntaSink Antes = SetPerguntaSink([&](const QString& Texto, TPadraoPergunta) {
            E.Record.Questions << Texto;
            return Texto == ReloadQuestion && Recarrega;
        });
        NaJanelaPesagem(E.Form->BtnModPesagSaida, [&](TFormPesagem& J) {
            QVERIFY(J.BtnGravar->isEnabled());
            J.FrameLeitura->EditPeso->setFocus();
            J.FrameLeitura->EditPeso->selectAll();
            TypeText(J.FrameLeitura->EditPeso, QStringLiteral("12800"));
            QTest::keyClick(J.FrameLeitura->EditPeso, Qt::Key_Return);
            E.Outra(
                QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (1, 1, 14000)"));
            GravaPesoDigitado(J);
            QVERIFY(J.isVisible());
            QCOMPARE(E.Record.Messages.size(), 1);
            QVERIFY2(
                E.Record.Messages[0].startsWith(QStringLiteral("Não foi possível gravar as informações.")),
                qPrintable(E.Record.Messages[0]));
            QCOMPARE(E.Record.Questions.last(), ReloadQuestion);
            if (Recarrega) {
                QVERIFY(J.TextConsulta->isVisible());
                QVERIFY(!J.BtnGravar->isEnabled());
                QVERIFY(J.Dados()->SituacaoGravada().TemSaida);
                QTRY_COMPARE(E.Record.Messages.size(), 2); // viewing only, it says
            } else {
                QVERIFY(J.BtnGravar->isEnabled());
                QVERIFY(!J.TextConsulta->isVisible());
                QCOMPARE(J.Dados()->CdsLeitura.FieldByName(QStringLiteral("PESO")).AsFloat(), 12800.0);
                QVERIFY(J.FrameLeitura->EditPeso->text().startsWith(QStringLiteral("12")));
            }
        });
        SetPerguntaSink(Antes);
        QCOMPARE(E.Conta(QStringLiteral("PESAGEM_LEITURA WHERE TIPO = 1 AND PESO = 14000")), 1);
        QCOMPARE(E.Conta(QStringLiteral("PESAGEM_LEITURA WHERE TIPO = 1")), 1);
    }
};

VTM_TEST_MAIN(TestEstacoes)
#include "tst_estacoes.moc"
