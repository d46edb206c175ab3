// The operator's whole job, offscreen: a new weighing read from a Toledo peer and saved, then its
// exit weighing; monitoring; the window's keys and its close query.
#include "Configuracao.h"
#include "DialogoPesoDigitado.h"
#include "Frame.MenuModuloGrid.h"
#include "JanelaPesagem.h"
#include "LinhasPesagem.h"
#include "PesagemListModel.h"
#include "TestSupportUi.h"
#include "ToledoSimulator.h"
#include "UnitDataBalanca.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"
#include "UnitFrameLeitura.h"
#include "UnitFrameLocal.h"
#include "UnitFrameMotorista.h"
#include "UnitFramePesagem.h"
#include "UnitFramePesquisa.h"
#include "UnitFramePessoa.h"
#include "UnitFrameProduto.h"
#include "UnitFrameVeiculo.h"
#include "UnitPesagem.h"
#include "UnitPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTcpServer>

#include <map>

namespace {
// The main window on a fresh database, with the scale pointed at a simulator in C layout.
struct Estacao {
    // Drives the main window and its modal weighing window end to end, against a scale simulator
    // that runs in its own thread and a fresh database kept in a test folder. Estacao is each
    // test's fixture: its members are built in declaration order (folder, recorder, simulator,
    // main form) and destroyed in reverse, and its constructor points the stored scale setting at
    // the simulator's port. Helpers type plates, press "+" and "=" and wait for the scale thread,
    // and NaJanela runs a lambda while the weighing window opened by a button is up. After the
    // window closes, tests read the stored rows by SQL straight from the database file, and check
    // the questions and messages that Record captured.
    TestFolder Folder;
    Recorder Record;
    ToledoSimulatorThread Simulador;
    TFormPrincipal Form;
    Estacao() {
        // The simulator answers in layout C from the first frame on.
        Simulador->SetLayout(Toledo::Layout::C);
        Form.show();
        // The port is stored after the window is shown; ReadsTheStoredScale shows that the scale
        // setting is read when the scale is used.
        UsaBalanca(Simulador.Port());
    }
    // The station's scale on 127.0.0.1 at Porta, as the settings window stores it.
    void UsaBalanca(quint16 Porta) {
        TConfiguracao(DataLocal->Conexao)
            .Grava({{ChaveConfig::BalancaPorta, QStringLiteral("TCP:127.0.0.1:%1").arg(Porta)}});
    }
    // Reads from the file itself, not through the window's record sets, so checks see what was
    // actually committed.
    QString Value(const QString& Sql) const { return ValueFromFile(Folder.DatabasePath(), Sql); }
    void NaJanela(QPushButton* Button, const std::function<void(TFormPesagem&)>& Work) {
        // Work receives the weighing window that Button opens; the checks after NaJanela run once
        // that window is closed.
        NaJanelaPesagem(Button, Work);
    }
    // A stored entry/exit weighing of the plate with its entry weight, open unless given its exit weight.
    void Pesagem(int Chave, int Numero, const QString& Placa, const char* SaidaPeso = "NULL") {
        // %1 (the key) appears twice, and the last arg fills %3 with the raw SaidaPeso SQL and %4
        // with the plate. Pesagem(5, 123, "ABC1D23") thus writes weighing 5, number 123, entry
        // 30000, exit NULL, and vehicle ABC1D23/GO.
        ExecOnFile(
            Folder.DatabasePath(),
            QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO, ENTRADA_PESO, SAIDA_PESO)"
                           " VALUES (%1, %2, 1, 30000, %3);"
                           "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (%1, '%4', 'GO');")
                .arg(Chave)
                .arg(Numero)
                .arg(QLatin1String(SaidaPeso), Placa));
        // The list is rebuilt after the direct insert, so Clica can find the new row as a card.
        Form.ExibeDados(0);
    }
    void Clica(int Row) {
        // Clicking the centre of a card makes it the current one, which the exit button then
        // opens.
        QListView* View = Form.ModuloPesagem->ListGrid;
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {},
                          View->visualRect(Form.ListaPesagem()->index(Row)).center());
    }
};

// Types a plate over the one in the edit and presses Enter, as the operator does.
void DigitaPlaca(TFormPesagem& J, const QString& Placa) {
    QLineEdit* Edit = J.FrameVeiculo->EditPlaca;
    Edit->setFocus();
    // Selecting first makes each call replace the previous plate, so several calls in a row each
    // start clean.
    Edit->selectAll();
    QTest::keyClicks(Edit, Placa);
    QTest::keyClick(Edit, Qt::Key_Return);
}

// The expected question, lines joined by \r\n; Numero is the zero-padded number, such as 000000123
// for 123.
QString PerguntaSaida(const QString& Placa, const QString& Numero) {
    return QStringLiteral("A placa %1 tem a pesagem %2 em aberto.\r\nDeseja pesar a saída dessa pesagem?")
        .arg(Placa, Numero);
}

// "+" as the operator presses it, and the wait for the link.
void Ativa(TFrameLeitura& Leitura) {
    QTest::mouseClick(Leitura.BtnAtivar, Qt::LeftButton);
    // The link comes up asynchronously, so the label is polled until it says the scale is on.
    QTRY_COMPARE(Leitura.TextLigacao->text(), QStringLiteral("Balança ligada"));
}

// "=" as the operator presses it, and the wait for its answer, which comes from the scale's thread.
void LePeso(TFrameLeitura& Leitura) {
    QTest::mouseClick(Leitura.BtnLerPeso, Qt::LeftButton);
    // Right after the click a read is running and "=" is disabled, so a second press cannot start
    // another request.
    QVERIFY(DataBalanca->Lendo() && !Leitura.BtnLerPeso->isEnabled());
    // The reply arrives on the scale's thread; this waits up to 15 s for the request to end.
    QVERIFY(QTest::qWaitFor([] { return !DataBalanca->Lendo(); }, 15000));
}

void Salva(QWidget& Janela, const QString& Nome) {
    // The screenshot directory comes from the build as a string macro; literal concatenation forms
    // the file path, and mkpath creates the folder when it is missing.
    QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
    Janela.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/") + Nome);
}
} // namespace

class TestPesagem : public QObject {
    Q_OBJECT
private slots:
    // The Brazilian Portuguese locale gives the comma decimals and dot thousands seen in texts
    // below, such as "1.234,5" and "0,5 s".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void EntryThenExitWeighing() {
        Estacao E;
        E.Simulador->SetWeight(30000);
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            // A new weighing has key 0 and an initial reading, with the focus on the plate.
            QCOMPARE(J.IdcPesagem, 0);
            QCOMPARE(J.TipoLeitura, tpsleiInicial);
            QCOMPARE(J.focusWidget(), J.FrameVeiculo->EditPlaca);
            QCOMPARE(J.FramePesagem->CboxTipo->currentText(), QStringLiteral("1 - Entrada/Saída"));
            QCOMPARE(J.FrameLeitura->CboxTipo->currentText(), QStringLiteral("0 - Inicial"));
            QTest::keyClicks(J.FrameVeiculo->EditPlaca, QStringLiteral("abc1d23x"));
            // Lower-case typing comes out as capitals.
            QCOMPARE(J.FrameVeiculo->EditPlaca->text(), QStringLiteral("ABC1D23X"));
            QTest::keyClick(J.FrameVeiculo->EditPlaca, Qt::Key_Backspace);
            QTest::keyClicks(J.FrameVeiculo->EditPlaca, QStringLiteral("9")); // a ninth character is refused
            QCOMPARE(J.FrameVeiculo->EditPlaca->text(), QStringLiteral("ABC1D239"));
            // This removes the "9", leaving ABC1D23 as the plate that is saved.
            QTest::keyClick(J.FrameVeiculo->EditPlaca, Qt::Key_Backspace);
            // Enter on the plate moves the focus to its state edit.
            QTest::keyClick(J.FrameVeiculo->EditPlaca, Qt::Key_Return);
            QCOMPARE(J.focusWidget(), J.FrameVeiculo->EditPlacaUF);
            // "go" becomes GO; together with the plate it is stored as ABC1D23GO.
            QTest::keyClicks(J.FrameVeiculo->EditPlacaUF, QStringLiteral("go"));
            QTest::keyClick(J.FrameVeiculo->EditPlacaUF, Qt::Key_Return);
            Ativa(*J.FrameLeitura);
            // Once the scale is on, "+" is disabled and "=" enabled.
            QVERIFY(!J.FrameLeitura->BtnAtivar->isEnabled() && J.FrameLeitura->BtnLerPeso->isEnabled());
            LePeso(*J.FrameLeitura);
            CachedRecordSet& Leitura = J.Dados()->CdsLeitura;
            QCOMPARE(Leitura.FieldByName(QStringLiteral("PESO")).AsFloat(), 30000.0);
            // MONITORADO 0 marks a weight read by "=", not one that arrived through monitoring.
            QCOMPARE(Leitura.FieldByName(QStringLiteral("MONITORADO")).AsInteger(), 0);
            QCOMPARE(J.FrameLeitura->EditPeso->text(), QStringLiteral("30000"));
            QCOMPARE(J.FrameLeitura->TextBalMensagem->text(), QStringLiteral("Leitura OK !"));
            QCOMPARE(J.FrameLeitura->TextEstavel->text(), QStringLiteral("ESTÁVEL"));
            Salva(J, QStringLiteral("pesagem_nova.png"));
            // Gravar saves, closes the window and leaves mrOk as its result.
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QVERIFY(!J.isVisible());
            QCOMPARE(J.ModalResult(), ModalForm::mrOk);
        });
        QCOMPARE(E.Value(QStringLiteral("SELECT PLACA || UF FROM PESAGEM_VEICULO")),
                 QStringLiteral("ABC1D23GO"));
        QCOMPARE(E.Form.ListaPesagem()->rowCount(), 1);
        TCardPesagem Card = E.Form.ListaPesagem()->Card(0);
        // The card pads the number to nine digits after "Nº ", appends " Kg" to weights and joins
        // plate and state with " - ".
        QCOMPARE(Card.PsgNumero, QStringLiteral("Nº 000000001"));
        QCOMPARE(Card.EntradaPeso, QStringLiteral("30000 Kg"));
        QCOMPARE(Card.VeicPlaca, QStringLiteral("ABC1D23 - GO"));
        QCOMPARE(E.Form.ListaPesagem()->CurrentCard(), 0); // the card saved is the current one

        // The truck comes back lighter: the exit weighing of its card.
        E.Simulador->SetWeight(12000);
        E.Clica(0);
        E.NaJanela(E.Form.BtnModPesagSaida, [&](TFormPesagem& J) {
            // The exit window opens on key 1, the weighing just saved, with a final reading and
            // the focus on the weight.
            QCOMPARE(J.IdcPesagem, 1);
            QCOMPARE(J.TipoLeitura, tpsleiFinal);
            QCOMPARE(J.focusWidget(), J.FrameLeitura->EditPeso);
            QCOMPARE(J.FrameLeitura->CboxTipo->currentText(), QStringLiteral("1 - Final"));
            QCOMPARE(J.FrameVeiculo->EditPlaca->text(), QStringLiteral("ABC1D23"));
            QCOMPARE(J.FramePesagem->EditNumero->text(), QStringLiteral("000000001"));
            QCOMPARE(J.FramePesagem->EditEntrPeso->text(), QStringLiteral("30000"));
            // A new window starts with every button enabled, whatever the scale's state.
            QVERIFY(J.FrameLeitura->BtnAtivar->isEnabled() && J.FrameLeitura->BtnDesativar->isEnabled());
            LePeso(*J.FrameLeitura);
            QCOMPARE(J.FrameLeitura->EditPeso->text(), QStringLiteral("12000"));
            Salva(J, QStringLiteral("pesagem_saida.png"));
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
        });
        // Exit less entry: 12000 − 30000 = −18000.
        QCOMPARE(E.Value(QStringLiteral("SELECT SAIDA_PESO || '|' || PESO_LIQUIDO FROM PESAGEM")),
                 QStringLiteral("12000|-18000"));
        // One reading row per step: entry and exit.
        QCOMPARE(E.Value(QStringLiteral("SELECT count(*) FROM PESAGEM_LEITURA")), QStringLiteral("2"));
        Card = E.Form.ListaPesagem()->Card(0);
        QCOMPARE(Card.SaidaPeso, QStringLiteral("12000 Kg"));
        QCOMPARE(Card.LiquidoPeso, QStringLiteral("18000 Kg")); // the load, stored as exit less entry
        // FotoCompleta is the card's picture once both weights exist.
        QCOMPARE(Card.Foto, TCardPesagem::FotoCompleta);
        QCOMPARE(E.Form.ListaPesagem()->CurrentCard(), 0);
        // The state is reset and the size fixed, so the screenshot has the same size on every run.
        E.Form.setWindowState(Qt::WindowNoState);
        E.Form.resize(1280, 420);
        Salva(E.Form, QStringLiteral("principal_apos_saida.png"));
        // Nothing in the whole flow produced a message.
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // A plate the register holds brings its vehicle, so the state need not be typed again; a plate
    // only passed through leaves the vehicle of a stored weighing as it was saved.
    void RegisteredPlateBringsItsVehicle() {
        Estacao E;
        // A registered vehicle with state MT and tare 15000.
        ExecOnFile(E.Folder.DatabasePath(),
                   QStringLiteral("INSERT INTO VEICULO (IDC_VEICULO, PLACA, UF, TARA)"
                                  " VALUES (7, 'ABC1D23', 'MT', 15000)"));
        E.Simulador->SetWeight(30000);
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            // The hyphen is dropped and the letters turned to capitals, giving ABC1D23; Enter
            // looks it up and fills MT.
            DigitaPlaca(J, QStringLiteral("abc-1d23"));
            QCOMPARE(J.FrameVeiculo->EditPlaca->text(), QStringLiteral("ABC1D23"));
            QCOMPARE(J.FrameVeiculo->EditPlacaUF->text(), QStringLiteral("MT"));
            // The focus still moves to the state edit, even though the lookup filled it.
            QCOMPARE(J.focusWidget(), J.FrameVeiculo->EditPlacaUF);
            Ativa(*J.FrameLeitura);
            LePeso(*J.FrameLeitura);
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QVERIFY(!J.isVisible());
        });
        const QString Veiculo =
            QStringLiteral("SELECT IDC_VEICULO || '|' || PLACA || '|' || UF || '|' || TARA"
                           " FROM PESAGEM_VEICULO");
        // The weighing's vehicle copies key 7, state and tare from the register.
        QCOMPARE(E.Value(Veiculo), QStringLiteral("7|ABC1D23|MT|15000"));

        // The register changes after the entry is saved: state GO, tare 14000.
        ExecOnFile(E.Folder.DatabasePath(), QStringLiteral("UPDATE VEICULO SET UF = 'GO', TARA = 14000"));
        E.Simulador->SetWeight(12000);
        E.Clica(0);
        E.NaJanela(E.Form.BtnModPesagSaida, [&](TFormPesagem& J) {
            J.FrameVeiculo->EditPlaca->setFocus();
            // Enter on the unchanged plate is a pass-through, so the state stays MT as saved, not
            // the register's new GO.
            QTest::keyClick(J.FrameVeiculo->EditPlaca, Qt::Key_Return);
            QCOMPARE(J.FrameVeiculo->EditPlacaUF->text(), QStringLiteral("MT"));
            Ativa(*J.FrameLeitura);
            LePeso(*J.FrameLeitura);
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QVERIFY(!J.isVisible());
        });
        // The stored copy is still 7|ABC1D23|MT|15000 after the exit: the register change does not
        // reach it.
        QCOMPARE(E.Value(Veiculo), QStringLiteral("7|ABC1D23|MT|15000"));
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // A new weighing typed with the plate of an open weighing turns into that weighing's exit;
    // what was typed into the new one is dropped.
    void OpenPlateAcceptedWeighsItsExit() {
        Estacao E;
        E.Pesagem(5, 123, QStringLiteral("ABC1D23"));
        // Answer true accepts the question about the open weighing.
        E.Record.Answer = true;
        E.Simulador->SetWeight(12000);
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            // SP is typed first so the test can see it replaced by the open weighing's GO.
            J.FrameVeiculo->EditPlacaUF->setFocus();
            QTest::keyClicks(J.FrameVeiculo->EditPlacaUF, QStringLiteral("sp"));
            DigitaPlaca(J, QStringLiteral("abc1d23"));
            QCOMPARE(E.Record.Questions,
                     QStringList{PerguntaSaida(QStringLiteral("ABC1D23"), QStringLiteral("000000123"))});
            // The window now is weighing 5 with a final reading, its number and state shown, and
            // the focus on the weight.
            QCOMPARE(J.IdcPesagem, 5);
            QCOMPARE(J.TipoLeitura, tpsleiFinal);
            QCOMPARE(J.Dados()->CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsInteger(), 5);
            QCOMPARE(J.Dados()->CdsLeitura.FieldByName(QStringLiteral("TIPO")).AsInteger(), int(tpsleiFinal));
            QCOMPARE(J.focusWidget(), J.FrameLeitura->EditPeso);
            QCOMPARE(J.FramePesagem->EditNumero->text(), QStringLiteral("000000123"));
            QCOMPARE(J.FrameVeiculo->EditPlacaUF->text(), QStringLiteral("GO"));
            // "+" is clicked directly; LePeso below waits for the read anyway.
            QTest::mouseClick(J.FrameLeitura->BtnAtivar, Qt::LeftButton);
            LePeso(*J.FrameLeitura);
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QVERIFY(!J.isVisible());
        });
        // There is still a single weighing row: 5, with exit 12000 and net 12000 − 30000.
        QCOMPARE(RowsFromFile(E.Folder.DatabasePath(),
                              QStringLiteral("SELECT IDC_PESAGEM, SAIDA_PESO, PESO_LIQUIDO FROM PESAGEM")),
                 QStringList{QStringLiteral("5|12000|-18000")});
        QCOMPARE(E.Record.Questions.size(), 1);
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // Declined, the new weighing goes on and is saved as one; a plate declined is not asked again.
    void OpenPlateDeclinedGoesOnAsNew() {
        Estacao E;
        E.Pesagem(5, 123, QStringLiteral("ABC1D23"));
        E.Pesagem(6, 124, QStringLiteral("XYZ9A87"));
        E.Simulador->SetWeight(30000);
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            // ABC1D23 twice, then XYZ9A87, then lower-case abc1d23 give only two questions, one
            // per distinct plate, so a declined plate is not asked about again, even when typed in
            // another case.
            for (const char* Placa : {"ABC1D23", "ABC1D23", "XYZ9A87", "abc1d23"})
                DigitaPlaca(J, QLatin1String(Placa));
            QCOMPARE(E.Record.Questions,
                     (QStringList{PerguntaSaida(QStringLiteral("ABC1D23"), QStringLiteral("000000123")),
                                  PerguntaSaida(QStringLiteral("XYZ9A87"), QStringLiteral("000000124"))}));
            // After the declines the window is still a new weighing with an initial reading.
            QCOMPARE(J.IdcPesagem, 0);
            QCOMPARE(J.TipoLeitura, tpsleiInicial);
            QCOMPARE(J.focusWidget(), J.FrameVeiculo->EditPlacaUF);
            QTest::mouseClick(J.FrameLeitura->BtnAtivar, Qt::LeftButton);
            LePeso(*J.FrameLeitura);
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QVERIFY(!J.isVisible());
        });
        // The two open weighings are untouched, and the new one gets number 125, the next after
        // 124, with the plate last typed.
        QCOMPARE(RowsFromFile(E.Folder.DatabasePath(),
                              QStringLiteral("SELECT psg.NUMERO, psg.ENTRADA_PESO, psg.SAIDA_PESO, vei.PLACA"
                                             " FROM PESAGEM psg JOIN PESAGEM_VEICULO vei USING (IDC_PESAGEM)"
                                             " ORDER BY psg.IDC_PESAGEM")),
                 (QStringList{QStringLiteral("123|30000|NULL|'ABC1D23'"),
                              QStringLiteral("124|30000|NULL|'XYZ9A87'"),
                              QStringLiteral("125|30000|NULL|'ABC1D23'")}));
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // Nothing is asked for a plate without an open weighing, nor in the exit weighing itself.
    void PlateWithoutQuestion_data() {
        QTest::addColumn<QString>("Placa");
        QTest::addColumn<bool>("Saida");
        // No weighing of this plate exists.
        QTest::newRow("no weighing") << QStringLiteral("QWE1R23") << false;
        // This plate's only weighing already has an exit weight.
        QTest::newRow("closed weighing") << QStringLiteral("FEC4A56") << false;
        // A plate holding a quote and the LIKE wildcards must give neither a question nor an error
        // message.
        QTest::newRow("quote and wildcards") << QStringLiteral("AB'C%_1") << false;
        // The exit window of the open weighing itself asks nothing when its own plate is entered.
        QTest::newRow("exit weighing") << QStringLiteral("ABC1D23") << true;
    }
    void PlateWithoutQuestion() {
        QFETCH(QString, Placa);
        QFETCH(bool, Saida);
        Estacao E;
        E.Pesagem(5, 123, QStringLiteral("ABC1D23"));
        // Weighing 6 is stored with an exit weight, so it is closed.
        E.Pesagem(6, 124, QStringLiteral("FEC4A56"), "12000");
        E.Record.Answer = true;
        // The first card is weighing 5, which the exit button opens, as the key check inside
        // confirms.
        E.Clica(0);
        E.NaJanela(Saida ? E.Form.BtnModPesagSaida : E.Form.BtnModNovo, [&](TFormPesagem& J) {
            const int Chave = J.IdcPesagem;
            QCOMPARE(Chave, Saida ? 5 : 0);
            DigitaPlaca(J, Placa);
            // The quote, % and _ stay in the edit, unlike the hyphen dropped from "abc-1d23" in
            // RegisteredPlateBringsItsVehicle.
            QCOMPARE(J.FrameVeiculo->EditPlaca->text(), Placa);
            // The key does not change: the window did not switch to another weighing.
            QCOMPARE(J.IdcPesagem, Chave);
        });
        QVERIFY(E.Record.Questions.isEmpty());
        QVERIFY(E.Record.Messages.isEmpty());
    }

    void MonitoringFollowsTheScale() {
        Estacao E;
        E.Simulador->SetWeight(25000);
        // The simulator transmits a frame every 50 ms without being asked.
        E.Simulador->SetContinuousMs(50);
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            // Monitoring is ticked when a new window opens.
            QVERIFY(J.FrameLeitura->CheckBalMonitorar->isChecked());
            QTest::mouseClick(J.FrameLeitura->BtnAtivar, Qt::LeftButton);
            DbField& Peso = J.Dados()->CdsLeitura.FieldByName(QStringLiteral("PESO"));
            QTRY_COMPARE_WITH_TIMEOUT(Peso.AsFloat(), 25000.0, 3000);
            // Weights that arrive through monitoring are stored with MONITORADO 1.
            QCOMPARE(J.Dados()->CdsLeitura.FieldByName(QStringLiteral("MONITORADO")).AsInteger(), 1);
            E.Simulador->SetWeight(25500);
            QTRY_COMPARE_WITH_TIMEOUT(Peso.AsFloat(), 25500.0, 3000);
            // Unticked, the readings stop while the scale stays active.
            J.FrameLeitura->CheckBalMonitorar->setChecked(false);
            // The first wait lets any frame in flight arrive; the second spans eight 50 ms
            // periods, in which a monitored weight would have shown up.
            QTest::qWait(100);
            E.Simulador->SetWeight(26000);
            QTest::qWait(400);
            QCOMPARE(Peso.AsFloat(), 25500.0);
            QVERIFY(DataBalanca->Ativo());
            // Esc closes with mrClose and no discard question.
            QTest::keyClick(&J, Qt::Key_Escape); // readings alone ask nothing
            QCOMPARE(J.ModalResult(), ModalForm::mrClose);
        });
        QVERIFY(E.Record.Questions.isEmpty());
        // Closed with Esc: nothing saved, the list rebuilt, and late readings change nothing.
        QCOMPARE(E.Value(QStringLiteral("SELECT count(*) FROM PESAGEM")), QStringLiteral("0"));
        // Monitoring is turned on with the window gone; in the 300 ms that follow, readings must
        // cause no message.
        DataBalanca->SetMonitorar(true);
        QTest::qWait(300);
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // The link as the panel shows it: off, on, and silent once a transmitting indicator stops; a
    // silent indicator's last weight is no longer saved.
    void LinkStateTexts() {
        Estacao E;
        E.Simulador->SetWeight(25000);
        E.Simulador->SetContinuousMs(50);
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            TFrameLeitura& Leitura = *J.FrameLeitura;
            DigitaPlaca(J, QStringLiteral("ABC1D23"));
            QCOMPARE(Leitura.TextLigacao->text(), QStringLiteral("Balança desligada"));
            QTest::mouseClick(Leitura.BtnAtivar, Qt::LeftButton);
            QTRY_COMPARE(Leitura.TextLigacao->text(), QStringLiteral("Balança ligada"));
            // Stability shows once monitored frames arrive, within 5 s.
            QTRY_COMPARE_WITH_TIMEOUT(Leitura.TextEstavel->text(), QStringLiteral("ESTÁVEL"), 5000);
            // With transmission stopped, the link label turns to "Sem resposta há …" within 8 s.
            E.Simulador->SetContinuousMs(0);
            QTRY_VERIFY_WITH_TIMEOUT(
                Leitura.TextLigacao->text().startsWith(QStringLiteral("Sem resposta há ")), 8000);
            // Gravar after the silence is refused with the message below, and the window stays
            // open for the screenshot.
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QCOMPARE(E.Record.Messages,
                     QStringList{QStringLiteral(
                         "A ligação com a balança caiu depois desta leitura: leia o peso novamente.")});
            Salva(J, QStringLiteral("pesagem_sem_resposta.png"));
            // "-" turns the scale off, and the label goes back to the off text.
            QTest::mouseClick(Leitura.BtnDesativar, Qt::LeftButton);
            QTRY_COMPARE(Leitura.TextLigacao->text(), QStringLiteral("Balança desligada"));
        });
        QCOMPARE(E.Value(QStringLiteral("SELECT count(*) FROM PESAGEM")), QStringLiteral("0"));
    }

    // A window closed while "=" waits for a silent indicator: the request ends by itself, and what
    // it still reads goes nowhere.
    void ClosedDuringARequest() {
        Estacao E;
        // The simulator never replies to a request.
        E.Simulador->SetNoAnswer(true);
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            // Monitoring is off, so the "=" request is the only thing waiting on the scale.
            J.FrameLeitura->CheckBalMonitorar->setChecked(false);
            QTest::mouseClick(J.FrameLeitura->BtnAtivar, Qt::LeftButton);
            QTest::mouseClick(J.FrameLeitura->BtnLerPeso, Qt::LeftButton);
            QVERIFY(DataBalanca->Lendo());
            // While the request waits, the age label shows "Lendo…" and "=" stays disabled.
            QCOMPARE(J.FrameLeitura->TextIdade->text(), QStringLiteral("Lendo…"));
            QVERIFY(!J.FrameLeitura->BtnLerPeso->isEnabled());
            E.Record.Answer = true; // "=" was pressed: the weighing is discarded on purpose
            // Esc asks the discard question, which Record answers yes, and the window closes with
            // the request still pending.
            QTest::keyClick(&J, Qt::Key_Escape);
            QVERIFY(!J.isVisible());
        });
        // The request ends on its own within 10 s, and no weighing row results.
        QTRY_VERIFY_WITH_TIMEOUT(!DataBalanca->Lendo(), 10000);
        QCOMPARE(E.Value(QStringLiteral("SELECT count(*) FROM PESAGEM")), QStringLiteral("0"));
        QVERIFY(E.Record.Messages.isEmpty());
    }

    void SearchPanelTakesTheFirstEsc() {
        Estacao E;
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            // A search panel is built by hand over the whole window, as a lookup would show it.
            J.FramePesquisa = new TFramePesquisa(&J);
            J.FramePesquisa->setGeometry(J.rect());
            J.FramePesquisa->show();
            // The first Esc only hides the panel; later close() also only hides it, and the final
            // Esc, with no panel up, closes the untouched window.
            QTest::keyClick(&J, Qt::Key_Escape);
            QVERIFY(J.isVisible());
            QVERIFY(!J.FramePesquisa->isVisible());
            J.FramePesquisa->show();
            J.close(); // the close box, the same
            QVERIFY(J.isVisible());
            QVERIFY(!J.FramePesquisa->isVisible());
            QTest::keyClick(&J, Qt::Key_Escape);
            QVERIFY(!J.isVisible());
        });
    }

    // A complete weighing ("Pesar saída" on its card) opens for viewing only, and says so: nothing
    // can be typed, looked up, read or saved, its type stays, and Esc closes. Its rows stay.
    void CompleteWeighingOpensForViewing_data() {
        QTest::addColumn<QString>("Pesagem"); // key 6, number 124
        QTest::addColumn<QString>("Tipo");
        // Type 1 with two readings, entry (type 0) and exit (type 1), so both steps are done.
        QTest::newRow("exit weighed")
            << QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO) VALUES (6, 124, 1);"
                              "INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA)"
                              " VALUES (6, 0, 30000, '2026-12-01 08:00:00.000'),"
                              " (6, 1, 14000, '2026-12-01 09:30:00.000');")
            << QStringLiteral("1 - Entrada/Saída");
        // Type 0 with one reading, complete after that single reading.
        QTest::newRow("single weighing saved")
            << QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, TIPO) VALUES (6, 124, 0);"
                              "INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA)"
                              " VALUES (6, 0, 30000, '2026-12-01 08:00:00.000');")
            << QStringLiteral("0 - Unica");
    }
    void CompleteWeighingOpensForViewing() {
        QFETCH(QString, Pesagem);
        QFETCH(QString, Tipo);
        Estacao E;
        // The vehicle and driver rows of weighing 6 are written in the same script.
        ExecOnFile(E.Folder.DatabasePath(),
                   Pesagem + QStringLiteral(
                                 "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF)"
                                 " VALUES (6, 'FEC4A56', 'GO');"
                                 "INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME) VALUES (6, 'JOÃO');"));
        E.Form.ExibeDados(0);
        // A snapshot of the weighing's rows, compared after the window closes to show that nothing
        // was written.
        const QStringList Antes = LinhasPesagem(E.Folder.DatabasePath());
        // Questions would be accepted, so the final check that none was asked is meaningful.
        E.Record.Answer = true;
        E.Clica(0);
        E.NaJanela(E.Form.BtnModPesagSaida, [&](TFormPesagem& J) {
            // Polled until the notice about the complete weighing arrives.
            QTRY_COMPARE(
                E.Record.Messages,
                QStringList{QStringLiteral(
                    "A pesagem 000000124 já está concluída e abre somente para consulta: uma pesagem "
                    "concluída não pode ser alterada nem pesada de novo.\r\nPara pesar o veículo "
                    "outra vez, use \"Nova pesagem\".")});
            QCOMPARE(J.FramePesagem->EditNumero->text(), QStringLiteral("000000124"));
            QCOMPARE(J.FramePesagem->CboxTipo->currentText(), Tipo);
            QVERIFY(!J.FramePesagem->CboxTipo->isEnabled());
            QCOMPARE(J.FrameVeiculo->EditPlaca->text(), QStringLiteral("FEC4A56"));
            QVERIFY(!J.FrameLeitura->isVisible());
            QVERIFY(!J.BtnGravar->isEnabled());
            QVERIFY(J.TextConsulta->isVisible() && !J.TextAtalhos->isVisible());
            // Every visible focusable child must be disabled; a failure names the widget's class.
            for (QWidget* Controle : J.findChildren<QWidget*>())
                if (Controle->isVisibleTo(&J) && Controle->focusPolicy() != Qt::NoFocus)
                    QVERIFY2(!Controle->isEnabled(), Controle->metaObject()->className());
            // The operator's keys lead nowhere: no typing, no search, no save.
            QWidget* Foco = QApplication::focusWidget() ? QApplication::focusWidget() : &J;
            QVERIFY(Foco == &J);
            // These keys include search, read and save keys; none may open a search, start a read
            // or save, which the null FramePesquisa, the single message and the unchanged rows
            // confirm.
            for (const Qt::Key Tecla : {Qt::Key_Tab, Qt::Key_A, Qt::Key_F3, Qt::Key_Return, Qt::Key_F4,
                                        Qt::Key_F6, Qt::Key_F8, Qt::Key_F9})
                QTest::keyClick(Foco, Tecla);
            // Double-clicking the driver's name must not open a search either.
            QTest::mouseDClick(J.FrameMotorista->EditNome, Qt::LeftButton);
            QVERIFY(!J.FramePesquisa);
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QCOMPARE(E.Record.Messages.size(), 1);
            // The data tag's spaces become underscores in the file name, for example
            // pesagem_consulta_exit_weighed.png.
            Salva(J, QStringLiteral("pesagem_consulta_%1.png")
                         .arg(QString::fromUtf8(QTest::currentDataTag())
                                  .replace(QLatin1Char(' '), QLatin1Char('_'))));
            QTest::keyClick(Foco, Qt::Key_Escape);
            QVERIFY(!J.isVisible());
            // Esc closes with mrClose, and no question is asked.
            QCOMPARE(J.ModalResult(), ModalForm::mrClose);
        });
        QVERIFY(E.Record.Questions.isEmpty());
        QCOMPARE(LinhasPesagem(E.Folder.DatabasePath()), Antes);
    }

    // Another station weighs the exit while this window is open on it: "Gravar" is refused, says
    // why, keeps the window, and the rows stay as the other station left them.
    void ExitWeighedElsewhereIsRefused() {
        Estacao E;
        E.Pesagem(5, 123, QStringLiteral("ABC1D23"));
        E.Clica(0);
        E.NaJanela(E.Form.BtnModPesagSaida, [&](TFormPesagem& J) {
            QVERIFY(J.BtnGravar->isEnabled() && E.Record.Messages.isEmpty());
            // The other station's exit reading, 14000 for weighing 5, is written straight to the
            // file while this window is open on it.
            ExecOnFile(
                E.Folder.DatabasePath(),
                QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (5, 1, 14000)"));
            const QStringList Antes = LinhasPesagem(E.Folder.DatabasePath());
            J.FrameLeitura->EditPeso->setFocus();
            J.FrameLeitura->EditPeso->selectAll();
            TypeText(J.FrameLeitura->EditPeso, QStringLiteral("12800"));
            QTest::keyClick(J.FrameLeitura->EditPeso, Qt::Key_Return);
            // The typed weight goes through the typed-weight save; the complete weighing refuses
            // it before anything is written.
            GravaPesoDigitado(J);
            QVERIFY(J.isVisible());
            QCOMPARE(
                E.Record.Messages,
                QStringList{QStringLiteral(
                    "Não foi possível gravar as informações.\r\nA pesagem 000000123 já está concluída e não "
                    "pode ser alterada nem pesada de novo. Para pesar o veículo outra vez, use \"Nova "
                    "pesagem\".")});
            QCOMPARE(LinhasPesagem(E.Folder.DatabasePath()), Antes);
        });
        // The rows hold the other station's values: exit 14000, and net 14000 − 30000 = −16000.
        QCOMPARE(E.Value(QStringLiteral("SELECT SAIDA_PESO || '|' || PESO_LIQUIDO FROM PESAGEM")),
                 QStringLiteral("14000|-16000"));
    }

    void RefusedSaveKeepsTheWindow() {
        Estacao E;
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            QTest::keyClicks(J.FrameVeiculo->EditPlaca, QStringLiteral("XYZ9999"));
            QTest::keyClick(J.FrameVeiculo->EditPlaca, Qt::Key_Return);
            // The reading names a scale that is not registered: the database refuses the save.
            CachedRecordSet& Leitura = J.Dados()->CdsLeitura;
            Leitura.Edit();
            // The reading's scale key 7 makes the database refuse the save, as the comment above
            // says; the weight is set directly on the record.
            Leitura.FieldByName(QStringLiteral("IDC_BALANCA")).SetAsInteger(7);
            Leitura.FieldByName(QStringLiteral("PESO")).SetAsFloat(15000);
            GravaPesoDigitado(J); // the weight set here counts as typed
            QVERIFY(J.isVisible());
            // The refusal keeps what the window held, the plate included.
            QCOMPARE(J.FrameVeiculo->EditPlaca->text(), QStringLiteral("XYZ9999"));
            QCOMPARE(E.Record.Messages, QStringList{QStringLiteral(
                                            "Não foi possível gravar as informações.\r\nUm dos cadastros "
                                            "informados não existe, ou o registro ainda é usado por outro: "
                                            "confira os dados e tente de novo.")});
        });
        // The refused save left no weighing row.
        QCOMPARE(E.Value(QStringLiteral("SELECT count(*) FROM PESAGEM")), QStringLiteral("0"));
    }

    // A scale state is never shown nor saved as a weight: the display shows dashes and the message
    // names the state. A weight typed by hand is saved.
    void SaveNeedsAWeight_data() {
        QTest::addColumn<int>("Estado");
        QTest::addColumn<double>("Lido");
        QTest::addColumn<QString>("Mostrado");
        QTest::addColumn<QString>("Mensagem");
        const QString Tracos = QStringLiteral("-----");
        // Estado −1 selects a silent simulator instead of a state; Lido is what PESO holds after
        // the read, and each row gives its own negative value.
        QTest::newRow("silent indicator")
            << -1 << -9.0 << Tracos
            << QStringLiteral("Sem resposta da balança!\r\nConfira a ligação e tente nova leitura.");
        QTest::newRow("unstable") << int(Toledo::State::Unstable) << -1.0 << Tracos
                                  << QStringLiteral("Peso Instavel! \r\nTente Nova Leitura");
        QTest::newRow("negative") << int(Toledo::State::Negative) << -2.0 << Tracos
                                  << QStringLiteral("Peso Negativo!");
        QTest::newRow("overload") << int(Toledo::State::Overload) << -10.0 << Tracos
                                  << QStringLiteral("Sobrepeso!");
        // A stable zero shows "0", not dashes, yet it is still no weight that can be saved.
        QTest::newRow("nothing on the scale")
            << int(Toledo::State::Stable) << 0.0 << QStringLiteral("0")
            << QStringLiteral("TimeOut!\r\nColoque o produto sobre a Balança!");
    }
    void SaveNeedsAWeight() {
        QFETCH(int, Estado);
        QFETCH(double, Lido);
        QFETCH(QString, Mostrado);
        QFETCH(QString, Mensagem);
        Estacao E;
        E.Simulador->SetWeight(0);
        // A negative Estado means no answer at all; any other value is sent as the scale's state.
        if (Estado < 0)
            E.Simulador->SetNoAnswer(true);
        else
            E.Simulador->SetState(Toledo::State(Estado));
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            // Monitoring is off, so only the "=" read sets the record.
            J.FrameLeitura->CheckBalMonitorar->setChecked(false);
            QTest::mouseClick(J.FrameLeitura->BtnAtivar, Qt::LeftButton);
            LePeso(*J.FrameLeitura);
            QCOMPARE(J.Dados()->CdsLeitura.FieldByName(QStringLiteral("PESO")).AsFloat(), Lido);
            QCOMPARE(J.FrameLeitura->EditPeso->text(), Mostrado);
            QCOMPARE(J.FrameLeitura->TextBalMensagem->text(), Mensagem);
            if (Estado == int(Toledo::State::Unstable)) Salva(J, QStringLiteral("pesagem_estado.png"));
            // Passing through the display leaves the state in the record.
            J.FrameLeitura->EditPeso->setFocus();
            // Enter on the display without typing must not turn the state into a weight.
            QTest::keyClick(J.FrameLeitura->EditPeso, Qt::Key_Return);
            QCOMPARE(J.Dados()->CdsLeitura.FieldByName(QStringLiteral("PESO")).AsFloat(), Lido);
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QVERIFY(J.isVisible());
            // Every row is refused with the same text, whatever state was read.
            QCOMPARE(E.Record.Messages, QStringList{QStringLiteral("Sem leitura válida da balança.")});
            QCOMPARE(E.Value(QStringLiteral("SELECT count(*) FROM PESAGEM")), QStringLiteral("0"));
            // Ctrl+A selects the display text, so 15000 replaces it; that typed weight is then
            // saved as the entry.
            QTest::keyClick(J.FrameLeitura->EditPeso, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(J.FrameLeitura->EditPeso, QStringLiteral("15000"));
            QTest::keyClick(J.FrameLeitura->EditPeso, Qt::Key_Return);
            GravaPesoDigitado(J);
            QVERIFY(!J.isVisible());
        });
        QCOMPARE(E.Value(QStringLiteral("SELECT ENTRADA_PESO FROM PESAGEM")), QStringLiteral("15000"));
    }

    // "Gravar" stores a stable weight read a moment ago, or a weight typed by hand while the station
    // allows it; otherwise it says why and stores nothing.
    // Stores settings written "key=value".
    static void GravaAjustes(const QStringList& Ajustes) {
        // Each setting splits at its first '=': section(0, 0) is the key and section(1) the rest,
        // so "a=b=c" stores key a with value b=c. Grava is called once per setting.
        for (const QString& Ajuste : Ajustes)
            TConfiguracao(DataLocal->Conexao)
                .Grava({{Ajuste.section(QLatin1Char('='), 0, 0), Ajuste.section(QLatin1Char('='), 1)}});
    }
    void SavingGuard_data() {
        QTest::addColumn<QStringList>("Ajustes"); // key=value stored before the window opens
        QTest::addColumn<QString>("Acao");        // "ler", "ler e esperar", "digitar"
        QTest::addColumn<QString>("Recusa");      // empty: saved
        // Default settings and a read weight: saved.
        QTest::newRow("stable and fresh") << QStringList{} << "ler" << QString();
        // With these two settings the read never settles; the message then reports 0,5 s, the 500
        // ms timeout written with a decimal comma.
        QTest::newRow("never stable")
            << QStringList{"balanca.estavel.leituras=50", "balanca.estavel.timeout.ms=500"} << "ler"
            << QStringLiteral("Peso instável: aguarde a balança estabilizar.");
        // The test waits until the reading is 1000 ms old, which passes the 1 s validity set here.
        QTest::newRow("stable, then old") << QStringList{"balanca.validade.s=1"} << "ler e esperar"
                                          << QStringLiteral("Leitura antiga: leia o peso novamente.");
        QTest::newRow("typed, allowed by default") << QStringList{} << "digitar" << QString();
        // balanca.peso_manual=0 refuses a typed weight, also when it is typed over a weight read
        // from the scale.
        QTest::newRow("typed, refused")
            << QStringList{"balanca.peso_manual=0"} << "digitar"
            << QStringLiteral("Peso digitado não é permitido nesta estação: leia o peso na balança.");
        QTest::newRow("typed over a reading, refused")
            << QStringList{"balanca.peso_manual=0"} << "ler e digitar"
            << QStringLiteral("Peso digitado não é permitido nesta estação: leia o peso na balança.");
    }
    void SavingGuard() {
        QFETCH(QStringList, Ajustes);
        QFETCH(QString, Acao);
        QFETCH(QString, Recusa);
        Estacao E;
        E.Simulador->SetWeight(30000);
        GravaAjustes(Ajustes);
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            TFrameLeitura& Leitura = *J.FrameLeitura;
            DigitaPlaca(J, QStringLiteral("ABC1D23"));
            Leitura.CheckBalMonitorar->setChecked(false);
            // Before any read, the stability label is empty.
            QCOMPARE(Leitura.TextEstavel->text(), QString());
            // The prefix "ler" covers "ler", "ler e esperar" and "ler e digitar"; the suffix test
            // below covers "digitar" and "ler e digitar".
            if (Acao.startsWith(QLatin1String("ler"))) {
                QTest::mouseClick(Leitura.BtnAtivar, Qt::LeftButton);
                LePeso(Leitura);
                QCOMPARE(Leitura.EditPeso->text(), QStringLiteral("30000"));
                // Only the never-stable row's refusal marks a read that did not settle.
                const bool Estavel =
                    Recusa != QStringLiteral("Peso instável: aguarde a balança estabilizar.");
                QCOMPARE(Leitura.TextEstavel->text(),
                         Estavel ? QStringLiteral("ESTÁVEL") : QStringLiteral("INSTÁVEL"));
                // Right after the read its age shows as "há 0 s".
                QCOMPARE(Leitura.TextIdade->text(), QStringLiteral("há 0 s"));
                if (!Estavel)
                    QCOMPARE(Leitura.TextBalMensagem->text(),
                             QStringLiteral("Peso instável: a balança não estabilizou em 0,5 s."));
            }
            if (Acao == QLatin1String("ler e esperar"))
                QTRY_VERIFY_WITH_TIMEOUT(DataBalanca->IdadeLeitura() >= 1000, 3000);
            if (Acao.endsWith(QLatin1String("digitar"))) {
                Leitura.EditPeso->setFocus();
                Leitura.EditPeso->selectAll();
                TypeText(Leitura.EditPeso, QStringLiteral("15000"));
                QTest::keyClick(Leitura.EditPeso, Qt::Key_Return);
            }
            auto Grava = [&] { QTest::mouseClick(J.BtnGravar, Qt::LeftButton); };
            // Only an allowed typed weight reaches the reason dialog; refused rows get their
            // message from Gravar directly.
            if (Acao == QLatin1String("digitar") && Recusa.isEmpty())
                // A typed weight is confirmed with its reason.
                NaJanela<TDialogoPesoDigitado>(Grava, [](TDialogoPesoDigitado& D) {
                    TypeText(D.EditMotivo, QStringLiteral("balança sem comunicação"));
                    QTest::keyClick(D.EditMotivo, Qt::Key_Return);
                });
            else
                Grava();
            // A refusal keeps the window open and produces exactly its one message.
            QCOMPARE(J.isVisible(), !Recusa.isEmpty());
            QCOMPARE(E.Record.Messages, Recusa.isEmpty() ? QStringList() : QStringList{Recusa});
        });
        // The reading row as weight|message|connected; empty when no row was stored.
        const QString Guardada =
            E.Value(QStringLiteral("SELECT CAST(PESO AS INTEGER) || '|' || MENSAGEM || '|' || CONECTADO"
                                   " FROM PESAGEM_LEITURA"));
        if (!Recusa.isEmpty()) QCOMPARE(Guardada, QString());
        if (Recusa.isEmpty()) {
            const bool Digitado = Acao == QLatin1String("digitar");
            // A typed weight is stored with "Peso digitado" and not connected; a read one with the
            // scale's message and connected.
            QCOMPARE(Guardada, Digitado ? QStringLiteral("15000|Peso digitado|0")
                                        : QStringLiteral("30000|Leitura OK !|1"));
            // The card marks a typed weight beside it.
            QCOMPARE(E.Form.ListaPesagem()->Card(0).EntradaPeso,
                     Digitado ? QStringLiteral("PESO DIGITADO 15000 Kg") : QStringLiteral("30000 Kg"));
        }
    }

    // A weight typed by hand is saved only once confirmed with a reason of at least ten characters
    // (spaces around it do not count), in one dialog: Enter confirms a valid reason, Esc goes back
    // unsaved. A weight read from the scale is saved without a question. Either way the reading and
    // the new weighing name the station's user of the moment.
    void TypedWeightIsConfirmed_data() {
        QTest::addColumn<QString>("Acao");     // "ler", "digitar", "ler e digitar"
        QTest::addColumn<QString>("Digitado"); // typed into the weight
        QTest::addColumn<QString>("Motivo");   // typed into the reason
        QTest::addColumn<int>("Tecla");        // pressed in the reason
        QTest::addColumn<QString>("Pergunta"); // empty: none asked
        QTest::addColumn<bool>("Gravou");
        // 27500 is shown with a dot for thousands: 27.500 kg.
        const QString Pergunta = QStringLiteral("Gravar o peso digitado de 27.500 kg?");
        const QString Motivo = QStringLiteral("balança sem comunicação");
        QTest::newRow("typed, Enter") << "digitar"
                                      << "27500" << Motivo << int(Qt::Key_Return) << Pergunta << true;
        QTest::newRow("typed, Esc") << "digitar"
                                    << "27500" << Motivo << int(Qt::Key_Escape) << Pergunta << false;
        // Trimmed, the reason has 9 characters, one short of the ten required: Gravar stays
        // disabled, Enter leaves the dialog open, and nothing is saved.
        QTest::newRow("typed, nine characters and spaces, Enter")
            << "digitar"
            << "27500" << QStringLiteral("   123456789   ") << int(Qt::Key_Return) << Pergunta << false;
        // " 1234567890 " trims to exactly ten characters, which is enough.
        QTest::newRow("typed, ten characters, Enter")
            << "digitar"
            << "27500" << QStringLiteral(" 1234567890 ") << int(Qt::Key_Return) << Pergunta << true;
        // "1234,5" is read with a decimal comma and repeated as 1.234,5.
        QTest::newRow("typed with decimals")
            << "digitar"
            << "1234,5" << Motivo << int(Qt::Key_Return)
            << QStringLiteral("Gravar o peso digitado de 1.234,5 kg?") << true;
        QTest::newRow("typed over a reading") << "ler e digitar"
                                              << "27500" << Motivo << int(Qt::Key_Return) << Pergunta << true;
        // A read weight asks nothing, so the key column is unused here.
        QTest::newRow("read") << "ler" << QString() << QString() << 0 << QString() << true;
    }
    void TypedWeightIsConfirmed() {
        QFETCH(QString, Acao);
        QFETCH(QString, Digitado);
        QFETCH(QString, Motivo);
        QFETCH(int, Tecla);
        QFETCH(QString, Pergunta);
        QFETCH(bool, Gravou);
        Estacao E;
        E.Simulador->SetWeight(30000);
        // Another user than the one the program starts with is at the station.
        ExecOnFile(E.Folder.DatabasePath(),
                   QStringLiteral("INSERT INTO PESSOA (IDC_PESSOA, NOME) VALUES (7, 'BRUNO SOUZA');"
                                  "INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (7);"));
        // The station's user becomes 7 before the window opens, so both records below must name
        // it.
        E.Form.SetIdcUsuario(7);
        // Computed as the dialog is expected to judge it: the trimmed length against MinimoMotivo.
        const bool Valido = Motivo.trimmed().size() >= TDialogoPesoDigitado::MinimoMotivo;
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            TFrameLeitura& Leitura = *J.FrameLeitura;
            DigitaPlaca(J, QStringLiteral("ABC1D23"));
            Leitura.CheckBalMonitorar->setChecked(false);
            if (Acao.startsWith(QLatin1String("ler"))) {
                Ativa(Leitura);
                LePeso(Leitura);
            }
            if (Acao.endsWith(QLatin1String("digitar"))) {
                Leitura.EditPeso->setFocus();
                Leitura.EditPeso->selectAll();
                TypeText(Leitura.EditPeso, Digitado);
                QTest::keyClick(Leitura.EditPeso, Qt::Key_Return);
            }
            auto Grava = [&] { QTest::mouseClick(J.BtnGravar, Qt::LeftButton); };
            if (Pergunta.isEmpty()) {
                Grava();
            } else {
                NaJanela<TDialogoPesoDigitado>(Grava, [&](TDialogoPesoDigitado& D) {
                    QCOMPARE(D.TextPergunta->text(), Pergunta);
                    // The dialog opens with the focus in the reason, and Gravar disabled while the
                    // reason is empty.
                    QCOMPARE(QApplication::focusWidget(), D.EditMotivo);
                    QVERIFY(!D.BtnGravar->isEnabled());
                    TypeText(D.EditMotivo, Motivo);
                    QCOMPARE(D.BtnGravar->isEnabled(), Valido);
                    if (QTest::currentDataTag() == QLatin1String("typed, Enter"))
                        Salva(D, QStringLiteral("peso_digitado_motivo.png"));
                    // The int column is turned back into a key for the click.
                    QTest::keyClick(D.EditMotivo, Qt::Key(Tecla));
                    // Enter with too short a reason leaves the dialog waiting for it.
                    QCOMPARE(D.isVisible(), !Valido && Tecla == Qt::Key_Return);
                });
            }
            QCOMPARE(J.isVisible(), !Gravou);
            // The reason dialog is no recorded question: Questions stays empty throughout.
            QVERIFY(E.Record.Questions.isEmpty());
            QVERIFY(E.Record.Messages.isEmpty());
        });
        // One reading row when saved; none after Esc or a reason that is too short.
        QCOMPARE(E.Value(QStringLiteral("SELECT count(*) FROM PESAGEM_LEITURA")),
                 Gravou ? QStringLiteral("1") : QStringLiteral("0"));
        if (!Gravou) return;
        // The reading's author and the weighing's operator are both user 7.
        QCOMPARE(E.Value(QStringLiteral("SELECT IDC_USUARIO || ' ' || NOME FROM PESAGEM_LEITURA_AUTOR")),
                 QStringLiteral("7 BRUNO SOUZA"));
        QCOMPARE(E.Value(QStringLiteral("SELECT IDC_OPERADOR || ' ' || NOME FROM PESAGEM_OPERADOR")),
                 QStringLiteral("7 BRUNO SOUZA"));
        // A typed weight's reason is stored trimmed; for a read weight no row exists and Value
        // gives an empty string.
        QCOMPARE(E.Value(QStringLiteral("SELECT MOTIVO FROM PESAGEM_LEITURA_MOTIVO")),
                 Pergunta.isEmpty() ? QString() : Motivo.trimmed());
        // Every saved entry is audited without a reason; a typed weight adds a PESO_DIGITADO entry
        // carrying the trimmed reason.
        QCOMPARE(E.Value(QStringLiteral(
                     "SELECT group_concat(ACAO || '|' || coalesce(MOTIVO, ''), ',') FROM AUDITORIA"
                     " WHERE ACAO IN ('PESAGEM_ENTRADA', 'PESO_DIGITADO')")),
                 Pergunta.isEmpty() ? QStringLiteral("PESAGEM_ENTRADA|")
                                    : QStringLiteral("PESAGEM_ENTRADA|,PESO_DIGITADO|") + Motivo.trimmed());
    }

    // "Gravar" refuses a weighing without an entry the station requires, naming it and putting the
    // focus on it, before any question about the weight.
    void RequiredFields_data() {
        QTest::addColumn<QString>("Obrigatorios");   // pesagem.obrigatorios; empty: not stored
        QTest::addColumn<QStringList>("Informados"); // entries given a name
        QTest::addColumn<QString>("Falta");          // the entry refused; empty: saved
        QTest::addColumn<QString>("Recusa");
        const QStringList Todos{"motorista", "pessoa", "local", "produto"};
        QTest::newRow("none required") << QString() << QStringList{} << QString() << QString();
        // Driver and product are required but only driver and customer are given, so the product
        // is the one named.
        QTest::newRow("produto missing")
            << "motorista,produto" << QStringList{"motorista", "pessoa"} << "produto"
            << QStringLiteral("Informe o produto: esta estação exige produto em toda pesagem.");
        // The pessoa entry is named as on screen, "cliente/fornecedor".
        QTest::newRow("pessoa missing, named as on screen")
            << "pessoa,local" << QStringList{"local"} << "pessoa"
            << QStringLiteral("Informe o cliente/fornecedor: esta estação exige cliente/fornecedor em toda "
                              "pesagem.");
        // All four entries are required and all four given: saved.
        QTest::newRow("all present") << Todos.join(QLatin1Char(',')) << Todos << QString() << QString();
    }
    void RequiredFields() {
        QFETCH(QString, Obrigatorios);
        QFETCH(QStringList, Informados);
        QFETCH(QString, Falta);
        QFETCH(QString, Recusa);
        Estacao E;
        if (!Obrigatorios.isEmpty()) GravaAjustes({QStringLiteral("pesagem.obrigatorios=") + Obrigatorios});
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            // Maps each setting name to its lookup type and to the edit that must get the focus
            // when it is missing.
            const std::map<QString, std::pair<TTipoPesquisa, QLineEdit*>> Entradas{
                {QStringLiteral("motorista"), {TTipoPesquisa::Motorista, J.FrameMotorista->EditNome}},
                {QStringLiteral("pessoa"), {TTipoPesquisa::Pessoa, J.FramePessoa->EditNome}},
                {QStringLiteral("local"), {TTipoPesquisa::Local, J.FrameLocal->EditNome}},
                {QStringLiteral("produto"), {TTipoPesquisa::Produto, J.FrameProduto->EditNome}}};
            DigitaPlaca(J, QStringLiteral("ABC1D23"));
            for (const QString& Nome : Informados) {
                // Each given entry gets an upper-case NOME on the record InstantaneoPesquisa
                // returns for its type, as a chosen lookup would leave it.
                CachedRecordSet& Instantaneo = J.Dados()->InstantaneoPesquisa(Entradas.at(Nome).first);
                Instantaneo.Edit();
                Instantaneo.FieldByName(QStringLiteral("NOME")).SetAsString(Nome.toUpper());
            }
            // A typed weight is present, so only the required-entry rule can refuse.
            J.FrameLeitura->EditPeso->setFocus();
            TypeText(J.FrameLeitura->EditPeso, QStringLiteral("15000"));
            QTest::keyClick(J.FrameLeitura->EditPeso, Qt::Key_Return);
            // Refused anyway, the weight is not asked about.
            if (Falta.isEmpty())
                GravaPesoDigitado(J);
            else
                QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QCOMPARE(J.isVisible(), !Falta.isEmpty());
            QCOMPARE(E.Record.Messages, Falta.isEmpty() ? QStringList() : QStringList{Recusa});
            // The focus on the missing entry's edit is polled, since it may arrive after the
            // message.
            if (!Falta.isEmpty()) QTRY_VERIFY(Entradas.at(Falta).second->hasFocus());
        });
        QCOMPARE(E.Value(QStringLiteral("SELECT count(*) FROM PESAGEM")),
                 Falta.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // "Gravar" pressed while "=" still waits for a stable weight: one press saves when the reading
    // ends, or gives the refusal; closing the window meanwhile drops the save.
    void SaveWaitsForTheReading_data() {
        QTest::addColumn<QStringList>("Ajustes");
        QTest::addColumn<bool>("Fecha");
        QTest::addColumn<QString>("Recusa"); // empty: saved
        // Default settings: the single Gravar press saves once the read settles.
        QTest::newRow("settles") << QStringList{} << false << QString();
        // A 1500 ms timeout that never settles; the message reports it as "1,5 s".
        QTest::newRow("never settles")
            << QStringList{"balanca.estavel.leituras=50", "balanca.estavel.timeout.ms=1500"} << false
            << QStringLiteral("Peso instável: aguarde a balança estabilizar.");
        // Esc with the discard accepted, while the read and the save still wait.
        QTest::newRow("closed meanwhile") << QStringList{} << true << QString();
    }
    void SaveWaitsForTheReading() {
        QFETCH(QStringList, Ajustes);
        QFETCH(bool, Fecha);
        QFETCH(QString, Recusa);
        Estacao E;
        E.Simulador->SetWeight(30000);
        GravaAjustes(Ajustes);
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            TFrameLeitura& Leitura = *J.FrameLeitura;
            DigitaPlaca(J, QStringLiteral("ABC1D23"));
            Leitura.CheckBalMonitorar->setChecked(false);
            Ativa(Leitura);
            QTest::mouseClick(Leitura.BtnLerPeso, Qt::LeftButton);
            QVERIFY(DataBalanca->Lendo());
            // Pressed during the read, Gravar keeps the window, disables itself and shows the
            // waiting text, with no message yet.
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QVERIFY(J.isVisible() && !J.BtnGravar->isEnabled());
            QCOMPARE(Leitura.TextBalMensagem->text(), QStringLiteral("Aguardando peso estável…"));
            QVERIFY(E.Record.Messages.isEmpty());
            if (Fecha) {
                E.Record.Answer = true; // asked to discard what was typed and read
                QTest::keyClick(&J, Qt::Key_Escape);
                QVERIFY(!J.isVisible());
                return;
            }
            // Every reading of the request keeps the wait in view.
            QTRY_VERIFY(DataBalanca->IdadeLeitura().has_value());
            QCOMPARE(Leitura.TextBalMensagem->text(), QStringLiteral("Aguardando peso estável…"));
            Salva(J, QStringLiteral("pesagem_aguardando.png"));
            // Up to 10 s for the request to end; then the window is gone if saved, or stays open
            // with the refusal and Gravar enabled again.
            QTRY_VERIFY_WITH_TIMEOUT(!DataBalanca->Lendo(), 10000);
            QCOMPARE(J.isVisible(), !Recusa.isEmpty());
            QCOMPARE(E.Record.Messages, Recusa.isEmpty() ? QStringList() : QStringList{Recusa});
            if (Recusa.isEmpty()) return;
            QVERIFY(J.BtnGravar->isEnabled());
            QCOMPARE(Leitura.TextBalMensagem->text(),
                     QStringLiteral("Peso instável: a balança não estabilizou em 1,5 s."));
        });
        // Any pending read must end before the file is checked; only the settling row stores its
        // 30000.
        QTRY_VERIFY_WITH_TIMEOUT(!DataBalanca->Lendo(), 10000);
        QCOMPARE(E.Value(QStringLiteral("SELECT group_concat(CAST(PESO AS INTEGER)) FROM PESAGEM_LEITURA")),
                 Recusa.isEmpty() && !Fecha ? QStringLiteral("30000") : QString());
        if (Fecha) QVERIFY(E.Record.Messages.isEmpty());
    }

    // "=" reads the scale the station stores: before "+" has been pressed, and after the settings
    // changed while the scale was active.
    void ReadsTheStoredScale() {
        Estacao E;
        E.Simulador->SetWeight(30000);
        // A second simulator answering 12000, used after the settings change.
        ToledoSimulatorThread Outra;
        Outra->SetLayout(Toledo::Layout::C);
        Outra->SetWeight(12000);
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            TFrameLeitura& Leitura = *J.FrameLeitura;
            Leitura.CheckBalMonitorar->setChecked(false);
            // "=" reads the stored scale before "+" was ever pressed, getting the first
            // simulator's 30000.
            LePeso(Leitura);
            QCOMPARE(Leitura.EditPeso->text(), QStringLiteral("30000"));
            Ativa(Leitura);
            // The setting changes while the scale is on; the next "=" reads 12000 from the other
            // simulator, and the link still shows as on.
            E.UsaBalanca(Outra.Port()); // as the settings window stores it
            LePeso(Leitura);
            QCOMPARE(Leitura.EditPeso->text(), QStringLiteral("12000"));
            QCOMPARE(Leitura.TextLigacao->text(), QStringLiteral("Balança ligada"));
        });
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // An error in a handler reaches the operator once, and the window goes on as it was.
    void FailedActivationIsReportedOnce() {
        Estacao E;
        quint16 Fechada = 0; // a port nobody listens on
        {
            QTcpServer Servidor;
            Servidor.listen(QHostAddress::LocalHost);
            Fechada = Servidor.serverPort();
        }
        E.UsaBalanca(Fechada);
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            TFrameLeitura& Leitura = *J.FrameLeitura;
            QTest::mouseClick(Leitura.BtnAtivar, Qt::LeftButton);
            // The socket error reaches the operator exactly once, polled because the activation
            // fails asynchronously.
            QTRY_COMPARE(E.Record.Messages.size(), 1);
            QVERIFY2(E.Record.Messages[0].startsWith(QStringLiteral("Erro de socket")),
                     qPrintable(E.Record.Messages[0]));
            QVERIFY(Leitura.BtnAtivar->isEnabled() && Leitura.BtnDesativar->isEnabled() &&
                    Leitura.BtnLerPeso->isEnabled());
            // All three buttons are enabled again and the scale is not active.
            QVERIFY(!DataBalanca->Ativo());
        });
    }

    // A stored setting the program cannot use is reported when the scale is activated, and the
    // weight can still be typed and saved.
    void UnusableSettingLeavesTyping() {
        Estacao E;
        // The baud setting is stored as text that is no number.
        TConfiguracao(DataLocal->Conexao).Grava({{ChaveConfig::BalancaBaud, QStringLiteral("rápida")}});
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            QTest::mouseClick(J.FrameLeitura->BtnAtivar, Qt::LeftButton);
            // Compared without waiting: "+" reports the unusable setting at once.
            QCOMPARE(E.Record.Messages.size(), 1);
            QVERIFY2(E.Record.Messages[0].contains(QStringLiteral("\"rápida\" não é um número")),
                     qPrintable(E.Record.Messages[0]));
            QVERIFY(J.FrameLeitura->BtnAtivar->isEnabled() && !DataBalanca->Ativo());
            // "=" reports it as "+" does, and reads nothing.
            QTest::mouseClick(J.FrameLeitura->BtnLerPeso, Qt::LeftButton);
            QCOMPARE(E.Record.Messages.size(), 2);
            // "=" repeats the very same message and starts no read.
            QCOMPARE(E.Record.Messages[1], E.Record.Messages[0]);
            QVERIFY(!DataBalanca->Lendo() && J.FrameLeitura->BtnLerPeso->isEnabled());
            // A typed weight is still accepted and saved as the entry, 15000.
            TypeText(J.FrameLeitura->EditPeso, QStringLiteral("15000"));
            QTest::keyClick(J.FrameLeitura->EditPeso, Qt::Key_Return);
            GravaPesoDigitado(J);
            QVERIFY(!J.isVisible());
        });
        QCOMPARE(E.Value(QStringLiteral("SELECT ENTRADA_PESO FROM PESAGEM")), QStringLiteral("15000"));
    }

    // Tab walks the window as it reads, top to bottom and left to right, with no hidden stop;
    // Enter presses the focused button, and no button is drawn as a default one.
    void KeyboardWalksTheWindow() {
        Estacao E;
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            // No minimise, maximise or help buttons; only close.
            QCOMPARE(J.windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint),
                     Qt::WindowFlags());
            QVERIFY(J.windowFlags() & Qt::WindowCloseButtonHint);
            // "=" and "Gravar" come before the scale's switches: Tab never lands on "-" on the
            // way to a reading.
            const QList<QWidget*> Ordem = {J.FrameVeiculo->EditPlacaUF,
                                           J.FrameMotorista->EditNome,
                                           J.FrameMotorista->EditCPF,
                                           J.FrameMotorista->EditRG,
                                           J.FramePessoa->EditNome,
                                           J.FramePessoa->EditCNPJCPF,
                                           J.FramePessoa->EditIE,
                                           J.FrameLocal->EditNome,
                                           J.FrameProduto->EditNome,
                                           J.FrameLeitura->EditPeso,
                                           J.FrameLeitura->EditDataHora,
                                           J.FrameLeitura->BtnLerPeso,
                                           J.BtnGravar,
                                           J.FrameLeitura->CheckBalMonitorar,
                                           J.FrameLeitura->BtnAtivar,
                                           J.FrameLeitura->BtnDesativar,
                                           J.FrameVeiculo->EditPlaca};
            // Starting on the plate, each Tab must land on the next widget in the list; the list
            // ends back on the plate, so the cycle is closed with no hidden stop.
            QCOMPARE(QApplication::focusWidget(), J.FrameVeiculo->EditPlaca);
            for (QWidget* Proximo : Ordem) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), Proximo);
            }
            // With no default button, Enter in an edit commits it instead of pressing a button.
            for (QPushButton* Botao : J.findChildren<QPushButton*>())
                QVERIFY(!Botao->isDefault() && !Botao->autoDefault());
            // Every edit is named by its caption, and the widest document fits its edit.
            QCOMPARE(J.FrameMotorista->EditNome->accessibleName(), QStringLiteral("Motorista"));
            QCOMPARE(J.FramePessoa->EditCNPJCPF->accessibleName(), QStringLiteral("CNPJ/CPF"));
            QCOMPARE(J.FrameLeitura->EditPeso->accessibleName(), QStringLiteral("Peso"));
            // Every visible line edit has an accessible name; its placeholder identifies it on
            // failure.
            for (QLineEdit* Edit : J.findChildren<QLineEdit*>())
                if (Edit->isVisible())
                    QVERIFY2(!Edit->accessibleName().isEmpty(), qPrintable(Edit->placeholderText()));
            QLineEdit* Documento = J.FramePessoa->EditCNPJCPF;
            // The widest CNPJ form must fit the edit's contents rectangle with a 4 px margin.
            Documento->setText(QStringLiteral("12.345.678/0001-95"));
            QStyleOptionFrame Opcao;
            Opcao.initFrom(Documento);
            const QRect Texto =
                Documento->style()->subElementRect(QStyle::SE_LineEditContents, &Opcao, Documento);
            QVERIFY(Documento->fontMetrics().horizontalAdvance(Documento->text()) <= Texto.width() - 4);
            Documento->clear();
            J.BtnGravar->setFocus();
            // Enter on the focused Gravar presses it; with no reading that gives the
            // missing-weight message.
            QTest::keyClick(J.BtnGravar, Qt::Key_Return);
            QCOMPARE(E.Record.Messages, QStringList{QStringLiteral("Sem leitura válida da balança.")});
        });
    }

    // Each button says its key, and one line at the bottom says them all, whole in its width.
    void ShortcutsAreShown() {
        Estacao E;
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            const QList<std::pair<QPushButton*, QString>> Dicas = {
                {J.FrameLeitura->BtnAtivar, QStringLiteral("Ativar a balança (F6)")},
                {J.FrameLeitura->BtnDesativar, QStringLiteral("Desativar a balança (F7)")},
                {J.FrameLeitura->BtnLerPeso, QStringLiteral("Ler o peso (F8)")},
                {J.BtnGravar, QStringLiteral("Gravar a pesagem (F9 ou Alt+G)")}};
            for (const auto& [Botao, Dica] : Dicas)
                QCOMPARE(Botao->toolTip(), Dica);
            // The ampersand makes G the mnemonic, so Alt+G presses the button.
            QCOMPARE(J.BtnGravar->text(), QStringLiteral("&Gravar"));
            QLabel* Atalhos = J.TextAtalhos;
            QVERIFY(Atalhos->isVisible());
            QCOMPARE(Atalhos->text(),
                     QStringLiteral("F6 Ativar · F7 Desativar · F8 Ler peso · F9 Gravar · Esc Fechar"));
            // The shortcut line must fit its own width, end inside the window, and sit below the
            // reading panel.
            QVERIFY(Atalhos->fontMetrics().horizontalAdvance(Atalhos->text()) <= Atalhos->width());
            QVERIFY(Atalhos->mapTo(&J, Atalhos->rect().bottomRight()).x() < J.width());
            QVERIFY(Atalhos->mapTo(&J, QPoint()).y() > J.FrameLeitura->mapTo(&J, QPoint()).y());
            Salva(J, QStringLiteral("pesagem_atalhos.png"));
            // Alt+G presses "Gravar", as in every other window.
            QTest::keyClick(J.FrameVeiculo->EditPlaca, Qt::Key_G, Qt::AltModifier);
            QTRY_COMPARE(E.Record.Messages, QStringList{QStringLiteral("Sem leitura válida da balança.")});
        });
    }

    // A weighing by keyboard alone: the plate, the driver and the customer by lookup, the product
    // by F3, "=" and "Gravar". Each step's keys and where the focus is after it.
    void WeighingByKeyboard() {
        Estacao E;
        ExecOnFile(E.Folder.DatabasePath(),
                   QStringLiteral(
                       "INSERT INTO PESSOA (IDC_PESSOA, NOME, CPFCNPJ) VALUES (2, 'JOÃO DA SILVA', '111'),"
                       " (3, 'MARIA JOANA', '222');"
                       "INSERT INTO PESSOA_MOTORISTA (IDC_PESSOA, INATIVO) VALUES (2, 0);"
                       "INSERT INTO PRODUTO (IDC_PRODUTO, NOME, UN) VALUES (1, 'SOJA', 'KG'),"
                       " (2, 'MILHO', 'KG');"));
        E.Simulador->SetWeight(30000);
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            // A step types Texto, presses Tecla, and expects the focus on what Foco returns; Foco
            // is a function because the search edit exists only once a lookup has opened.
            struct Passo {
                QString Texto; // typed first
                Qt::Key Tecla;
                std::function<QWidget*()> Foco;
            };
            auto Pesquisa = [&J]() -> QWidget* { return J.FramePesquisa->EditPesquisa; };
            // Trace: plate + Enter goes to the state; GO + Enter to the driver; Enter on the empty
            // driver opens a search, where a name + Enter picks it and moves on to the customer;
            // the same for the customer, then the local; Tab goes to the product, F3 searches it,
            // and + Enter goes to the weight; F6 turns the scale on and F8 reads, with the focus
            // staying on the weight.
            const QList<Passo> Passos = {
                {QStringLiteral("ABC1D23"), Qt::Key_Return, [&J] { return J.FrameVeiculo->EditPlacaUF; }},
                {QStringLiteral("GO"), Qt::Key_Return, [&J] { return J.FrameMotorista->EditNome; }},
                {QString(), Qt::Key_Return, Pesquisa},
                {QStringLiteral("SILVA"), Qt::Key_Return, [&J] { return J.FramePessoa->EditNome; }},
                {QString(), Qt::Key_Return, Pesquisa},
                {QStringLiteral("MARIA"), Qt::Key_Return, [&J] { return J.FrameLocal->EditNome; }},
                {QString(), Qt::Key_Tab, [&J] { return J.FrameProduto->EditNome; }},
                {QString(), Qt::Key_F3, Pesquisa},
                {QStringLiteral("SOJA"), Qt::Key_Return, [&J] { return J.FrameLeitura->EditPeso; }},
                {QString(), Qt::Key_F6, [&J] { return J.FrameLeitura->EditPeso; }},
                {QString(), Qt::Key_F8, [&J] { return J.FrameLeitura->EditPeso; }}};
            QCOMPARE(QApplication::focusWidget(), J.FrameVeiculo->EditPlaca);
            int Teclas = 0;
            for (const Passo& P : Passos) {
                QWidget* Atual = QApplication::focusWidget();
                if (!P.Texto.isEmpty()) QTest::keyClicks(Atual, P.Texto);
                QTest::keyClick(Atual, P.Tecla);
                // Each step counts its characters plus its key: 8 + 3 + 1 + 6 + 1 + 6 + 1 + 1 + 5
                // + 1 + 1 = 34, and F9 makes 35.
                Teclas += int(P.Texto.size()) + 1;
                QCOMPARE(QApplication::focusWidget(), P.Foco());
            }
            // Activation and reading are asynchronous: the link, the weight (up to 15 s) and the
            // end of the read are each awaited before F9.
            QTRY_COMPARE(J.FrameLeitura->TextLigacao->text(), QStringLiteral("Balança ligada"));
            QTRY_COMPARE_WITH_TIMEOUT(J.FrameLeitura->EditPeso->text(), QStringLiteral("30000"), 15000);
            QTRY_VERIFY(!DataBalanca->Lendo());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
            ++Teclas;
            QTRY_VERIFY(!J.isVisible());
            QCOMPARE(J.ModalResult(), ModalForm::mrOk);
            QCOMPARE(Teclas, 35);
        });
        QCOMPARE(E.Value(QStringLiteral("SELECT PLACA || UF FROM PESAGEM_VEICULO")),
                 QStringLiteral("ABC1D23GO"));
        // The grid view holds the names chosen by lookup for driver, customer and product, with
        // the entry weight.
        QCOMPARE(E.Value(QStringLiteral("SELECT MOT_NOME || '|' || PES_NOME || '|' || PRD_NOME || '|' ||"
                                        " ENTRADA_PESO FROM VW_GRID_PESAGEM")),
                 QStringLiteral("JOÃO DA SILVA|MARIA JOANA|SOJA|30000"));
        QVERIFY(E.Record.Questions.isEmpty());
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // Esc or the close box on a weighing the operator touched asks first, "Não" being Enter's
    // answer; an untouched one closes at once.
    void CloseAsksWhenTouched_data() {
        // Toque: 0 nothing, 1 plate typed, 2 weight typed, 3 weight read with F8, 4 driver typed.
        QTest::addColumn<int>("Toque");
        QTest::addColumn<bool>("PerguntaAntes");
        QTest::newRow("untouched") << 0 << false;
        QTest::newRow("plate typed") << 1 << true;
        QTest::newRow("weight typed") << 2 << true;
        QTest::newRow("read with =") << 3 << true;
        QTest::newRow("driver typed") << 4 << true;
    }
    void CloseAsksWhenTouched() {
        QFETCH(int, Toque);
        QFETCH(bool, PerguntaAntes);
        Estacao E;
        E.Simulador->SetWeight(21000);
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            if (Toque == 1) QTest::keyClicks(J.FrameVeiculo->EditPlaca, QStringLiteral("ABC"));
            if (Toque == 2) QTest::keyClicks(J.FrameLeitura->EditPeso, QStringLiteral("15000"));
            if (Toque == 3) {
                J.FrameLeitura->CheckBalMonitorar->setChecked(false);
                Ativa(*J.FrameLeitura);
                // F8 sent to the window reads the weight.
                QTest::keyClick(&J, Qt::Key_F8);
                QTRY_COMPARE_WITH_TIMEOUT(J.FrameLeitura->EditPeso->text(), QStringLiteral("21000"), 15000);
            }
            if (Toque == 4) QTest::keyClicks(J.FrameMotorista->EditNome, QStringLiteral("J"));
            QTest::keyClick(&J, Qt::Key_Escape);
            if (!PerguntaAntes) {
                QVERIFY(!J.isVisible());
                return;
            }
            // The question was left unanswered by Record, which counts as "Não", so the window
            // stays open.
            QVERIFY(J.isVisible()); // answered "Não"
            QCOMPARE(E.Record.Questions, QStringList{QStringLiteral("Descartar esta pesagem?")});
            // The question is asked with "Não" as its default button.
            QCOMPARE(E.Record.Defaults, QList<TPadraoPergunta>{TPadraoPergunta::Nao});
            E.Record.Answer = true;
            // The close box asks a second time, now answered yes, and the window closes.
            J.close(); // the close box
            QVERIFY(!J.isVisible());
            QCOMPARE(E.Record.Questions.size(), 2);
        });
        // An untouched window never asks anything.
        QVERIFY(PerguntaAntes || E.Record.Questions.isEmpty());
        QCOMPARE(E.Value(QStringLiteral("SELECT count(*) FROM PESAGEM")), QStringLiteral("0"));
    }

    // The question as the operator sees it: over the window, "Não" taking Enter.
    void DiscardQuestionDefaultsToNo() {
        Estacao E;
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            // The question box is owned by the unique_ptr and is destroyed when the lambda ends.
            std::unique_ptr<QMessageBox> Caixa = VtmApplication::CaixaPergunta(
                QStringLiteral("Descartar esta pesagem?"), TPadraoPergunta::Nao);
            QCOMPARE(Caixa->defaultButton()->text(), QStringLiteral("&Não"));
            // The box's parent is the open weighing window, so it appears over it.
            QCOMPARE(Caixa->parentWidget(), &J);
            Caixa->show();
            QVERIFY(QTest::qWaitForWindowExposed(Caixa.get()));
            // The focus is on the default button, so Enter answers No.
            QCOMPARE(QApplication::focusWidget(), Caixa->defaultButton());
            Salva(*Caixa, QStringLiteral("pesagem_descartar.png"));
            QTest::keyClick(Caixa.get(), Qt::Key_Return);
            QCOMPARE(Caixa->result(), int(QMessageBox::No));
        });
    }

    void PanelsInOrder() {
        Estacao E;
        E.NaJanela(E.Form.BtnModNovo, [&](TFormPesagem& J) {
            // The weighing window opens at a fixed 816 by 672.
            QCOMPARE(J.size(), QSize(816, 672));
            const QList<QWidget*> Panels = {J.FramePesagem, J.FrameVeiculo, J.FrameMotorista, J.FramePessoa,
                                            J.FrameLocal,   J.FrameProduto, J.FrameLeitura};
            // Each panel's top lies below the previous one, so the panels read from top to bottom.
            for (int Index = 1; Index < Panels.size(); ++Index)
                QVERIFY(Panels[Index]->y() > Panels[Index - 1]->y());
            // The weighing panel's edits are all disabled in a new weighing.
            for (QLineEdit* Edit : J.FramePesagem->findChildren<QLineEdit*>())
                QVERIFY(!Edit->isEnabled());
        });
    }
};

VTM_TEST_MAIN(TestPesagem)
#include "tst_pesagem.moc"
