// Every window of the program fits the smallest screen a station has, 1024x768 less a 40-pixel
// taskbar, its title bar included, with every button in sight; each one leaves its picture under
// build/screenshots/janela_<nome>.png.
#include "AuditoriaListModel.h"
#include "BarraBusca.h"
#include "CampoData.h"
#include "Configuracao.h"
#include "DefinicaoCadastro.h"
#include "ElidedLabel.h"
#include "Frame.MenuItem.h"
#include "JanelaPesagem.h"
#include "OperacoesCadastro.h"
#include "ReportPreview.h"
#include "TestSupportUi.h"
#include "UnitAuditoria.h"
#include "UnitCadastro.h"
#include "UnitConfiguracao.h"
#include "UnitDataLocal.h"
#include "UnitEdicaoCadastro.h"
#include "UnitEmpresa.h"
#include "UnitFrameMotorista.h"
#include "UnitFramePesquisa.h"
#include "UnitImportacao.h"
#include "UnitPesagem.h"
#include "UnitPrincipal.h"
#include "UnitUsuarios.h"
#include "VtmBAL.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScreen>
#include <QTableView>

#include <map>

namespace {
constexpr int BarraDeTitulo = 30;
// Where a window may stand on a 1024x768 screen with its taskbar at the bottom.
const QRect AreaDeTrabalho(0, 0, 1024, 768 - 40);
const QRect Tela(0, 0, 1024, 768);

struct Estacao {
    TestFolder Folder;
    Recorder Record;
    TFormPrincipal Form;
    Estacao() { Form.show(); }
};

using Trabalho = std::function<void(QWidget&)>;
using Abertura = std::function<void(Estacao&, const Trabalho&)>;

QString Nome(TTipoCadastro Tipo) { return Cadastro(Tipo).NomeTabela().toLower(); }

QString Texto(const QRect& Rect) {
    return QStringLiteral("%1x%2 em (%3, %4)")
        .arg(Rect.width())
        .arg(Rect.height())
        .arg(Rect.x())
        .arg(Rect.y());
}

// How each window is opened, by the name its picture takes.
std::map<QString, Abertura> Aberturas() {
    std::map<QString, Abertura> Janelas{
        // Maximized at first: the size it is restored to must fit too.
        {QStringLiteral("principal"),
         [](Estacao& E, const Trabalho& Work) {
             QVERIFY(E.Form.windowState() & Qt::WindowMaximized);
             E.Form.setWindowState(Qt::WindowNoState);
             Work(E.Form);
         }},
        {QStringLiteral("pesagem"),
         [](Estacao& E, const Trabalho& Work) {
             NaJanelaPesagem(E.Form.BtnModNovo, [&](TFormPesagem& J) { Work(J); });
         }},
        {QStringLiteral("pesquisa"),
         [](Estacao& E, const Trabalho& Work) {
             NaJanelaPesagem(E.Form.BtnModNovo, [&](TFormPesagem& J) {
                 J.FrameMotorista->EditNome->setFocus();
                 QTest::keyClick(J.FrameMotorista->EditNome, Qt::Key_F3);
                 QVERIFY(J.FramePesquisa && J.FramePesquisa->isVisible());
                 Work(J);
             });
         }},
        {QStringLiteral("configuracao"),
         [](Estacao& E, const Trabalho& Work) {
             NaJanela<TFormConfiguracao>(
                 [&] { QTest::mouseClick(E.Form.MenuItemConfiguracao, Qt::LeftButton); }, Work);
         }},
        // The model whose line on what it reads is the longest, wrapped under the choice.
        {QStringLiteral("configuracao_modelo"),
         [](Estacao& E, const Trabalho& Work) {
             NaJanela<TFormConfiguracao>(
                 [&] { QTest::mouseClick(E.Form.MenuItemConfiguracao, Qt::LeftButton); },
                 [&](TFormConfiguracao& J) {
                     int Maior = 0;
                     for (int Numero = 0; Numero <= UltimoModelo; ++Numero)
                         if (TVtmBAL::QuadroModelo(TVtmBALModelo(Numero)).size() >
                             TVtmBAL::QuadroModelo(TVtmBALModelo(Maior)).size())
                             Maior = Numero;
                     // At the size it opened with: the window does not grow with the line.
                     J.resize(J.sizeHint().expandedTo(J.minimumSize()));
                     J.CboxModelo->setCurrentIndex(Maior);
                     Work(J);
                 });
         }},
        // A stored setting that cannot be used is told above the groups, making the window taller.
        {QStringLiteral("configuracao_problemas"),
         [](Estacao& E, const Trabalho& Work) {
             TConfiguracao(DataLocal->Conexao)
                 .Grava({{ChaveConfig::BalancaEstavelTolerancia, QStringLiteral("-5")},
                         {ChaveConfig::BalancaPorta, QStringLiteral("TCP:127.0.0.1:0")}});
             NaJanela<TFormConfiguracao>(
                 [&] { QTest::mouseClick(E.Form.MenuItemConfiguracao, Qt::LeftButton); },
                 [&](QWidget& J) {
                     QVERIFY(!static_cast<TFormConfiguracao&>(J).TextProblemas->isHidden());
                     Work(J);
                 });
         }},
        {QStringLiteral("empresa"),
         [](Estacao& E, const Trabalho& Work) {
             NaJanela<TFormEmpresa>([&] { QTest::mouseClick(E.Form.TextEmpresaNome, Qt::LeftButton); }, Work);
         }},
        {QStringLiteral("usuarios"),
         [](Estacao& E, const Trabalho& Work) {
             NaJanela<TFormUsuarios>([&] { QTest::mouseClick(E.Form.TextUsuarioNome, Qt::LeftButton); },
                                     Work);
         }},
        // A few rows of the trail, the newest current and shown whole below the list.
        {QStringLiteral("auditoria"),
         [](Estacao& E, const Trabalho& Work) {
             TOperacoesCadastro Produtos(DataLocal->Conexao, TTipoCadastro::Produtos);
             const qint64 Soja = Produtos.Grava(0, {{QStringLiteral("NOME"), QStringLiteral("SOJA")},
                                                    {QStringLiteral("UN"), QStringLiteral("KG")}});
             Produtos.Grava(Soja, {{QStringLiteral("NOME"), QStringLiteral("SOJA EM GRÃOS")},
                                   {QStringLiteral("PRC_VENDA"), QStringLiteral("120,50")}});
             Produtos.Grava(0, {{QStringLiteral("NOME"), QStringLiteral("MILHO")}});
             TConfiguracao(DataLocal->Conexao)
                 .Grava({{ChaveConfig::BalancaPorta, QStringLiteral("COM3")},
                         {ChaveConfig::TicketCabecalho,
                          QStringLiteral("CEREAIS BOA VISTA LTDA\nRODOVIA GO-174, KM 12")}});
             TConfiguracao(DataLocal->Conexao).Grava({{ChaveConfig::BalancaPorta, QStringLiteral("COM4")}});
             TFormAuditoria J(DataLocal->Conexao, E.Form.UsuarioConectado());
             J.show();
             QTRY_VERIFY_WITH_TIMEOUT(J.Modelo()->rowCount() >= 6, 5000);
             J.GridAuditoria->selectRow(0);
             Work(J);
         }},
        {QStringLiteral("importacao"),
         [](Estacao&, const Trabalho& Work) {
             TFormImportacao J(QStringLiteral("Produtos"));
             J.show();
             Work(J);
         }},
        {QStringLiteral("visualizacao"),
         [](Estacao&, const Trabalho& Work) {
             PreparedReport Report;
             Report.Name = QStringLiteral("Ticket");
             Report.PageMm = QSizeF(210, 297);
             TReportPreview J(Report, 1, false);
             J.show();
             Work(J);
         }},
        // The period's calendar, a popup under the field "De".
        {QStringLiteral("calendario"),
         [](Estacao& E, const Trabalho& Work) {
             E.Form.activateWindow();
             QVERIFY(QTest::qWaitForWindowActive(&E.Form));
             E.Form.BarraBusca->EditDe->setFocus();
             QTest::keyClick(E.Form.BarraBusca->EditDe, Qt::Key_Down, Qt::AltModifier);
             QWidget* Calendario = QApplication::activePopupWidget();
             QVERIFY(Calendario);
             Work(*Calendario);
             Calendario->close();
         }},
        // A date field at the screen's bottom right corner: its calendar stays on the screen.
        {QStringLiteral("calendario_no_canto"),
         [](Estacao&, const Trabalho& Work) {
             QWidget Dono;
             auto* Campo = new TCampoData(QStringLiteral("Até"), &Dono);
             Dono.resize(Campo->sizeHint());
             const QRect Area = Dono.screen()->availableGeometry();
             Dono.move(Area.bottomRight() - QPoint(Dono.width(), Dono.height()));
             Dono.show();
             Dono.activateWindow();
             QVERIFY(QTest::qWaitForWindowActive(&Dono));
             Campo->setFocus();
             QTest::keyClick(Campo, Qt::Key_Down, Qt::AltModifier);
             QWidget* Calendario = QApplication::activePopupWidget();
             QVERIFY(Calendario);
             // The test's platform frames even a popup, by as much as it frames a window.
             const int Moldura = Dono.geometry().x() - Dono.frameGeometry().x();
             QVERIFY2(Area.adjusted(0, 0, Moldura, Moldura).contains(Calendario->geometry()),
                      qPrintable(Texto(Calendario->geometry())));
             QVERIFY(Calendario->geometry().bottom() <
                     Campo->mapToGlobal(QPoint(0, Campo->height())).y()); // above it
             Work(*Calendario);
             Calendario->close();
         }},
    };
    for (TTipoCadastro Tipo : TiposCadastro()) {
        Janelas.emplace(QStringLiteral("cadastro_") + Nome(Tipo), [Tipo](Estacao&, const Trabalho& Work) {
            TFormCadastro J(DataLocal->Conexao, Tipo, TPerfil::Administrador);
            J.show();
            Work(J);
        });
        Janelas.emplace(QStringLiteral("edicao_") + Nome(Tipo), [Tipo](Estacao&, const Trabalho& Work) {
            TOperacoesCadastro Operacoes(DataLocal->Conexao, Tipo);
            TFormEdicaoCadastro J(Operacoes, 0);
            J.show();
            Work(J);
        });
    }
    return Janelas;
}

// The window at the size it opens with where the screen leaves it room: its own when it sets one,
// otherwise the size its contents ask for; checked, and its picture left.
void Confere(QWidget& Janela, const QString& Nome) {
    QVERIFY(Janela.isVisible());
    if (!Janela.testAttribute(Qt::WA_Resized))
        Janela.resize(Janela.sizeHint().expandedTo(Janela.minimumSize()));
    QApplication::processEvents(); // the layouts follow the size
    const QSize Moldura = Janela.frameGeometry().size() + QSize(0, BarraDeTitulo);
    QVERIFY2(Moldura.width() <= AreaDeTrabalho.width() && Moldura.height() <= AreaDeTrabalho.height(),
             qPrintable(QStringLiteral("%1 com a barra de título: %2x%3")
                            .arg(Nome)
                            .arg(Moldura.width())
                            .arg(Moldura.height())));
    const QSize Minimo = Janela.minimumSize() + QSize(0, BarraDeTitulo);
    QVERIFY2(
        Minimo.width() <= AreaDeTrabalho.width() && Minimo.height() <= AreaDeTrabalho.height(),
        qPrintable(QStringLiteral("%1: mínimo %2x%3").arg(Nome).arg(Minimo.width()).arg(Minimo.height())));
    // Centred on the work area, the title bar above the window's own rectangle.
    const QPoint Origem((AreaDeTrabalho.width() - Moldura.width()) / 2,
                        (AreaDeTrabalho.height() - Moldura.height()) / 2 + BarraDeTitulo);
    int Botoes = 0;
    for (QAbstractButton* Botao : Janela.findChildren<QAbstractButton*>()) {
        if (!Botao->isVisibleTo(&Janela)) continue;
        ++Botoes;
        const QRect NaJanela(Botao->mapTo(&Janela, QPoint(0, 0)), Botao->size());
        const QString Qual = Nome + QStringLiteral(": \"") + Botao->text() + QStringLiteral("\" ") +
                             Botao->objectName() + QLatin1Char(' ') + Texto(NaJanela);
        QVERIFY2(Janela.rect().contains(NaJanela), qPrintable(Qual));
        // Nothing it stands in cuts it either (a box too small for its contents).
        for (QWidget* Dono = Botao->parentWidget(); Dono != &Janela; Dono = Dono->parentWidget())
            QVERIFY2(QRect(Dono->mapTo(&Janela, QPoint(0, 0)), Dono->size()).contains(NaJanela),
                     qPrintable(Qual));
        QVERIFY2(Tela.contains(NaJanela.translated(Origem)), qPrintable(Qual));
    }
    QVERIFY2(Botoes > 0, qPrintable(Nome));
    // Each Alt letter reaches one control only, however the window is laid out.
    QMap<QString, QStringList> Letras;
    for (QWidget* Controle : Janela.findChildren<QWidget*>()) {
        if (!Controle->isVisibleTo(&Janela)) continue;
        QString Rotulo;
        if (auto* Botao = qobject_cast<QAbstractButton*>(Controle))
            Rotulo = Botao->text();
        else if (auto* Legenda = qobject_cast<QLabel*>(Controle); Legenda && Legenda->buddy())
            Rotulo = Legenda->text();
        const QString Letra = QKeySequence::mnemonic(Rotulo).toString();
        if (!Letra.isEmpty()) Letras[Letra] << Rotulo;
    }
    for (auto Letra = Letras.cbegin(); Letra != Letras.cend(); ++Letra)
        QVERIFY2(Letra->size() == 1,
                 qPrintable(Nome + QStringLiteral(": ") + Letra->join(QStringLiteral(", "))));
    QVERIFY(Janela.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/janela_%1.png").arg(Nome)));
}
} // namespace

class TestJanelas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
    }

    void FitsTheSmallestScreen_data() {
        QTest::addColumn<QString>("Nome");
        for (const auto& [Nome, Abre] : Aberturas())
            QTest::newRow(qPrintable(Nome)) << Nome;
    }
    void FitsTheSmallestScreen() {
        QFETCH(QString, Nome);
        Estacao E;
        bool Conferida = false;
        Aberturas().at(Nome)(E, [&](QWidget& Janela) {
            Confere(Janela, Nome);
            Conferida = !QTest::currentTestFailed();
        });
        QVERIFY(Conferida);
    }
};

VTM_TEST_MAIN(TestJanelas)
#include "tst_janelas.moc"
