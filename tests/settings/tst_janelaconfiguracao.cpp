// The settings window: opened from the main window's menu, storing what the screen shows,
// refusing what cannot be used, and testing the scale live without storing anything.
#include "ArquivoDanificado.h"
#include "BancoDeTeste.h"
#include "Configuracao.h"
#include "ConfiguracaoBackup.h"
#include "DbConnection.h"
#include "Frame.MenuItem.h"
#include "GrupoBackup.h"
#include "InicioPrograma.h"
#include "JanelaPesagem.h"
#include "LoopbackPeer.h"
#include "TestSupportUi.h"
#include "UnitConfiguracao.h"
#include "UnitDataLocal.h"
#include "UnitFrameLeitura.h"
#include "UnitPesagem.h"
#include "UnitPrincipal.h"
#include "UnitRestauraCopia.h"
#include "UsoArquivo.h"
#include "VtmBAL.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

namespace {
struct Estacao {
    TestFolder Folder;
    Recorder Record;
    TFormPrincipal Form;
    Estacao() { Form.show(); }
    TConfiguracao Config() const { return TConfiguracao(DataLocal->Conexao); }
    // Opens the settings window from the menu and runs Work in it while it is shown.
    void NaConfiguracao(const std::function<void(TFormConfiguracao&)>& Work) {
        NaJanela<TFormConfiguracao>([this] { QTest::mouseClick(Form.MenuItemConfiguracao, Qt::LeftButton); },
                                    Work);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

void Escolhe(QComboBox* Combo, const QString& Valor) { Combo->setCurrentIndex(Combo->findData(Valor)); }

// The Alt letters of a window's buttons and labels, one per control.
QStringList LetrasAlt(QWidget& Janela) {
    static const QRegularExpression Letra(QStringLiteral("&([^&])"));
    QStringList Letras;
    for (QWidget* Filho : Janela.findChildren<QWidget*>()) {
        QString Texto;
        if (auto* Botao = qobject_cast<QAbstractButton*>(Filho)) Texto = Botao->text();
        if (auto* Rotulo = qobject_cast<QLabel*>(Filho)) Texto = Rotulo->text();
        const QRegularExpressionMatch Achou = Letra.match(Texto);
        if (Achou.hasMatch()) Letras << Achou.captured(1).toLower();
    }
    return Letras;
}

// The program's weighings, read on its own connection.
qint64 PesagensNoPrograma() {
    StatementPtr Contagem = DataLocal->Conexao.Prepare(QStringLiteral("SELECT count(*) FROM PESAGEM"));
    Contagem->Step();
    return Contagem->Int64(0);
}
} // namespace

class TestJanelaConfiguracao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void StoresWhatTheScreenShows() {
        Estacao E;
        E.NaConfiguracao([](TFormConfiguracao& J) {
            QCOMPARE(J.CboxModelo->currentText(), QStringLiteral("2 - Toledo"));
            QVERIFY(J.RadioTCP->isChecked() && !J.CboxParidade->isEnabled());
            QCOMPARE(J.EditEndereco->text(), QStringLiteral("127.0.0.1"));
            QCOMPARE(J.SpinPortaTCP->value(), 8080);
            QVERIFY(J.CheckMonitorar->isChecked() && J.TextProblemas->isHidden());
            Escolhe(J.CboxModelo, QStringLiteral("1"));
            J.EditEndereco->clear();
            TypeText(J.EditEndereco, QStringLiteral("10.0.0.5"));
            J.SpinPortaTCP->setValue(9000);
            Escolhe(J.CboxParidade, QStringLiteral("E"));
            J.CheckMonitorar->setChecked(false);
            QCOMPARE(J.SpinBloqueioMin->text(), QStringLiteral("nunca"));
            J.SpinBloqueioMin->setValue(10);
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QCOMPARE(J.ModalResult(), int(ModalForm::mrOk));
        });
        const TConfiguracao Config = E.Config();
        QCOMPARE(Config.Le(ChaveConfig::BalancaModelo), QStringLiteral("1"));
        QCOMPARE(Config.Le(ChaveConfig::BalancaPorta), QStringLiteral("TCP:10.0.0.5:9000"));
        QCOMPARE(Config.Le(ChaveConfig::BalancaParidade), QStringLiteral("E"));
        QCOMPARE(Config.Le(ChaveConfig::BalancaBaud), QString());
        QCOMPARE(Config.Le(ChaveConfig::BalancaMonitorar), QStringLiteral("0"));
        QCOMPARE(Config.Le(ChaveConfig::SessaoBloqueioMin), QStringLiteral("10"));
        // The weighing window's "Monitorar" starts as stored.
        NaJanelaPesagem(E.Form.BtnModNovo,
                        [](TFormPesagem& J) { QVERIFY(!J.FrameLeitura->CheckBalMonitorar->isChecked()); });
    }

    // The Backup section: what is stored, "Fazer backup agora" making a checked copy in the folder
    // and saying so, and what is typed stored by "Gravar".
    void BackupSection() {
        Estacao E;
        E.NaConfiguracao([&](TFormConfiguracao& J) {
            TGrupoBackup& Backup = *J.GrupoBackup;
            QCOMPARE(Backup.EditPasta->text(), QDir::toNativeSeparators(QStringLiteral("Base/Backup")));
            QCOMPARE(Backup.SpinIntervalo->value(), 24);
            QCOMPARE(Backup.SpinManter->value(), 30);
            // The copy of the start, then the one asked for.
            QTRY_VERIFY_WITH_TIMEOUT(Backup.BtnFazerAgora->isEnabled(), 30000);
            QTest::mouseClick(Backup.BtnFazerAgora, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(Backup.BtnFazerAgora->isEnabled(), 30000);
            QVERIFY2(Backup.TextSituacao->text().startsWith(QStringLiteral("Último backup: ")),
                     qPrintable(Backup.TextSituacao->text()));
            QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
            QVERIFY(J.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/configuracao_backup.png")));
            Backup.EditPasta->setText(QStringLiteral("E:/Copias"));
            Backup.SpinIntervalo->setValue(0);
            Backup.SpinManter->setValue(10);
            QCOMPARE(Backup.SpinIntervalo->text(), QStringLiteral("desligado"));
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
        });
        // The start's copy and the one asked for; one, when both were made within the same second.
        const qsizetype Copias =
            QDir(QStringLiteral("Base/Backup")).entryList({QStringLiteral("LOCAL-*.DB")}, QDir::Files).size();
        QVERIFY2(Copias == 1 || Copias == 2, qPrintable(QString::number(Copias)));
        const TConfiguracaoBackup Gravada = LeConfiguracaoBackup(E.Config());
        QCOMPARE(Gravada.Pasta, QStringLiteral("E:/Copias"));
        QCOMPARE(Gravada.IntervaloH, 0);
        QCOMPARE(Gravada.Manter, 10);
    }

    // "Restaurar…" in the Backup section, from the keyboard: the copies newest first with their
    // weighings, a damaged one marked and refused; Esc closes; a copy confirmed replaces the file,
    // which goes aside, and the program starts again on the copy.
    void RestoreFromTheBackupSection() {
        BancoDeTeste B;
        TConfiguracao(B.Local->Conexao).Grava({{ChaveConfig::BackupIntervaloH, QStringLiteral("0")}});
        B.Local.reset();
        B.Executa(
            QStringLiteral("INSERT INTO PESAGEM (TIPO, DATAHORA) VALUES (1, '2026-12-01 10:00:00.000')"));
        QVERIFY(QDir().mkpath(QStringLiteral("Base/Backup")));
        const QString Boa = QStringLiteral("Base/Backup/LOCAL-20261201-180000.DB");
        const QString Danificada = QStringLiteral("Base/Backup/LOCAL-20261210-180000.DB");
        QVERIFY(QFile::copy(B.Folder.DatabasePath(), Boa));
        QVERIFY(QFile::copy(B.Folder.DatabasePath(), Danificada));
        Danifica(Danificada, TDano::Meio);
        B.Executa(
            QStringLiteral("INSERT INTO PESAGEM (TIPO, DATAHORA) VALUES (1, '2026-12-14 09:00:00.000'), "
                           "(1, '2026-12-14 09:30:00.000')"));

        // In the restore window once it is open: Esc the first time, the good copy the second.
        auto NaRestauracao = [](TFormConfiguracao& J, bool Restaura) {
            bool Feito = false;
            NaJanela<TFormRestauraCopia>(
                [&] {
                    // Back from a window, the offscreen platform activates the one under it only when
                    // asked, and Alt letters reach the active window alone. A button's letter clicks
                    // it a moment later.
                    J.activateWindow();
                    QTRY_VERIFY(QApplication::activeWindow() == &J);
                    QTest::keyClick(&J, Qt::Key_U, Qt::AltModifier);
                    QVERIFY(QTest::qWaitFor([&] { return Feito; }));
                },
                [&](TFormRestauraCopia& R) {
                    QTRY_VERIFY_WITH_TIMEOUT(R.Lidas(), 20000);
                    QCOMPARE(R.ListaCopias->topLevelItemCount(), 2);
                    const QTreeWidgetItem* Nova = R.ListaCopias->topLevelItem(0);
                    const QTreeWidgetItem* Antiga = R.ListaCopias->topLevelItem(1);
                    QCOMPARE(Nova->text(0), QStringLiteral("10/12/2026 18:00:00"));
                    QCOMPARE(Nova->text(2), QStringLiteral("ilegível"));
                    QCOMPARE(Antiga->text(0), QStringLiteral("01/12/2026 18:00:00"));
                    QCOMPARE(Antiga->text(2), QStringLiteral("1"));
                    QCOMPARE(Antiga->text(3), QStringLiteral("01/12/2026 10:00:00"));
                    // The damaged copy, current first, is not restored: Enter asks nothing.
                    QVERIFY(!R.BtnRestaurar->isEnabled());
                    QVERIFY(R.TextSituacao->text().contains(QStringLiteral("não pode ser restaurada")));
                    QTest::keyClick(R.ListaCopias, Qt::Key_Return);
                    QVERIFY(R.isVisible());
                    QTest::keyClick(R.ListaCopias, Qt::Key_Down);
                    QVERIFY(R.BtnRestaurar->isEnabled());
                    if (!Restaura) {
                        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
                        QVERIFY(R.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/restaurar_copia.png")));
                        QTest::keyClick(R.ListaCopias, Qt::Key_Escape);
                        QCOMPARE(R.ModalResult(), int(ModalForm::mrCancel));
                    } else {
                        QTest::keyClick(R.ListaCopias, Qt::Key_Return);
                        QCOMPARE(R.ModalResult(), int(ModalForm::mrOk));
                    }
                    Feito = true;
                });
        };
        int Partidas = 0;
        qint64 PesagensAntes = -1, PesagensDepois = -1;
        bool Ocupado = false;
        QTimer Passo;
        Passo.setInterval(10);
        QObject::connect(&Passo, &QTimer::timeout, [&] {
            if (Ocupado || !FormPrincipal || !FormPrincipal->isVisible() || QApplication::activeModalWidget())
                return;
            const QScopedValueRollback Guarda(Ocupado, true);
            if (++Partidas == 1) {
                PesagensAntes = PesagensNoPrograma();
                // The program marks its file as in use while it runs: no restore from elsewhere.
                QVERIFY(ErrorOf([&] {
                            TUsoArquivo::Exclusivo(B.Folder.DatabasePath());
                        }).contains(QStringLiteral("está em uso por")));
                NaJanela<TFormConfiguracao>(
                    [] { QTest::mouseClick(FormPrincipal->MenuItemConfiguracao, Qt::LeftButton); },
                    [&](TFormConfiguracao& J) {
                        QVERIFY2(LetrasAlt(J).removeDuplicates() == 0, qPrintable(LetrasAlt(J).join(',')));
                        NaRestauracao(J, false);
                        QVERIFY(J.isVisible() && B.Record.Questions.isEmpty());
                        B.Record.Answer = true;
                        NaRestauracao(J, true);
                        QVERIFY(!J.isVisible());
                    });
                if (FormPrincipal->isVisible()) FormPrincipal->close(); // the test failed: no restart
            } else {
                PesagensDepois = PesagensNoPrograma();
                FormPrincipal->close();
            }
        });
        Passo.start();
        QCOMPARE(ExecutaNaBase({}), 0);
        QCOMPARE(Partidas, 2);
        QCOMPARE(PesagensAntes, 3);
        QCOMPARE(PesagensDepois, 1);
        // Asked once, saying where the file goes and that the program starts again; then told where
        // it went.
        QCOMPARE(B.Record.Questions.size(), 1);
        const QStringList DeLado =
            QDir(QStringLiteral("Base")).entryList({QStringLiteral("LOCAL-substituido-*.DB")}, QDir::Files);
        QCOMPARE(DeLado.size(), 1);
        QVERIFY2(B.Record.Questions[0].contains(DeLado[0]) &&
                     B.Record.Questions[0].contains(QStringLiteral("o programa é reiniciado")),
                 qPrintable(B.Record.Questions[0]));
        QCOMPARE(B.Record.Defaults[0], TPadraoPergunta::Nao);
        QVERIFY2(B.Record.Messages.join(' ').contains(DeLado[0]), qPrintable(B.Record.Messages.join('\n')));
        QCOMPARE(ValueFromFile(QStringLiteral("Base/") + DeLado[0],
                               QStringLiteral("SELECT count(*) FROM PESAGEM")),
                 QStringLiteral("3"));
    }

    // The reading's settings: shown with their defaults, stored as typed, a wrong one refused.
    void ReadingSettings() {
        Estacao E;
        E.Config().Grava({{ChaveConfig::BalancaValidadeS, QStringLiteral("20")}});
        E.NaConfiguracao([&](TFormConfiguracao& J) {
            QCOMPARE(J.EditEstavelLeituras->text(), QStringLiteral("3"));
            QCOMPARE(J.EditEstavelTolerancia->text(), QStringLiteral("0"));
            QCOMPARE(J.EditValidadeS->text(), QStringLiteral("20"));
            QVERIFY(J.CheckPesoManual->isChecked());
            J.EditEstavelTolerancia->setText(QStringLiteral("-5"));
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QCOMPARE(E.Record.Messages.size(), 1);
            QVERIFY2(E.Record.Messages[0].contains(QStringLiteral("a tolerância do peso estável")),
                     qPrintable(E.Record.Messages[0]));
            J.EditEstavelTolerancia->setText(QStringLiteral("20"));
            J.EditEstavelLeituras->setText(QStringLiteral("5"));
            J.CheckPesoManual->setChecked(false);
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QCOMPARE(J.ModalResult(), int(ModalForm::mrOk));
        });
        const TConfiguracao Config = E.Config();
        QCOMPARE(Config.Le(ChaveConfig::BalancaEstavelTolerancia), QStringLiteral("20"));
        QCOMPARE(Config.Le(ChaveConfig::BalancaEstavelLeituras), QStringLiteral("5"));
        QCOMPARE(Config.Le(ChaveConfig::BalancaPesoManual), QStringLiteral("0"));
        QCOMPARE(Config.Le(ChaveConfig::BalancaValidadeS), QStringLiteral("20"));
    }

    // The entries every weighing must have: shown as stored, stored as checked, none when none is.
    void RequiredFields_data() {
        QTest::addColumn<QString>("Antes"); // stored before the window opens; empty: not stored
        QTest::addColumn<QStringList>("Mostrados");
        QTest::addColumn<QStringList>("Marcados"); // checked when the window closes
        QTest::addColumn<QString>("Depois");       // empty: not stored
        QTest::newRow("none by default") << QString() << QStringList{} << QStringList{} << QString();
        QTest::newRow("two checked") << QString() << QStringList{} << QStringList{"motorista", "produto"}
                                     << QStringLiteral("motorista,produto");
        QTest::newRow("stored by hand, all cleared")
            << QStringLiteral("Produto, MOTORISTA,placa") << QStringList{"motorista", "produto"}
            << QStringList{} << QString();
        QTest::newRow("all") << QString() << QStringList{}
                             << QStringList{"motorista", "pessoa", "local", "produto"}
                             << QStringLiteral("motorista,pessoa,local,produto");
    }
    void RequiredFields() {
        QFETCH(QString, Antes);
        QFETCH(QStringList, Mostrados);
        QFETCH(QStringList, Marcados);
        QFETCH(QString, Depois);
        Estacao E;
        if (!Antes.isEmpty()) E.Config().Grava({{ChaveConfig::PesagemObrigatorios, Antes}});
        E.NaConfiguracao([&](TFormConfiguracao& J) {
            // Beside the reading's settings: the window fits a 1366x768 screen.
            QVERIFY2(J.height() <= 766, qPrintable(QString::number(J.height())));
            QStringList Vistos;
            for (QCheckBox* Check : J.CheckObrigatorios) {
                const QString Nome = Check->objectName().section(QLatin1Char('_'), 1);
                if (Check->isChecked()) Vistos << Nome;
                Check->setChecked(Marcados.contains(Nome));
            }
            QCOMPARE(Vistos, Mostrados);
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QCOMPARE(J.ModalResult(), int(ModalForm::mrOk));
        });
        QCOMPARE(E.Config().Le(ChaveConfig::PesagemObrigatorios),
                 Depois.isEmpty() ? std::nullopt : std::optional<QString>(Depois));
    }

    // Beside the model, what its indicator sends, following the choice: which Toledo is the
    // station's own.
    void ModelSaysWhatItReads() {
        Estacao E;
        E.NaConfiguracao([](TFormConfiguracao& J) {
            QCOMPARE(J.TextQuadroModelo->text(), TVtmBAL::QuadroModelo(balToledo));
            Escolhe(J.CboxModelo, QString::number(balToledo9091_8530_8540));
            QCOMPARE(J.TextQuadroModelo->text(), TVtmBAL::QuadroModelo(balToledo9091_8530_8540));
            QVERIFY(J.TextQuadroModelo->text().contains(QStringLiteral("STX de 10 caracteres")));
            QCOMPARE(J.CboxModelo->itemData(J.CboxModelo->currentIndex(), Qt::ToolTipRole).toString(),
                     J.TextQuadroModelo->text());
        });
    }

    // Two columns: Tab goes down the scale's column and its test, then down the reading's, and on
    // to the row below both: the screen's lock, then the buttons.
    void TabGoesDownEachColumn() {
        Estacao E;
        E.NaConfiguracao([](TFormConfiguracao& J) {
            // The copy made at the start holds "Fazer backup agora" until it ends.
            QTRY_VERIFY_WITH_TIMEOUT(J.GrupoBackup->BtnFazerAgora->isEnabled(), 30000);
            const std::pair<QWidget*, QWidget*> Passos[] = {
                {J.CheckMonitorar, J.BtnTestar},
                {J.BtnTestar, J.EditEstavelLeituras},
                {J.CheckPesoManual, J.CheckObrigatorios.first()},
                {J.CheckObrigatorios.last(), J.GrupoBackup->EditPasta},
                {J.GrupoBackup->BtnFazerAgora, J.GrupoBackup->BtnRestaurar},
                {J.GrupoBackup->BtnRestaurar, J.SpinBloqueioMin},
                {J.SpinBloqueioMin, J.BtnGravar},
                {J.BtnGravar, J.BtnCancelar}};
            for (const auto& [De, Para] : Passos) {
                De->setFocus();
                QTest::keyClick(De, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), Para);
            }
        });
    }

    void RefusedSettingKeepsTheOld() {
        Estacao E;
        E.Config().Grava({{ChaveConfig::BalancaPorta, QStringLiteral("COM3")}});
        E.NaConfiguracao([&](TFormConfiguracao& J) {
            QVERIFY(J.RadioSerial->isChecked());
            QCOMPARE(J.CboxPortaSerial->currentText(), QStringLiteral("COM3"));
            J.RadioTCP->setChecked(true);
            J.EditEndereco->clear();
            QTest::mouseClick(J.BtnGravar, Qt::LeftButton);
            QCOMPARE(E.Record.Messages.size(), 1);
            QVERIFY2(E.Record.Messages[0].contains(QStringLiteral("informe o endereço")),
                     qPrintable(E.Record.Messages[0]));
            QVERIFY(J.isVisible());
        });
        QCOMPARE(E.Config().Le(ChaveConfig::BalancaPorta), QStringLiteral("COM3"));
    }

    // A value another program stored is shown with what is wrong with it.
    void StoredProblemShown() {
        Estacao E;
        E.Config().Grava({{ChaveConfig::BalancaModelo, QStringLiteral("99")}});
        E.NaConfiguracao([](TFormConfiguracao& J) {
            QVERIFY(J.TextProblemas->isVisibleTo(&J));
            QVERIFY2(J.TextProblemas->text().contains(QStringLiteral("\"99\" não existe")),
                     qPrintable(J.TextProblemas->text()));
        });
    }

    void TestsTheScaleLive() {
        Estacao E;
        LoopbackPeer Peer;
        Peer.SetAnswer("\x02 012345\x03"); // Filizola
        E.NaConfiguracao([&](TFormConfiguracao& J) {
            Escolhe(J.CboxModelo, QStringLiteral("1"));
            J.SpinPortaTCP->setValue(Peer.Port());
            QTest::mouseClick(J.BtnTestar, Qt::LeftButton);
            QVERIFY(J.Testando());
            QTRY_COMPARE_WITH_TIMEOUT(J.TextPeso->text(), QStringLiteral("12,345 kg"), 5000);
            QCOMPARE(J.TextResposta->text(), QStringLiteral("[STX] 012345[ETX]"));
            QVERIFY2(J.TextMensagem->text().startsWith(QStringLiteral("Leitura OK !")),
                     qPrintable(J.TextMensagem->text()));
            QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR)); // whichever test runs first makes it
            QVERIFY(J.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/configuracao.png")));
            QTest::mouseClick(J.BtnTestar, Qt::LeftButton);
            QVERIFY(!J.Testando());
        });
        QVERIFY(!E.Config().Le(ChaveConfig::BalancaModelo)); // nothing stored
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // The test runs on the scale's thread: an indicator whose answers never end (each read waits
    // for the rest of the frame) holds no turn of this window's loop.
    void TestLeavesTheWindowFree() {
        Estacao E;
        LoopbackPeer Peer;
        Peer.SetAnswer("\x02 0123"); // no ETX
        E.NaConfiguracao([&](TFormConfiguracao& J) {
            Escolhe(J.CboxModelo, QStringLiteral("1"));
            J.SpinPortaTCP->setValue(Peer.Port());
            QTest::mouseClick(J.BtnTestar, Qt::LeftButton);
            QElapsedTimer Teste, Volta;
            qint64 MaiorVolta = 0;
            Teste.start();
            Volta.start();
            while (Peer.Received().count('\x05') < 3 && Teste.elapsed() < 15000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                MaiorVolta = qMax(MaiorVolta, Volta.restart());
            }
            QCOMPARE(Peer.Received().count('\x05'), 3);
            QVERIFY2(MaiorVolta < 200, qPrintable(QString::number(MaiorVolta)));
            QVERIFY(J.Testando());
        });
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // A scale that cannot be reached stops the test, saying why in the window, not in a box.
    void TestOfAClosedPortSaysWhy() {
        Estacao E;
        quint16 Fechada;
        {
            LoopbackPeer Peer;
            Fechada = Peer.Port();
        }
        E.NaConfiguracao([&](TFormConfiguracao& J) {
            J.SpinPortaTCP->setValue(Fechada);
            QTest::mouseClick(J.BtnTestar, Qt::LeftButton);
            QVERIFY(J.Testando());
            QTRY_VERIFY_WITH_TIMEOUT(!J.Testando(), 10000);
            QVERIFY2(!J.TextMensagem->text().isEmpty() &&
                         J.TextMensagem->text() != QStringLiteral("Conectando…"),
                     qPrintable(J.TextMensagem->text()));
            QCOMPARE(J.BtnTestar->text(), QStringLiteral("&Testar"));
        });
        QVERIFY(E.Record.Messages.isEmpty());
    }
};

VTM_TEST_MAIN(TestJanelaConfiguracao)
#include "tst_janelaconfiguracao.moc"
