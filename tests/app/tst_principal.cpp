// The main window offscreen: start-up checks, working context, module menu.
#include "BarraBusca.h"
#include "Configuracao.h"
#include "ElidedLabel.h"
#include "Estilo.h"
#include "Frame.MenuItem.h"
#include "Frame.MenuModuloGrid.h"
#include "LoopbackPeer.h"
#include "ModalForm.h"
#include "PesagemListModel.h"
#include "PreparoBusca.h"
#include "TestSupportUi.h"
#include "UnitDataBalanca.h"
#include "UnitDataLocal.h"
#include "UnitPrincipal.h"

#include <QCheckBox>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace {
// Weighings another program wrote in bulk into a file the program made: plates ABR00001...; all
// closed but the last.
constexpr int Quantas = 20000;
void SemeiaPesagens(const TestFolder& Folder) {
    {
        // The form is built and shown in its own block, so it is destroyed before ExecOnFile
        // writes to the file it made; without a form shown first, the PESAGEM tables the SQL fills
        // would not be there yet.
        TFormPrincipal Seed;
        Seed.show();
    }
    // The recursive CTE counts x from 1 to Quantas and inserts one weighing per value. Each has
    // entry weight 30000 and exit weight 12000, except x equal to Quantas, where the CASE gives
    // NULL, so only that last one stays open. Each weighing then gets plate ABR plus its id padded
    // to five digits, e.g. 7 gives ABR00007.
    ExecOnFile(Folder.DatabasePath(),
               QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1)"
                              " INSERT INTO PESAGEM (IDC_PESAGEM, TIPO, ENTRADA_PESO, SAIDA_PESO)"
                              " SELECT x, 1, 30000, CASE WHEN x < %1 THEN 12000 END FROM c;"
                              "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA)"
                              " SELECT IDC_PESAGEM, printf('ABR%05d', IDC_PESAGEM) FROM PESAGEM;")
                   .arg(Quantas));
}
} // namespace

class TestPrincipal : public QObject {
    Q_OBJECT
private slots:
    void FreshDatabase() {
        TestFolder Folder;
        Recorder Record;
        // Construction alone leaves the "Empresa" placeholder and a disabled module layout. The
        // start-up checks and the loading of company, user and module happen only when the form is
        // shown, as the checks on either side of show() prove.
        TFormPrincipal Form;
        QCOMPARE(Form.TextEmpresaNome->text(), QStringLiteral("Empresa"));
        QVERIFY(!Form.LayModulo->isEnabled());
        Form.show();
        QVERIFY(Record.Messages.isEmpty());
        QCOMPARE(Form.windowTitle(), QStringLiteral("Vortim - Balança"));
        QVERIFY(Form.windowState() & Qt::WindowMaximized);
        QCOMPARE(Form.TextEmpresaNome->text(), QStringLiteral("EMPRESA"));
        QCOMPARE(Form.TextUsuarioNome->text(), QStringLiteral("EMPRESA"));
        // On a file made from scratch the equipment, company and user all come out as id 1, and
        // the header shows the same name for company and user.
        QCOMPARE(Form.IdcEquipamento(), 1);
        QCOMPARE(Form.IdcEmpresa(), 1);
        QCOMPARE(Form.IdcUsuario(), 1);
        QVERIFY(Form.LayModulo->isEnabled());
        QCOMPARE(Form.Modulo(), ModServicoAgroPesagem);
        // The weighing module is the one chosen: its menu entry has a filled background, the
        // report entry is hidden, and only the weighing frame of the three module frames is
        // visible.
        QVERIFY(Form.MenuItemPesagem->RectFundoFilled());
        QVERIFY(!Form.MenuItemRelatorio->isVisible());
        QVERIFY(Form.LayGrid->isEnabled());
        QVERIFY(Form.ModuloPesagem->isVisible());
        QVERIFY(!Form.ModuloRelatorio->isVisible() && !Form.ModuloInicio->isVisible());
        QVERIFY(!Form.BtnModEditar->isVisible());
        QCOMPARE(Form.ListaPesagem()->rowCount(), 0);
    }

    // Weighings another program wrote in bulk: the list shows them at once while the search's index
    // catches up on its own thread. "Em aberto" reads the weighings themselves and answers at once;
    // a text waits, its progress shown over the list, and then answers from the whole index.
    void SearchWaitsForTheCatchUp() {
        TestFolder Folder;
        Recorder Record;
        SemeiaPesagens(Folder);
        TFormPrincipal Form;
        Form.show();
        // Leaving the maximized state and fixing the size gives the screenshot below a known size.
        Form.setWindowState(Qt::WindowNoState);
        Form.resize(1280, 560);
        // All Quantas rows are listed right after show(), while the search preparation is still
        // running.
        QCOMPARE(Form.ListaPesagem()->rowCount(), Quantas);
        TPreparoBusca* Preparo = Form.PreparoBusca();
        QVERIFY(Preparo->EmAndamento());
        // Another program takes the file between two steps and holds it: the catch-up waits.
        QSignalSpy Progresso(Preparo, &TPreparoBusca::Progresso);
        // Waiting for one Progresso signal makes sure at least one step has been done before the
        // other connection takes the file. That is why the percentage checked below is above 0.
        QVERIFY(Progresso.wait(10000));
        auto Outro = std::make_unique<OutroPrograma>(Folder.DatabasePath(), 5000);
        // A return of 0 means BEGIN IMMEDIATE succeeded, so the other connection holds the write
        // lock and the catch-up cannot finish while Outro lives.
        QCOMPARE(Outro->Exec(QStringLiteral("BEGIN IMMEDIATE")), 0);

        TBarraBusca* Barra = Form.BarraBusca;
        // "Em aberto" is answered without the index even while the file is locked. Only the last
        // seeded weighing has no exit weight, so one row remains and its tag is Quantas.
        Barra->CheckAberto->setChecked(true);
        QCOMPARE(Form.ListaPesagem()->rowCount(), 1);
        QCOMPARE(Form.ListaPesagem()->Tag(0), Quantas);
        // A text needs the index, so the list goes into waiting, empties, and the notice shows the
        // current percentage, while the total label stays blank.
        Barra->EditBusca->setText(QStringLiteral("abr"));
        QTRY_VERIFY(Form.ListaPesagem()->Aguardando());
        QCOMPARE(Form.ListaPesagem()->rowCount(), 0);
        QLabel* Aviso = Form.ModuloPesagem->TextAviso;
        QVERIFY(Aviso->isVisible());
        // The percentage stays strictly between 0 and 100: one step is done and the lock keeps the
        // rest from finishing.
        QVERIFY(Preparo->Percentual() > 0 && Preparo->Percentual() < 100);
        QCOMPARE(Aviso->text(),
                 QStringLiteral("Preparando a pesquisa de pesagens… %1%").arg(Preparo->Percentual()));
        QVERIFY(Barra->TextTotal->text().isEmpty());
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
        QVERIFY(Form.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/preparando_pesquisa.png")));

        // Destroying Outro releases the lock. The catch-up can then finish (up to 60 s are
        // allowed), the waiting search runs again, and "abr" together with "Em aberto" still
        // yields only weighing Quantas.
        Outro.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!Form.ListaPesagem()->Aguardando(), 60000);
        QCOMPARE(Form.ListaPesagem()->rowCount(), 1);
        QCOMPARE(Form.ListaPesagem()->Tag(0), Quantas);
        QVERIFY(!Aviso->isVisible());
        QCOMPARE(Barra->TextTotal->text(), QStringLiteral("1 pesagem"));
        // An empty BUSCA_PESAGEM_PENDENTE shows that the whole backlog reached the index.
        QCOMPARE(ValueFromFile(Folder.DatabasePath(),
                               QStringLiteral("SELECT count(*) FROM BUSCA_PESAGEM_PENDENTE")),
                 QStringLiteral("0"));
        QVERIFY(Record.Messages.isEmpty());
    }

    // Closed while the index catches up, the program stops it after its step; the next start goes
    // on from there.
    void CatchUpGoesOnAtTheNextStart() {
        TestFolder Folder;
        Recorder Record;
        SemeiaPesagens(Folder);
        const QString Pendentes =
            QStringLiteral("SELECT count(DISTINCT IDC_PESAGEM) FROM BUSCA_PESAGEM_PENDENTE");
        {
            // This form is destroyed right after its first Progresso signal, in the middle of the
            // catch-up.
            TFormPrincipal Form;
            Form.show();
            QSignalSpy Progresso(Form.PreparoBusca(), &TPreparoBusca::Progresso);
            QVERIFY(Progresso.wait(10000));
        }
        const int Falta = ValueFromFile(Folder.DatabasePath(), Pendentes).toInt();
        // A count strictly between 0 and Quantas shows that some weighings were indexed and some
        // were left pending. On failure the count is printed.
        QVERIFY2(Falta > 0 && Falta < Quantas, qPrintable(QString::number(Falta)));
        TFormPrincipal Form;
        Form.show();
        // The second start finds the pending rows and is already running again as soon as the form
        // is shown.
        QVERIFY(Form.PreparoBusca()->EmAndamento());
        QTRY_VERIFY_WITH_TIMEOUT(!Form.PreparoBusca()->EmAndamento(), 60000);
        QCOMPARE(ValueFromFile(Folder.DatabasePath(), Pendentes), QStringLiteral("0"));
        // The lowercase "abr00001" finds plate ABR00001, the first seeded weighing. This shows
        // that matching ignores case and that rows indexed before the stop are still found.
        Form.BarraBusca->EditBusca->setText(QStringLiteral("abr00001"));
        QTRY_COMPARE(Form.ListaPesagem()->rowCount(), 1);
        QVERIFY(Record.Messages.isEmpty());
    }

    void RenamedCompanyShowsAtNextStart() {
        TestFolder Folder;
        Recorder Record;
        {
            TFormPrincipal First;
            First.show();
        }
        // The name is changed directly in the file, for person 1. The next start reads it into
        // both header labels, since on this file company and user are both person 1.
        ExecOnFile(Folder.DatabasePath(),
                   QStringLiteral("UPDATE PESSOA SET NOME = 'CEREAIS SÃO JOÃO LTDA' WHERE IDC_PESSOA = 1"));
        TFormPrincipal Form;
        Form.show();
        QCOMPARE(Form.TextEmpresaNome->text(), QStringLiteral("CEREAIS SÃO JOÃO LTDA"));
        QCOMPARE(Form.TextUsuarioNome->text(), QStringLiteral("CEREAIS SÃO JOÃO LTDA"));
        QVERIFY(Record.Messages.isEmpty());
    }

    void FailingCheckShowsOnlyItsMessage() {
        TestFolder Folder;
        Recorder Record;
        { TFormPrincipal First; }
        // A second equipment row with id 0 makes the equipment check fail at show(). Afterwards
        // only that one message was recorded, the headers keep their placeholders, both layouts
        // stay disabled, and no module is chosen.
        ExecOnFile(Folder.DatabasePath(),
                   QStringLiteral("INSERT INTO EQUIPAMENTO (IDC_EQUIPAMENTO, DESCRICAO) VALUES (0, 'ZERO')"));
        TFormPrincipal Form;
        Form.show();
        QCOMPARE(Record.Messages, QStringList{QStringLiteral("Equipamento não verificado")});
        QCOMPARE(Form.TextEmpresaNome->text(), QStringLiteral("Empresa"));
        QCOMPARE(Form.TextUsuarioNome->text(), QStringLiteral("Usuário"));
        QVERIFY(!Form.LayModulo->isEnabled());
        QVERIFY(!Form.LayGrid->isEnabled());
        QVERIFY(Form.BtnModNovo->isVisible());
        QCOMPARE(Form.Modulo(), TModulo(0));
        QVERIFY(!Form.ModuloPesagem->isVisible());
    }

    // The window alone, without its database, says so once, at its checks (the program's start asks
    // before it makes the window).
    void MissingBaseFolder() {
        // The final check proves that no Base subfolder exists after the window tries and fails to
        // open its database.
        TestFolder Folder(false);
        Recorder Record;
        TFormPrincipal Form;
        const QString NaoAbre =
            QStringLiteral("O arquivo %1 não pode ser aberto: verifique se a pasta existe e se o "
                           "usuário pode gravar nela.")
                .arg(QDir::toNativeSeparators(Folder.DatabasePath()));
        // Construction only stores the failure in ErroBase, with the connection prefix in front.
        // Nothing is reported until show(), which reports the bare message exactly once.
        QVERIFY(Record.Messages.isEmpty());
        QCOMPARE(Form.ErroBase(),
                 QStringLiteral("Não foi possível conectar-se ao banco de dados: ") + NaoAbre);
        Form.show();
        QCOMPARE(Record.Messages, QStringList{NaoAbre});
        // No check passed, so the equipment id stays 0.
        QCOMPARE(Form.IdcEquipamento(), 0);
        QVERIFY(!QDir(Folder.Path()).exists(QStringLiteral("Base")));
    }

    // The status bar shows today's date.
    void TodaysDate() {
        // The Brazilian Portuguese default locale is set before the form is built, so its labels
        // are created under that locale.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestFolder Folder;
        Recorder Record;
        TFormPrincipal Form;
        // Every label's text is collected. On failure the texts are joined with '|' so the actual
        // values show.
        QStringList Textos;
        for (const QLabel* Rotulo : Form.findChildren<QLabel*>())
            Textos << Rotulo->text();
        QVERIFY2(Textos.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))),
                 qPrintable(Textos.join(QLatin1Char('|'))));
        // Restoring the system locale keeps later tests in the same run from inheriting
        // Portuguese.
        QLocale::setDefault(QLocale::system());
    }

    void MenuHoverAndClick() {
        TestFolder Folder;
        Recorder Record;
        TFormPrincipal Form;
        Form.show();
        TFrameMenuItem* Atual = Form.MenuItemPesagem;
        TFrameMenuItem* Outro = Form.MenuItemRelatorio;
        // One enter event, with the same point as local, scene and global position, is reused for
        // both entries.
        QEnterEvent Enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QEvent Leave(QEvent::Leave);

        // Hovering over the current module's entry changes nothing: there is no highlight and the
        // text stays Seashell.
        QApplication::sendEvent(Atual, &Enter);
        QVERIFY(!Atual->RectLightVisible());
        QCOMPARE(Atual->TextDescricaoColor(), Cor::Seashell);

        // Hovering over another entry highlights it and changes its text color. Leaving removes
        // the highlight and sets the text color that is checked.
        QApplication::sendEvent(Outro, &Enter);
        QVERIFY(Outro->RectLightVisible());
        QCOMPARE(Outro->TextDescricaoColor(), QColor(0xFF696969));
        QApplication::sendEvent(Outro, &Leave);
        QVERIFY(!Outro->RectLightVisible());
        QCOMPARE(Outro->TextDescricaoColor(), QColor(0xFFFFF5EE));

        // Clicking the current module's entry rebuilds its list: a weighing another program wrote shows.
        QCOMPARE(Form.ListaPesagem()->rowCount(), 0);
        // This row is written after the list was built. Clicking the current entry rebuilds the
        // list, so the count goes from 0 to 1 and the entry keeps its filled background.
        ExecOnFile(Folder.DatabasePath(),
                   QStringLiteral("INSERT INTO PESAGEM (IDC_PESAGEM, TIPO) VALUES (1, 1)"));
        QTest::mouseClick(Atual, Qt::LeftButton);
        QCOMPARE(Form.ListaPesagem()->rowCount(), 1);
        QVERIFY(Atual->RectFundoFilled());
    }

    // What the scale has to tell reaches the status bar: here, the log a station without Log/ does
    // not keep.
    void ScaleNoticeInTheStatusBar() {
        TestFolder Folder;
        Recorder Record;
        LoopbackPeer Peer;
        TFormPrincipal Form;
        Form.show();
        // The scale port is pointed at the loopback peer's TCP port, and Log/ is removed from the
        // working directory, before the scale is activated.
        TConfiguracao(DataLocal->Conexao).Grava({{ChaveConfig::BalancaPorta, Peer.PortaTCP()}});
        QVERIFY(QDir(QStringLiteral("Log")).removeRecursively());
        QVERIFY(Form.TextAvisoBalanca->text().isEmpty());
        DataBalanca->Ativar(false);
        // The notice reaches the status bar after activation, so the check retries until its text
        // appears. The tooltip carries the same text.
        QTRY_VERIFY(
            Form.TextAvisoBalanca->text().startsWith(QStringLiteral("O log da balança não é gravado")));
        QCOMPARE(Form.TextAvisoBalanca->toolTip(), Form.TextAvisoBalanca->text());
        QVERIFY(Form.TextAvisoBalanca->isVisible());
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
        QVERIFY(Form.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/principal_aviso_balanca.png")));
    }

    // The first screen says there is no weighing yet and how one starts, and, while the company or the
    // scale still has what a new station starts with, where to set them; each is read again once its
    // window closes.
    void FirstScreenSaysWhatComesFirst() {
        TestFolder Folder;
        Recorder Record;
        TFormPrincipal Form;
        Form.show();
        // Leaving the maximized state and fixing the size gives the screenshot a known size.
        Form.setWindowState(Qt::WindowNoState);
        Form.resize(1024, 768);
        const QString Primeira = QStringLiteral("Nenhuma pesagem ainda. F2 inicia uma pesagem.");
        QLabel* Aviso = Form.ModuloPesagem->TextAviso;
        QVERIFY(Aviso->isVisible());
        // Both hints appear while the company name and the scale port still hold what a new
        // station starts with.
        QCOMPARE(Aviso->text(),
                 Primeira + QStringLiteral("\nConfira os dados da empresa em \"Dados da empresa\" e "
                                           "a balança em \"Configuração\"."));
        // The names the hint gives are the menu's.
        QCOMPARE(Form.MenuItemConfiguracao->TextDescricao(), QStringLiteral("Configuração"));
        QCOMPARE(Form.AreaEmpresa->accessibleName(), QStringLiteral("Dados da empresa"));
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
        QVERIFY(Form.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/principal_vazia.png")));

        // The zero-delay timer is queued before the click and runs inside the modal window's own
        // event loop. It cancels the active ModalForm, so the click returns instead of blocking
        // the test.
        auto FechaAoAbrir = [] {
            QTimer::singleShot(0, [] {
                auto* Janela = qobject_cast<ModalForm*>(QApplication::activeModalWidget());
                QVERIFY(Janela);
                Janela->SetModalResult(ModalForm::mrCancel);
            });
        };
        // The name is changed in the file, not in the dialog. Even though the dialog is cancelled,
        // the hint loses its company part, which shows that the hint reads the file again when the
        // window closes.
        ExecOnFile(Folder.DatabasePath(),
                   QStringLiteral("UPDATE PESSOA SET NOME = 'CEREAIS SÃO JOÃO LTDA' WHERE IDC_PESSOA = 1"));
        FechaAoAbrir();
        QTest::mouseClick(Form.AreaEmpresa, Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Aviso->text(), Primeira + QStringLiteral("\nConfira a balança em \"Configuração\"."));

        // With a port other than the default saved, cancelling Configuração leaves only the
        // no-weighing line. The notice stays visible because the list is still empty.
        TConfiguracao(DataLocal->Conexao)
            .Grava({{ChaveConfig::BalancaPorta, QStringLiteral("TCP:192.168.0.50:8080")}});
        FechaAoAbrir();
        QTest::mouseClick(Form.MenuItemConfiguracao, Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Aviso->text(), Primeira);
        QVERIFY(Aviso->isVisible());
        QVERIFY(Record.Messages.isEmpty());
    }

    void SharedHelpers() {
        QCOMPARE(BoolToInt(true), 1);
        QCOMPARE(BoolToInt(false), 0);
        // The string is wrapped in single quotes and each embedded quote is doubled: D'ÁVILA
        // becomes 'D''ÁVILA'.
        QCOMPARE(QuotedStr(QStringLiteral("D'ÁVILA")), QStringLiteral("'D''ÁVILA'"));
    }
};

VTM_TEST_MAIN(TestPrincipal)
#include "tst_principal.moc"
