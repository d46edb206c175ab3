/*
 * Builds and runs the station's main window: a left column with the company and the module menu, a
 * top bar with the signed-in user, the weighing list with its action bar and search, and a footer
 * for server, backup and scale notices. The constructor lays out the widgets, and FormCreate makes
 * the data modules, the list model and the server notices and wires them together. FormShow runs
 * once, on the first non-spontaneous show: it makes the start-up checks, signs a user in, then
 * starts search indexing, the weighing module, server notices and backups. Changes reported by
 * other stations collect in FMudadas and are applied together 300 ms after the first one, either
 * card by card or by reloading the list while keeping the current card. FormDestroy ends the
 * session and frees the modules, clearing the globals DataLocal and DataBalanca when they still
 * point at them.
 */
#include "UnitPrincipal.h"

#include "AgendaCopias.h"
#include "AreaClicavel.h"
#include "AvisoListaVazia.h"
#include "AvisosServidor.h"
#include "BarraBusca.h"
#include "BloqueioOcioso.h"
#include "CancelamentoPesagem.h"
#include "Configuracao.h"
#include "ConfiguracaoBalanca.h"
#include "DadosEmpresa.h"
#include "DataDeHoje.h"
#include "ElidedLabel.h"
#include "EnterPressionaBotao.h"
#include "Estilo.h"
#include "Frame.CardItemPesagem.h"
#include "Frame.MenuItem.h"
#include "Frame.MenuModuloGrid.h"
#include "NumeroEmitido.h"
#include "PermissaoNaTela.h"
#include "Permissoes.h"
#include "PesagemCancelada.h"
#include "PesagemListModel.h"
#include "PreparoBusca.h"
#include "Protegido.h"
#include "RestauracaoNaTrilha.h"
#include "UnitAuditoria.h"
#include "UnitCadastro.h"
#include "UnitCancelamento.h"
#include "UnitConfiguracao.h"
#include "UnitDataBalanca.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"
#include "UnitDataReport.h"
#include "UnitEmpresa.h"
#include "UnitEntrada.h"
#include "UnitGuia.h"
#include "UnitPesagem.h"
#include "UnitTrocaSenha.h"
#include "UnitUsuarios.h"
#include "Usuarios.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QShowEvent>
#include <QSvgWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

TFormPrincipal* FormPrincipal = nullptr;

namespace {
// A widget painted as the style sheet paints its name.
QWidget* Filled(QWidget* Widget, const QString& Name) {
    // A plain QWidget paints a style sheet background only with WA_StyledBackground; without it
    // the name's colour would not show.
    Widget->setAttribute(Qt::WA_StyledBackground);
    Widget->setObjectName(Name);
    return Widget;
}

QFrame* Line(QWidget* Parent) {
    auto* Frame = new QFrame(Parent);
    // One pixel high; its colour comes from the style sheet's rule for "Linha".
    Frame->setFixedHeight(1);
    Filled(Frame, QStringLiteral("Linha"));
    return Frame;
}

// A caption in the colour the style sheet gives Name ("LegendaClara" or "LegendaEscura").
QLabel* Caption(const QString& Text, const QString& Name, int PointSize, QWidget* Parent) {
    auto* Label = new QLabel(Text, Parent);
    Label->setObjectName(Name);
    QFont Font = Label->font();
    Font.setPointSize(PointSize);
    Label->setFont(Font);
    return Label;
}

QSvgWidget* Picture(const QString& Name, int Size, QWidget* Parent) {
    // Loaded from the resource folder pictures/; Size sets both sides, so every picture is square.
    auto* Image = new QSvgWidget(QStringLiteral(":/pictures/%1.svg").arg(Name), Parent);
    Image->setFixedSize(Size, Size);
    // The panel behind shows through the picture's empty parts.
    Image->setAttribute(Qt::WA_TranslucentBackground);
    return Image;
}
} // namespace

// The clock given, or the current time when none is; the idle lock and the sign-in windows read
// this same clock.
TFormPrincipal::TFormPrincipal(QWidget* Parent, TRelogio Relogio)
    : QWidget(Parent),
      FRelogio(Relogio ? std::move(Relogio) : TRelogio([] { return QDateTime::currentDateTime(); })),
      FBloqueio(new TBloqueioOcioso(FRelogio, this)) {
    setWindowTitle(QStringLiteral("Vortim - Balança"));
    EnterPressionaBotoes();
    // It opens maximized; restored, or maximized on the smallest screen a station has (1024x768 less
    // its taskbar), it still fits with its frame and title bar.
    resize(1000, 690);
    setMinimumSize(1000, 560);
    auto* Root = new QHBoxLayout(this);
    Root->setContentsMargins(0, 0, 0, 0);
    Root->setSpacing(0);
    Root->addWidget(CriaColunaEsquerda());
    // Stretch 1: the right area takes all the width beyond the left column's fixed 250 pixels.
    Root->addWidget(CriaAreaDireita(), 1);
    // Runs after both halves exist, because it sets the list's model and installs shortcuts and
    // event filters on widgets made above.
    FormCreate();
}

TFormPrincipal::~TFormPrincipal() { FormDestroy(); }

QWidget* TFormPrincipal::CriaColunaEsquerda() {
    auto* Coluna = Filled(new QWidget(this), QStringLiteral("ColunaModulos"));
    Coluna->setFixedWidth(250);
    auto* Layout = new QVBoxLayout(Coluna);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    // The company's data open from its name: a click, Enter or Space on it, or Ctrl+E anywhere.
    auto* Empresa = new TAreaClicavel(Coluna);
    AreaEmpresa = Empresa;
    Empresa->setAccessibleName(QStringLiteral("Dados da empresa"));
    Empresa->setToolTip(QStringLiteral("Dados da empresa (Ctrl+E)"));
    // A click and Ctrl+E both reach AbreEmpresa, which checks the permission itself because the
    // shortcut works even while AplicaPerfil has the area disabled.
    connect(Empresa, &TAreaClicavel::Clicked, this, Protegido(this, &TFormPrincipal::AbreEmpresa));
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this), &QShortcut::activated, this,
            Protegido(this, &TFormPrincipal::AbreEmpresa));
    Empresa->setFixedHeight(60);
    auto* EmpresaLayout = new QHBoxLayout(Empresa);
    EmpresaLayout->setContentsMargins(8, 6, 8, 6);
    EmpresaLayout->addWidget(Picture(QStringLiteral("shopfront"), 44, Empresa));
    auto* Nomes = new QVBoxLayout;
    Nomes->setSpacing(0);
    TextEmpresaNome = new ElidedLabel(QStringLiteral("Empresa"), Empresa);
    TextEmpresaNome->setObjectName(QStringLiteral("TextEmpresaNome"));
    QFont NomeFont = TextEmpresaNome->font();
    NomeFont.setPointSize(12);
    NomeFont.setBold(true);
    TextEmpresaNome->setFont(NomeFont);
    Nomes->addWidget(TextEmpresaNome);
    Nomes->addWidget(Caption(QStringLiteral("Dados da empresa"), QStringLiteral("LegendaClara"), 8, Empresa));
    EmpresaLayout->addLayout(Nomes, 1);
    Layout->addWidget(Empresa);
    Layout->addWidget(Line(Coluna));

    LayModulo = new QWidget(Coluna);
    auto* Menu = new QVBoxLayout(LayModulo);
    Menu->setContentsMargins(0, 0, 0, 0);
    Menu->setSpacing(0);
    // The third argument is the item's tag, which MenuItemClick passes to SetModulo; the items
    // that open windows get 0.
    MenuItemPesagem = new TFrameMenuItem(QStringLiteral("Pesagem"), QStringLiteral(":/pictures/scale.svg"),
                                         ModServicoAgroPesagem, LayModulo);
    // Not modules: they open windows of their own.
    MenuItemCadastros = new TFrameMenuItem(QStringLiteral("Cadastros"),
                                           QStringLiteral(":/pictures/folders.svg"), 0, LayModulo);
    connect(MenuItemCadastros, &TFrameMenuItem::Clicked, this,
            Protegido([this] { MenuItemCadastrosClick(); }));
    MenuItemConfiguracao = new TFrameMenuItem(QStringLiteral("Configuração"),
                                              QStringLiteral(":/pictures/gear.svg"), 0, LayModulo);
    connect(MenuItemConfiguracao, &TFrameMenuItem::Clicked, this,
            Protegido([this] { MenuItemConfiguracaoClick(); }));
    MenuItemAuditoria =
        new TFrameMenuItem(QStringLiteral("Auditoria"), QStringLiteral(":/pictures/audit.svg"), 0, LayModulo);
    connect(MenuItemAuditoria, &TFrameMenuItem::Clicked, this, Protegido([this] { AbreAuditoria(); }));
    MenuItemRelatorio = new TFrameMenuItem(QStringLiteral("Relatório"),
                                           QStringLiteral(":/pictures/chart.svg"), ModRelatorio, LayModulo);
    // Hidden: ExibeDados returns early for any module other than weighing, so this one would show
    // nothing.
    MenuItemRelatorio->setVisible(false);
    MenuItemAjuda =
        new TFrameMenuItem(QStringLiteral("Ajuda"), QStringLiteral(":/pictures/help.svg"), 0, LayModulo);
    MenuItemAjuda->setToolTip(QStringLiteral("Guia do operador (F1)"));
    connect(MenuItemAjuda, &TFrameMenuItem::Clicked, this, Protegido([this] { AbreGuia(); }));
    // Only these two items switch modules; the others got their own handlers above.
    for (TFrameMenuItem* Item : {MenuItemPesagem, MenuItemRelatorio})
        connect(Item, &TFrameMenuItem::Clicked, this, Protegido(this, &TFormPrincipal::MenuItemClick));
    for (TFrameMenuItem* Item : {MenuItemPesagem, MenuItemCadastros, MenuItemConfiguracao, MenuItemAuditoria,
                                 MenuItemRelatorio, MenuItemAjuda})
        Menu->addWidget(Item);
    Menu->addStretch(1);
    // Disabled until ExibeNomePessoa, called through SetIdcUsuario, enables it for a positive user
    // id.
    LayModulo->setEnabled(false);
    Layout->addWidget(LayModulo, 1);
    return Coluna;
}

QWidget* TFormPrincipal::CriaAreaDireita() {
    auto* Area = Filled(new QWidget(this), QStringLiteral("AreaDados"));
    auto* Layout = new QVBoxLayout(Area);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    auto* Topo = new QWidget(Area);
    Topo->setFixedHeight(40);
    auto* TopoLayout = new QHBoxLayout(Topo);
    TopoLayout->setContentsMargins(8, 2, 6, 2);
    TopoLayout->addStretch(1);
    // Beside the user's name: the station changes hands without closing the program.
    BtnTrocarUsuario = new QPushButton(QStringLiteral("Trocar usuário"), Topo);
    BtnTrocarUsuario->setObjectName(QStringLiteral("BtnTrocarUsuario"));
    BtnTrocarUsuario->setToolTip(QStringLiteral("Encerra a sua sessão e pede quem entra (Ctrl+Shift+U)"));
    BtnTrocarUsuario->setCursor(Qt::PointingHandCursor);
    BtnTrocarUsuario->setAutoDefault(false);
    // Enabled only in FormShow, after the sign-in succeeded or when no user has a password.
    BtnTrocarUsuario->setEnabled(false);
    connect(BtnTrocarUsuario, &QPushButton::clicked, this, Protegido([this] { TrocaUsuario(); }));
    TopoLayout->addWidget(BtnTrocarUsuario);
    // The user's data open from their name: a click, Enter or Space on it, or Ctrl+U anywhere.
    auto* Usuario = new TAreaClicavel(Topo);
    AreaUsuario = Usuario;
    Usuario->setAccessibleName(QStringLiteral("Dados do usuário"));
    Usuario->setToolTip(QStringLiteral("Dados do usuário (Ctrl+U)"));
    connect(Usuario, &TAreaClicavel::Clicked, this, Protegido(this, &TFormPrincipal::AbreDadosUsuario));
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_U), this), &QShortcut::activated, this,
            Protegido(this, &TFormPrincipal::AbreDadosUsuario));
    Usuario->setFixedWidth(200);
    auto* UsuarioLayout = new QVBoxLayout(Usuario);
    UsuarioLayout->setContentsMargins(0, 0, 0, 0);
    UsuarioLayout->setSpacing(0);
    TextUsuarioNome = new ElidedLabel(QStringLiteral("Usuário"), Usuario);
    TextUsuarioNome->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TextUsuarioNome->setObjectName(QStringLiteral("TextUsuarioNome"));
    QFont NomeFont = TextUsuarioNome->font();
    NomeFont.setBold(true);
    TextUsuarioNome->setFont(NomeFont);
    UsuarioLayout->addWidget(TextUsuarioNome);
    auto* Dados = Caption(QStringLiteral("Dados do usuário"), QStringLiteral("LegendaEscura"), 8, Usuario);
    Dados->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UsuarioLayout->addWidget(Dados);
    TopoLayout->addWidget(Usuario);
    TopoLayout->addWidget(Picture(QStringLiteral("user"), 32, Topo));
    Layout->addWidget(Topo);
    Layout->addWidget(Line(Area));

    LayGrid = new QWidget(Area);
    auto* GridLayout = new QHBoxLayout(LayGrid);
    GridLayout->setContentsMargins(0, 5, 5, 5);
    GridLayout->setSpacing(0);
    // A five-pixel stripe left of the modules, painted by the "FaixaGrid" style rule.
    auto* Faixa = Filled(new QWidget(LayGrid), QStringLiteral("FaixaGrid"));
    Faixa->setFixedWidth(5);
    GridLayout->addWidget(Faixa);
    auto* Modulos = new QVBoxLayout;
    Modulos->setContentsMargins(5, 0, 0, 0);
    Modulos->setSpacing(0);
    Modulos->addWidget(CriaBarraAcoes());
    ModuloPesagem = new TFrameModuloGrid(LayGrid);
    ModuloRelatorio = new TFrameModuloGrid(LayGrid);
    // All three share the space; ExibeModulo hides every TFrameModuloGrid and then shows only the
    // one for FModulo.
    ModuloInicio = new TFrameModuloGrid(LayGrid);
    for (TFrameModuloGrid* Modulo : {ModuloPesagem, ModuloRelatorio, ModuloInicio})
        Modulos->addWidget(Modulo, 1);
    // The delegate draws each row of the weighing list as a card.
    ModuloPesagem->ListGrid->setItemDelegate(new TFrameCardItemPesagem(ModuloPesagem->ListGrid));
    connect(ModuloPesagem->ListGrid, &QListView::clicked, this,
            Protegido(this, &TFormPrincipal::ModuloPesagemListGridItemClick));
    GridLayout->addLayout(Modulos, 1);
    // Disabled until SetModulo picks a nonzero module.
    LayGrid->setEnabled(false);
    Layout->addWidget(LayGrid, 1);

    Layout->addWidget(Line(Area));
    auto* Rodape = new QWidget(Area);
    Rodape->setFixedHeight(32);
    auto* RodapeLayout = new QHBoxLayout(Rodape);
    RodapeLayout->setContentsMargins(8, 2, 6, 2);
    // A notice stays until the next one: each is given once.
    TextAvisoServidor = new QLabel(Rodape);
    TextAvisoServidor->setObjectName(QStringLiteral("AvisoServidor"));
    // Hidden until MostraAvisoServidor receives non-empty text.
    TextAvisoServidor->setVisible(false);
    RodapeLayout->addWidget(TextAvisoServidor);
    TextBackup = new ElidedLabel(Rodape);
    TextBackup->setObjectName(QStringLiteral("AvisoBackup"));
    // Stretch factors 3 and 4 split the free footer width between the backup notice and the scale
    // notice.
    RodapeLayout->addWidget(TextBackup, 3);
    TextAvisoBalanca = new ElidedLabel(Rodape);
    TextAvisoBalanca->setObjectName(QStringLiteral("LegendaEscura"));
    RodapeLayout->addWidget(TextAvisoBalanca, 4);
    RodapeLayout->addStretch(1);
    RodapeLayout->addWidget(MostraDataDeHoje(Caption(QString(), QStringLiteral("LegendaEscura"), 9, Rodape)));
    RodapeLayout->addWidget(Picture(QStringLiteral("database"), 24, Rodape));
    Layout->addWidget(Rodape);
    return Area;
}

QWidget* TFormPrincipal::CriaBarraAcoes() {
    auto* Area = new QWidget(LayGrid);
    auto* Linhas = new QVBoxLayout(Area);
    Linhas->setContentsMargins(0, 0, 0, 6);
    Linhas->setSpacing(6);
    auto* Barra = new QWidget(Area);
    // Forty pixels high, the same as each action button.
    Barra->setFixedHeight(40);
    Linhas->addWidget(Barra);
    BarraBusca = new TBarraBusca(Area);
    Linhas->addWidget(BarraBusca);
    connect(BarraBusca, &TBarraBusca::FiltroMudou, this,
            Protegido(this, &TFormPrincipal::BarraBuscaFiltroMudou));
    auto* Layout = new QHBoxLayout(Barra);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(5);
    // Every action button gets the same height, hand cursor and "BotaoAcao" style name; BtnModNovo
    // replaces the name right after.
    auto Botao = [&](const QString& Text) {
        auto* Button = new QPushButton(Text, Barra);
        Button->setFixedHeight(40);
        Button->setCursor(Qt::PointingHandCursor);
        Button->setObjectName(QStringLiteral("BotaoAcao"));
        Layout->addWidget(Button);
        return Button;
    };
    // The leading spaces leave room for the scale picture, which is placed on top of the button at
    // (6, 8).
    BtnModNovo = Botao(QStringLiteral("    Nova pesagem"));
    BtnModNovo->setObjectName(QStringLiteral("BtnModNovo"));
    auto* Balanca = Picture(QStringLiteral("scale"), 24, BtnModNovo);
    Balanca->move(6, 8);
    // Mouse events pass through the picture to the button, so a click on the icon still presses
    // it.
    Balanca->setAttribute(Qt::WA_TransparentForMouseEvents);
    BtnModPesagSaida = Botao(QStringLiteral("Pesar saída"));
    BtnModEditar = Botao(QStringLiteral("Editar"));
    BtnModEditar->setVisible(false);
    BtnModPesagImprimir = Botao(QStringLiteral("Imprimir"));
    BtnModCancelar = Botao(QStringLiteral("Cancelar pesagem"));
    connect(BtnModNovo, &QPushButton::clicked, this, Protegido(this, &TFormPrincipal::BtnModNovoClick));
    connect(BtnModPesagSaida, &QPushButton::clicked, this,
            Protegido(this, &TFormPrincipal::BtnModPesagSaidaClick));
    connect(BtnModPesagImprimir, &QPushButton::clicked, this,
            Protegido(this, &TFormPrincipal::BtnModPesagImprimirClick));
    connect(BtnModCancelar, &QPushButton::clicked, this,
            Protegido(this, &TFormPrincipal::BtnModCancelarClick));
    Layout->addStretch(1);
    return Area;
}

void TFormPrincipal::CriaAtalhos() {
    // Every shortcut belongs to the window and runs its action through Protegido.
    auto Atalho = [this](const QKeySequence& Teclas, auto Acao) {
        connect(new QShortcut(Teclas, this), &QShortcut::activated, this, Protegido(Acao));
    };
    Atalho(QKeySequence(Qt::Key_F1), [this] { AbreGuia(); });
    // Goes through click() only while the button is enabled, so before a sign-in the shortcut does
    // nothing.
    Atalho(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U), [this] {
        if (BtnTrocarUsuario->isEnabled()) BtnTrocarUsuario->click();
    });
    Atalho(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), [this] {
        // The same gate as the menu: LayModulo is enabled only once a user is known. The auditing
        // window itself refuses anyone who is not an administrator.
        if (LayModulo->isEnabled()) AbreAuditoria();
    });
    Atalho(QKeySequence::Find, [this] {
        BarraBusca->EditBusca->setFocus(Qt::ShortcutFocusReason);
        BarraBusca->EditBusca->selectAll();
    });
    // F2, F4, F5 and Ctrl+Del press their buttons, but only while the grid area is enabled and the
    // button is visible and enabled. A button hidden or disabled by the profile therefore cannot
    // be reached from the keyboard either.
    for (const auto& [Teclas, Botao] : {std::pair{QKeySequence(Qt::Key_F2), BtnModNovo},
                                        {QKeySequence(Qt::Key_F4), BtnModPesagSaida},
                                        {QKeySequence(Qt::Key_F5), BtnModPesagImprimir},
                                        {QKeySequence(Qt::CTRL | Qt::Key_Delete), BtnModCancelar}})
        Atalho(Teclas, [this, Botao = Botao] {
            if (LayGrid->isEnabled() && Botao->isVisible() && Botao->isEnabled()) Botao->click();
        });
    // Enter on a card weighs its exit when the weighing is open; the menu key and a right click open
    // the card's menu, and so does Shift+F10 where the platform does not make it the menu key.
    ModuloPesagem->ListGrid->installEventFilter(this);
    // A mouse context-menu request may reach the list or its viewport, so both are filtered;
    // eventFilter converts list coordinates to viewport ones.
    ModuloPesagem->ListGrid->viewport()->installEventFilter(this);
    auto* MenuPeloTeclado = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), ModuloPesagem->ListGrid);
    // WidgetShortcut: Shift+F10 works only while the list itself has the focus.
    MenuPeloTeclado->setContext(Qt::WidgetShortcut);
    // No position: MenuCartao uses the current card and places the menu beside it.
    connect(MenuPeloTeclado, &QShortcut::activated, this, Protegido([this] { MenuCartao(std::nullopt); }));
}

bool TFormPrincipal::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == ModuloPesagem->ListGrid && Event->type() == QEvent::KeyPress) {
        const int Tecla = static_cast<QKeyEvent*>(Event)->key();
        const int Atual = FListaPesagem->CurrentCard();
        // Enter on a current card is consumed even when nothing opens, such as on a closed
        // weighing, so the list does not act on it.
        if ((Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter) && Atual >= 0) {
            ExecutaProtegido([&] {
                // A card already marked as voided only shows the refusal. An open one is checked
                // against the database in RecusaCancelada before its exit reading opens.
                if (FListaPesagem->Cancelada(Atual))
                    RecusaCancelada(Atual);
                else if (FListaPesagem->EmAberto(Atual) && !RecusaCancelada(Atual))
                    AbrePesagem(FListaPesagem->Tag(Atual), tpsleiFinal);
            });
            return true;
        }
    }
    QListView* Lista = ModuloPesagem->ListGrid;
    if ((Watched == Lista || Watched == Lista->viewport()) && Event->type() == QEvent::ContextMenu) {
        const auto* Pedido = static_cast<QContextMenuEvent*>(Event);
        std::optional<QPoint> Posicao;
        // Only a mouse request carries a position; a keyboard request leaves Posicao empty. A
        // position taken on the list itself is mapped to the viewport, where indexAt works.
        if (Pedido->reason() == QContextMenuEvent::Mouse)
            Posicao = Watched == Lista ? Lista->viewport()->mapFrom(Lista, Pedido->pos()) : Pedido->pos();
        ExecutaProtegido([&] { MenuCartao(Posicao); });
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void TFormPrincipal::FormCreate() {
    // Comes first: the scale module, the search indexing, the list model and the server notices
    // all take this module's connection. The globals point at the objects owned here.
    FDataLocal = std::make_unique<TDataLocal>(this);
    DataLocal = FDataLocal.get();
    FDataBalanca = std::make_unique<TDataBalanca>(FDataLocal->Conexao);
    DataBalanca = FDataBalanca.get();
    connect(FDataBalanca.get(), &TDataBalanca::Avisou, this, [this](const QString& Aviso) {
        TextAvisoBalanca->setText(Aviso);
        TextAvisoBalanca->setToolTip(Aviso);
    });
    FPreparoBusca = std::make_unique<TPreparoBusca>(FDataLocal->Conexao);
    connect(FPreparoBusca.get(), &TPreparoBusca::Progresso, this,
            Protegido(this, &TFormPrincipal::MostraTotal));
    connect(FPreparoBusca.get(), &TPreparoBusca::Concluido, this,
            Protegido(this, &TFormPrincipal::BuscaPreparada));
    FListaPesagem = new TPesagemListModel(FDataLocal->Conexao, *FPreparoBusca, this);
    // The count and the empty list's notice follow the list's answer, whenever it comes.
    connect(FListaPesagem, &TPesagemListModel::ListaMudou, this,
            Protegido(this, &TFormPrincipal::ListaPesagemMudou));
    connect(FListaPesagem, &TPesagemListModel::BuscaFalhou, this,
            Protegido(this, &TFormPrincipal::ConsultaFalhou));
    ModuloPesagem->ListGrid->setModel(FListaPesagem);
    // What other stations save, and the server's absences; on the file nothing ever comes.
    FAvisos = std::make_unique<TAvisosServidor>(FDataLocal->Conexao.Target());
    connect(FAvisos.get(), &TAvisosServidor::PesagemMudou, this,
            Protegido(this, &TFormPrincipal::PesagemMudou));
    connect(FAvisos.get(), &TAvisosServidor::Indisponivel, this,
            Protegido(this, &TFormPrincipal::ServidorIndisponivel));
    connect(FAvisos.get(), &TAvisosServidor::Voltou, this, Protegido(this, &TFormPrincipal::ServidorVoltou));
    // Single shot: PesagemMudou starts the timer only when it is idle, so all notices within 300
    // ms of the first are handled in one AtualizaPesagensMudadas call.
    FAtualizacao.setSingleShot(true);
    FAtualizacao.setInterval(300);
    connect(&FAtualizacao, &QTimer::timeout, this, Protegido(this, &TFormPrincipal::AtualizaPesagensMudadas));
    // Comes after the model is set, because eventFilter reads FListaPesagem as soon as a key
    // reaches the list.
    CriaAtalhos();
    // Until the start-up checks know who works here, nothing restricted is offered.
    AplicaPerfil();
    // A card made current from the keyboard is current as if clicked, and stays in sight.
    connect(ModuloPesagem->ListGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            Protegido(this, &TFormPrincipal::ModuloPesagemListGridCurrentChanged));
    // When TBloqueioOcioso reports the station idle, the lock window opens.
    connect(FBloqueio, &TBloqueioOcioso::Ocioso, this, Protegido([this] { BloqueiaTela(); }));
}

void TFormPrincipal::FormDestroy() {
    // The idle lock stops before the session ends and anything is freed.
    FBloqueio->Para();
    try {
        EncerraSessao();
    } catch (const std::exception& E) {
        // The program closes all the same; the session stays without its end.
        AdicionaLog(ExceptionText(E));
    }
    // Freed before FDataLocal, whose connection they were given, which goes last.
    FNumeroEmitido.reset();
    FAgenda.reset();
    FAvisos.reset();
    FPreparoBusca.reset();
    // The global is cleared only when it still points at this window's object.
    if (DataBalanca == FDataBalanca.get()) DataBalanca = nullptr;
    FDataBalanca.reset();
    if (DataLocal == FDataLocal.get()) DataLocal = nullptr;
    FDataLocal.reset();
}

void TFormPrincipal::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    // FShown makes FormShow run only once; spontaneous shows, which come from the window system,
    // are skipped.
    if (FShown || Event->spontaneous()) return;
    FShown = true;
    ExecutaProtegido([this] { FormShow(); });
}

void TFormPrincipal::FormShow() {
    setWindowState(windowState() | Qt::WindowMaximized);
    // The failed check has already shown its message. SetModulo is never reached, so the grid area
    // stays disabled.
    if (!VerificacoesIniciais()) return;
    // Until some user has a password, the station works as user 1, with nobody signing in.
    if (AlgumUsuarioComSenha(FDataLocal->Conexao) && !EntraUsuario()) {
        // Closed once the program runs its loop, which then ends.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // Enabled only here, once a session exists or none is needed.
    BtnTrocarUsuario->setEnabled(true);
    // Order matters. The defaults are read before the first listing, so the empty-list hint knows
    // them. Indexing starts before SetModulo loads the list, and BuscaPreparada loads the list
    // later if it was waiting for the index.
    ConfereDadosIniciais();
    PreparaBusca();
    SetModulo(MenuItemPesagem->Tag());
    FAvisos->Inicia();
    IniciaBackups();
}

// The station's file is copied from the start on; a server's copies are the server's.
void TFormPrincipal::IniciaBackups() {
    // On a server no copies are scheduled and no numbering is checked, so FAgenda and
    // FNumeroEmitido stay null; AbrePesagem checks FNumeroEmitido before using it.
    if (FDataLocal->Conexao.Engine().BackedUpByServer()) return;
    // Read anew at each call, so the agenda and TNumeroEmitido see a folder changed in
    // Configuração the next time they ask.
    auto Configuracao = [this] { return LeConfiguracaoBackup(TConfiguracao(FDataLocal->Conexao)); };
    FAgenda = std::make_unique<TAgendaCopias>(FDataLocal->Conexao, Configuracao);
    connect(FAgenda.get(), &TAgendaCopias::SituacaoMudou, this, &TFormPrincipal::MostraSituacaoBackup);
    FAgenda->Inicia();
    // A file restored from a copy continues the ticket numbers after the last one printed, and its
    // trail says it was restored.
    ConfereNumeracao(FDataLocal->Conexao, Configuracao().Pasta);
    try {
        RegistraRestauracaoMarcada(FDataLocal->Conexao);
    } catch (const std::exception& E) {
        AdicionaLog(ExceptionText(E)); // the mark stays: the next start tries again
    }
    FNumeroEmitido = std::make_unique<TNumeroEmitido>(FDataLocal->Conexao,
                                                      [Configuracao] { return Configuracao().Pasta; });
}

void TFormPrincipal::MostraSituacaoBackup() {
    TextBackup->setText(FAgenda->Situacao());
    TextBackup->setToolTip(FAgenda->Situacao());
    MarcaEstilo(TextBackup, "alerta", FAgenda->Alerta());
}

QString TFormPrincipal::ErroBase() const { return FDataLocal->ErroConexao(); }

// The checks run in order, and the first failure stops them with its own message. Once all pass,
// the station works under FIdcUsuario as an administrator, with the name already shown.
bool TFormPrincipal::VerificacoesIniciais() {
    if (!FDataLocal->VerificaConexao()) {
        Mensagem(QStringLiteral("Conexão não verificada"));
        return false;
    }
    if (!FDataLocal->VerificaEquipamento()) {
        Mensagem(QStringLiteral("Equipamento não verificado"));
        return false;
    }
    if (!FDataLocal->VerificaEmpresa()) {
        Mensagem(QStringLiteral("Empresa não verificada"));
        return false;
    }
    if (!FDataLocal->VerificaUsuario()) {
        Mensagem(QStringLiteral("Usuário não verificado"));
        return false;
    }
    SetUsuarioConectado(
        {FIdcUsuario, QStringLiteral("admin"), TextUsuarioNome->text(), TPerfil::Administrador});
    return true;
}

bool TFormPrincipal::EntraUsuario() {
    // Empty when the operator gives up: nothing changes and the caller closes the window.
    const std::optional<TUsuarioConectado> Usuario =
        Identifica(FDataLocal->Conexao, FRelogio, TLimitesSenha::Producao(), this);
    if (!Usuario) return false;
    SetUsuarioConectado(*Usuario);
    // Shows the user's name and enables the module column when the id is positive.
    SetIdcUsuario(int(FUsuario.IdcPessoa));
    IniciaBloqueio();
    return true;
}

void TFormPrincipal::EncerraSessao() {
    // A zero or negative IdcLogin means there is no open LOGIN row, so the exit is recorded once
    // even if this is called again.
    if (FUsuario.IdcLogin <= 0) return;
    Sai(FDataLocal->Conexao, FUsuario, FRelogio);
    // Cleared so that FormDestroy or a later switch of user does not record the same exit again.
    FUsuario.IdcLogin = 0;
}

void TFormPrincipal::TrocaUsuario() {
    // Without any password there is no one else to sign in, so the current session is kept.
    if (!AlgumUsuarioComSenha(FDataLocal->Conexao)) {
        Mensagem(QStringLiteral("Nenhum usuário tem senha ainda: um administrador cadastra as senhas em "
                                "\"Dados do usuário\" e, a partir daí, cada um entra com a sua."));
        return;
    }
    // Stopped here; EntraUsuario starts it again, through IniciaBloqueio, for whoever signs in.
    FBloqueio->Para();
    EncerraSessao();
    // The old session has already ended, so giving up the sign-in closes the program.
    if (!EntraUsuario()) close();
}

void TFormPrincipal::BloqueiaTela() {
    // In front of whatever is open, which stays as it is.
    QWidget* Frente = QApplication::activeModalWidget();
    // The parent is the active modal window, if any, so the lock opens above it without closing
    // it.
    TFormEntrada Janela(FDataLocal->Conexao, FRelogio, Frente ? Frente : this);
    Janela.ParaDesbloquear(FUsuario);
    // Any result other than mrOk closes the main window.
    if (Janela.ShowModal() != ModalForm::mrOk) {
        close();
        return;
    }
    // Unlocking is a sign-in of its own: the session goes on under its LOGIN row.
    EncerraSessao();
    // The session continues under the LOGIN row that the unlock window created.
    FUsuario.IdcLogin = Janela.Usuario().IdcLogin;
    IniciaBloqueio();
}

void TFormPrincipal::IniciaBloqueio() {
    // Without a session, such as when nobody has a password, there is nothing to lock. Otherwise
    // the stored SessaoBloqueioMin is read, with "0" when it is unset.
    if (FUsuario.IdcLogin <= 0) return FBloqueio->Para();
    FBloqueio->Inicia(TConfiguracao(FDataLocal->Conexao)
                          .Valor(ChaveConfig::SessaoBloqueioMin, QStringLiteral("0"))
                          .toInt());
}

void TFormPrincipal::AplicaPerfil() {
    // Runs at construction with the default profile and again at each change of user; the tooltips
    // name each action's shortcut.
    MostraPermissao(MenuItemConfiguracao, FUsuario.Perfil, TAcaoRestrita::Configuracao);
    MostraPermissao(AreaEmpresa, FUsuario.Perfil, TAcaoRestrita::Empresa,
                    QStringLiteral("Dados da empresa (Ctrl+E)"));
    MostraPermissao(MenuItemAuditoria, FUsuario.Perfil, TAcaoRestrita::Auditoria,
                    QStringLiteral("Auditoria: quem fez o quê (Ctrl+Shift+A)"));
    MostraPermissao(BtnModCancelar, FUsuario.Perfil, TAcaoRestrita::CancelamentoPesagem,
                    QStringLiteral("Cancelar a pesagem escolhida, com o motivo (Ctrl+Del)"));
}

void TFormPrincipal::SetUsuarioConectado(const TUsuarioConectado& Usuario) {
    // The connection is given the person's id too, before the menus follow the new profile.
    FUsuario = Usuario;
    FDataLocal->Conexao.Usuario = Usuario.IdcPessoa;
    AplicaPerfil();
}

void TFormPrincipal::PreparaBusca() {
    // Weighings written before the search index existed, or in bulk by other software, are indexed
    // from the start on, while the list is already in use.
    try {
        // Starts the indexing; its progress goes to MostraTotal and its end to BuscaPreparada.
        FPreparoBusca->Inicia();
    } catch (const std::exception& E) {
        // The search catches up at its next use instead.
        AdicionaLog(ExceptionText(E));
    }
}

void TFormPrincipal::BuscaPreparada() {
    // A list that was waiting for the index is loaded now; otherwise it already has its answer.
    if (FListaPesagem->Aguardando()) ExibeDados(0);
}

void TFormPrincipal::SetIdcEquipamento(int Value) { FIdcEquipamento = Value; }

void TFormPrincipal::ExibeNomePessoa(int FIdcPessoa, ElidedLabel* Destino, const QString& FaltaLog,
                                     bool HabilitaMenu) {
    // The id is an int, so only digits go into the SQL. If the query fails, nothing changes here.
    if (!FDataLocal->Consulta(QStringLiteral("SELECT * FROM PESSOA WHERE IDC_PESSOA = ") +
                                  QString::number(FIdcPessoa) + QStringLiteral("; "),
                              true))
        return;
    // Eof right after the query means no row has that id: the label keeps its text and only the
    // log records FaltaLog.
    if (FDataLocal->QryConsulta.Eof()) {
        AdicionaLog(FaltaLog);
        return;
    }
    Destino->setText(FDataLocal->QryConsulta.FieldByName(QStringLiteral("NOME")).AsString());
    // Only the user's lookup enables the module column, and only for a positive FIdcUsuario.
    if (HabilitaMenu) LayModulo->setEnabled(FIdcUsuario > 0);
}

void TFormPrincipal::SetIdcEmpresa(int Value) {
    FIdcEmpresa = Value;
    ExibeNomePessoa(FIdcEmpresa, TextEmpresaNome, QStringLiteral("Registro da empresa não encontrado"),
                    false);
}

void TFormPrincipal::SetIdcUsuario(int Value) {
    FIdcUsuario = Value;
    ExibeNomePessoa(FIdcUsuario, TextUsuarioNome, QStringLiteral("Registro do usuário não encontrado"), true);
}

// Module 0 means none: the grid area is both disabled and hidden.
void TFormPrincipal::SetModulo(TModulo Value) {
    FModulo = Value;
    ExibeModulo();
    LayGrid->setEnabled(FModulo != 0);
    LayGrid->setVisible(FModulo != 0);
}

void TFormPrincipal::ExibeModulo() {
    // Every menu item loses its highlight and every module frame is hidden. Then only the chosen
    // module's pair is turned back on, and a tag that matches neither module leaves all of them
    // off.
    for (TFrameMenuItem* Item : findChildren<TFrameMenuItem*>())
        Item->SetRectFundoFilled(false);
    for (TFrameModuloGrid* Modulo : findChildren<TFrameModuloGrid*>())
        Modulo->setVisible(false);
    if (FModulo == ModServicoAgroPesagem) {
        MenuItemPesagem->SetRectFundoFilled(true);
        ModuloPesagem->setVisible(true);
    } else if (FModulo == ModRelatorio) {
        MenuItemRelatorio->SetRectFundoFilled(true);
        ModuloRelatorio->setVisible(true);
    }
    ExibeDados(0);
}

// A positive id refreshes that one weighing in place. Zero reloads the whole list with the search
// bar's filter, and a failure of that load goes to ConsultaFalhou.
void TFormPrincipal::ExibeDados(int FIdentificador) {
    // The reports module (801) has no list of its own yet: it stays empty.
    if (FModulo != ModServicoAgroPesagem) return;
    // The operator's own listing goes where it goes.
    FMantemVista = false;
    if (FIdentificador > 0) {
        const int Row = FListaPesagem->AtualizaPesagem(FIdentificador);
        // A negative row means the weighing is not among the loaded cards; the current card then
        // stays where it was.
        if (Row >= 0) ModuloPesagem->ListGrid->setCurrentIndex(FListaPesagem->index(Row));
        MostraTotal();
        return;
    }
    try {
        FListaPesagem->Carrega(BarraBusca->Filtro());
    } catch (const std::exception& E) {
        ConsultaFalhou(ExceptionText(E));
    }
}

void TFormPrincipal::ListaPesagemMudou() {
    MostraTotal();
    // A search running leaves the list as it was.
    if (FListaPesagem->Pesquisando()) return;
    // Read and cleared in one step, so it affects only the first list change after
    // RecarregaMantendoVista.
    const bool MantemVista = std::exchange(FMantemVista, false);
    QListView* Lista = ModuloPesagem->ListGrid;
    // When a current card exists it is selected again; otherwise a plain reload scrolls to the
    // newest weighings and a kept view stays where it was.
    const int Atual = FListaPesagem->CurrentCard();
    if (Atual >= 0)
        Lista->setCurrentIndex(FListaPesagem->index(Atual));
    else if (!MantemVista)
        Lista->scrollToBottom(); // the newest weighings are at the end
}

void TFormPrincipal::PesagemMudou(qint64 Chave) {
    // A QSet drops duplicates, so many notices about one weighing become a single refresh.
    FMudadas.insert(Chave);
    if (!FAtualizacao.isActive()) FAtualizacao.start();
}

void TFormPrincipal::AtualizaPesagensMudadas() {
    // Taken and cleared at once, so notices that arrive during the refresh wait for the next run
    // of the timer.
    const QSet<qint64> Chaves = std::exchange(FMudadas, {});
    // Another module shows no weighings; the list is read anew when it comes back.
    if (FModulo != ModServicoAgroPesagem) return;
    // Cards are refreshed in place only when no filter is typed or applied, no search or index
    // wait is running, and every changed weighing already has a card. A weighing new from another
    // station has Linha -1, so the whole list is reloaded instead.
    const bool NoLugar = BarraBusca->Filtro().Vazio() && FListaPesagem->Filtro().Vazio() &&
                         !FListaPesagem->Pesquisando() && !FListaPesagem->Aguardando() &&
                         std::all_of(Chaves.begin(), Chaves.end(),
                                     [this](qint64 Chave) { return FListaPesagem->Linha(Chave) >= 0; });
    if (!NoLugar) {
        RecarregaMantendoVista();
        return;
    }
    // Reading a card again makes it current: the operator's stays.
    const qint64 Atual = FListaPesagem->Tag(FListaPesagem->CurrentCard());
    for (const qint64 Chave : Chaves)
        FListaPesagem->AtualizaPesagem(Chave);
    // AtualizaPesagem made each changed card current, so the operator's card is found again by its
    // key and made current.
    FListaPesagem->SetCurrentCard(FListaPesagem->Linha(Atual));
    MostraTotal();
}

void TFormPrincipal::RecarregaMantendoVista() {
    if (FModulo != ModServicoAgroPesagem) return;
    // Set before loading, so ListaPesagemMudou does not jump to the newest cards; the current
    // card's key goes along with the filter.
    FMantemVista = true;
    try {
        FListaPesagem->Carrega(BarraBusca->Filtro(), FListaPesagem->Tag(FListaPesagem->CurrentCard()));
    } catch (const std::exception& E) {
        // Nobody asked: the list stays as it was until the next change or the operator's own reading.
        FMantemVista = false;
        AdicionaLog(ExceptionText(E));
    }
}

void TFormPrincipal::ServidorIndisponivel(int Segundos) {
    MostraAvisoServidor(QStringLiteral("Servidor indisponível — nova tentativa em %1 s").arg(Segundos));
}

void TFormPrincipal::ServidorVoltou() {
    // An empty text hides the notice.
    MostraAvisoServidor({});
    try {
        // If reopening throws, the pending changes and the list stay as they were.
        FDataLocal->Conexao.ReopenIfDropped();
    } catch (const std::exception& E) {
        // Tried again at the next save.
        AdicionaLog(ExceptionText(E));
        return;
    }
    // Pending single-card refreshes are dropped, because the full reload below reads everything
    // anew.
    FMudadas.clear();
    FAtualizacao.stop();
    RecarregaMantendoVista();
}

void TFormPrincipal::MostraAvisoServidor(const QString& Aviso) {
    TextAvisoServidor->setText(Aviso);
    TextAvisoServidor->setToolTip(Aviso);
    TextAvisoServidor->setVisible(!Aviso.isEmpty());
}

void TFormPrincipal::ConsultaFalhou(const QString& Erro) {
    // The log gets the full error while the operator sees a general message; the total is then
    // redrawn from what the model holds.
    AdicionaLog(Erro);
    Mensagem(QStringLiteral("Não foi possível consultar os dados do módulo!"));
    MostraTotal();
}

void TFormPrincipal::MostraTotal() {
    // There are three states. A running search shows "Pesquisando…" with no notice. A loaded list
    // shows its count and, when it is empty, a hint built from the filter and from whether the
    // company and the scale are still at their defaults. While the list waits for the index, the
    // percentage shows and the total is blank.
    if (FListaPesagem->Pesquisando()) {
        ModuloPesagem->SetAviso({});
        BarraBusca->TextTotal->setText(QStringLiteral("Pesquisando…"));
        return;
    }
    if (!FListaPesagem->Aguardando()) {
        const int Total = FListaPesagem->rowCount();
        ModuloPesagem->SetAviso(
            Total > 0 ? QString() : AvisoListaVazia(FListaPesagem->Filtro(), FEmpresaPadrao, FBalancaPadrao));
        BarraBusca->SetTotal(Total);
        return;
    }
    ModuloPesagem->SetAviso(
        QStringLiteral("Preparando a pesquisa de pesagens… %1%").arg(FPreparoBusca->Percentual()));
    BarraBusca->TextTotal->clear();
}

void TFormPrincipal::ConfereDadosIniciais() {
    try {
        // FEmpresaPadrao holds when the company has no data of its own. FBalancaPadrao holds when
        // the stored scale settings equal a default-constructed TConfigBalanca.
        FEmpresaPadrao = TDadosEmpresa::Le(FDataLocal->Conexao, FIdcEmpresa).SemDadosProprios();
        FBalancaPadrao =
            TConfigBalanca::Le(TConfiguracao(FDataLocal->Conexao)).MesmaBalanca(TConfigBalanca());
    } catch (const std::exception& E) {
        // Only a hint: without it the first screen still says how a weighing starts.
        AdicionaLog(ExceptionText(E));
        FEmpresaPadrao = FBalancaPadrao = false;
    }
    // Redrawn so that an empty list's hint reflects the values just read.
    MostraTotal();
}

// A new filter always reloads the whole list.
void TFormPrincipal::BarraBuscaFiltroMudou() { ExibeDados(0); }

void TFormPrincipal::ModuloPesagemListGridItemClick(const QModelIndex& Item) {
    // The clicked row becomes the model's current card; the selection is left to the list.
    FListaPesagem->SetCurrentCard(Item.row());
}

void TFormPrincipal::ModuloPesagemListGridCurrentChanged(const QModelIndex& Atual) {
    // An invalid index, as when the list is emptied, leaves the model's current card unchanged.
    if (!Atual.isValid()) return;
    FListaPesagem->SetCurrentCard(Atual.row());
    ModuloPesagem->ListGrid->scrollTo(Atual);
}

int TFormPrincipal::TagCardAtual() {
    // Tells the operator when no card is current and returns 0, which every caller treats as "do
    // nothing".
    if (FListaPesagem->CurrentCard() < 0) {
        Mensagem(QStringLiteral("Selecione uma pesagem na lista."));
        return 0;
    }
    return FListaPesagem->Tag(FListaPesagem->CurrentCard());
}

void TFormPrincipal::AbrePesagem(int FIdcPesagem, TPsgLeituraTipo FTipoLeitura) {
    // The server may be back before its notice says so: the window starts on a live connection, or
    // says why not.
    FDataLocal->Conexao.ReopenIfDropped();
    // The window is freed also when showing it fails; the list is rebuilt only after it closed.
    auto Janela = std::make_unique<TFormPesagem>(*FDataLocal, *FDataBalanca, *this, this);
    // Key 0 with tpsleiInicial starts a new weighing; an existing key with tpsleiFinal reads its
    // exit.
    Janela->IdcPesagem = FIdcPesagem;
    Janela->TipoPesagem = tippsgEntradaSaida;
    Janela->TipoLeitura = FTipoLeitura;
    Janela->ShowModal();
    // Nothing was shown, so the list is left as it is.
    if (Janela->FalhouAoMostrar()) return;
    const bool Gravou = Janela->ModalResult() == ModalForm::mrOk;
    // Only a saved weighing is noted, and only on a station that keeps its own copies, where
    // FNumeroEmitido exists.
    if (Gravou && FNumeroEmitido) FNumeroEmitido->Anota();
    // After a save, only that weighing's card is refreshed, by its IDC_PESAGEM. Any other result
    // reloads the list with the current filter.
    ExibeDados(Gravou ? Janela->Dados()->CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsInteger()
                      : 0);
}

void TFormPrincipal::BtnModNovoClick() { AbrePesagem(0, tpsleiInicial); }

void TFormPrincipal::BtnModPesagSaidaClick() {
    // Both conditions must hold: a card is current, giving a non-zero tag, and the weighing is not
    // voided, either on its card or in the database.
    if (const int Tag = TagCardAtual(); Tag && !RecusaCancelada(FListaPesagem->CurrentCard()))
        AbrePesagem(Tag, tpsleiFinal);
}

bool TFormPrincipal::RecusaCancelada(int Row) {
    const qint64 Chave = FListaPesagem->Tag(Row);
    const bool NaPagina = FListaPesagem->Cancelada(Row);
    // The card's own flag is trusted first, and only a card not marked as voided costs a database
    // lookup. False means neither source says voided.
    if (!NaPagina && !CancelamentoDe(FDataLocal->Conexao, Chave)) return false;
    const QString Numero = FListaPesagem->Card(Row).PsgNumero;
    // Voided at another station since its card was read: the card says so too from now on.
    if (!NaPagina) ExibeDados(int(Chave));
    Mensagem(QStringLiteral("A pesagem %1 foi cancelada e não recebe mais a pesagem de saída.\r\nPara pesar "
                            "o veículo, use \"Nova pesagem\" (F2).")
                 .arg(Numero));
    return true;
}

void TFormPrincipal::BtnModCancelarClick() {
    const int Tag = TagCardAtual();
    if (!Tag) return;
    // Checked here as well as through the button's state, since the shortcut and the card menu
    // also end up in this method.
    ExigePermissao(FUsuario.Perfil, TAcaoRestrita::CancelamentoPesagem);
    const int Row = FListaPesagem->CurrentCard();
    const QString Numero = FListaPesagem->Card(Row).PsgNumero;
    // A card already voided gets a message instead of the dialog.
    if (FListaPesagem->Cancelada(Row)) {
        Mensagem(QStringLiteral("A pesagem %1 já está cancelada.").arg(Numero));
        return;
    }
    TFormCancelamento Janela(Numero, this);
    if (Janela.ShowModal() != ModalForm::mrOk) return;
    // Read again whether the void went in or not: another station may have voided it meanwhile.
    const auto LeDeNovo = qScopeGuard([this, Tag] { ExibeDados(Tag); });
    // If CancelaPesagem throws, LeDeNovo still runs ExibeDados(Tag) as the stack unwinds, so the
    // card shows the database's state either way.
    CancelaPesagem(FDataLocal->Conexao, FUsuario.Perfil, Tag, Janela.Motivo());
}

void TFormPrincipal::MenuCartao(std::optional<QPoint> Posicao) {
    QListView* Lista = ModuloPesagem->ListGrid;
    // A mouse request first makes the card under the pointer current; a click on empty space shows
    // no menu.
    if (Posicao) {
        const QModelIndex Cartao = Lista->indexAt(*Posicao);
        if (!Cartao.isValid()) return;
        Lista->setCurrentIndex(Cartao);
    }
    const int Atual = FListaPesagem->CurrentCard();
    if (Atual < 0) return;
    QMenu Menu(this);
    Menu.setToolTipsVisible(true);
    // The key shown beside it is the window's own, which works without the menu.
    QAction* Cancelar = Menu.addAction(QStringLiteral("Cancelar pesagem…\tCtrl+Del"));
    Cancelar->setObjectName(QStringLiteral("AcaoCancelarPesagem"));
    // The entry mirrors the button's state and tooltip, which AplicaPerfil set from the profile.
    Cancelar->setEnabled(BtnModCancelar->isEnabled());
    Cancelar->setToolTip(BtnModCancelar->toolTip());
    connect(Cancelar, &QAction::triggered, this, Protegido([this] { BtnModCancelarClick(); }));
    const QRect Area = Lista->visualRect(FListaPesagem->index(Atual));
    // From the keyboard the menu opens 24 px right of and 8 px above the card's bottom-left
    // corner. For example, a card at (0,120) sized 300×120 has its bottom-left at (0,239), so the
    // menu opens at (24,231) in the viewport before mapping to the screen.
    Menu.exec(Lista->viewport()->mapToGlobal(Posicao ? *Posicao : Area.bottomLeft() + QPoint(24, -8)));
}

void TFormPrincipal::BtnModPesagImprimirClick() {
    const int Tag = TagCardAtual();
    if (!Tag) return;
    // A ticket module per press, freed once its preview has closed.
    TDataReport Report(*FDataLocal);
    // The report object lives only in this scope.
    Report.PreparaPesagem(Tag);
}

// The sender's tag is the module number it was built with.
void TFormPrincipal::MenuItemClick(TFrameMenuItem* Sender) { SetModulo(Sender->Tag()); }

void TFormPrincipal::MenuItemCadastrosClick() {
    QMenu Menu(this);
    // One entry per type, whose data is the type's number; it is read back from the chosen action.
    for (const TTipoCadastro Tipo : TiposCadastro())
        Menu.addAction(Cadastro(Tipo).NomeTitulo())->setData(int(Tipo));
    const QAction* Escolhido =
        Menu.exec(MenuItemCadastros->mapToGlobal(QPoint(MenuItemCadastros->width() / 2, 0)));
    // exec returns null when the menu is dismissed, and then nothing opens.
    if (!Escolhido) return;
    TFormCadastro Janela(FDataLocal->Conexao, TTipoCadastro(Escolhido->data().toInt()), FUsuario.Perfil,
                         this);
    Janela.ShowModal();
}

void TFormPrincipal::MenuItemConfiguracaoClick() {
    // Checked here too, since the click reaches this method whatever the item's state.
    ExigePermissao(FUsuario.Perfil, TAcaoRestrita::Configuracao);
    // The scale in use lets go of its port, which the window's test may need; the next "+" takes
    // the settings stored here.
    FDataBalanca->Desativar();
    // The scale module's thread goes to the window; the backup agenda is null on a server.
    TFormConfiguracao Janela(FDataLocal->Conexao, FDataBalanca->ThreadBalanca(), FUsuario.Perfil,
                             FAgenda.get(), this);
    Janela.ShowModal();
    // A non-empty copy path means a restore was asked for. It needs its own permission, is kept
    // with the id of the user who asked, and the main window closes.
    if (!Janela.PedidoRestauracao().Copia.isEmpty()) {
        ExigePermissao(FUsuario.Perfil, TAcaoRestrita::Restauracao);
        FPedidoRestauracao = Janela.PedidoRestauracao();
        FPedidoRestauracao.Usuario = FUsuario.IdcPessoa;
        close();
        return;
    }
    // The defaults and the idle-lock minutes are read again, since the window may have changed
    // them.
    ConfereDadosIniciais();
    IniciaBloqueio();
}

void TFormPrincipal::AbreAuditoria() {
    TFormAuditoria Janela(FDataLocal->Conexao, FUsuario, TFormAuditoria::EscolheArquivoCsv, this);
    Janela.ShowModal();
}

void TFormPrincipal::AbreEmpresa() {
    // Before the start-up checks found the company there is none to edit.
    if (FIdcEmpresa <= 0) return;
    // Ctrl+E reaches here with the area disabled.
    ExigePermissao(FUsuario.Perfil, TAcaoRestrita::Empresa);
    TFormEmpresa Janela(FDataLocal->Conexao, FIdcEmpresa, FUsuario.Perfil, this);
    // After mrOk the company's name is read again for the left column.
    if (Janela.ShowModal() == ModalForm::mrOk) SetIdcEmpresa(FIdcEmpresa);
    ConfereDadosIniciais();
}

void TFormPrincipal::AbreDadosUsuario() {
    // Before the start-up checks found the user there is nobody's data to open.
    if (FIdcUsuario <= 0) return;
    // Without the permission for users, the only window offered is the change of one's own
    // password.
    if (!Permitido(FUsuario.Perfil, TAcaoRestrita::Usuarios)) {
        // An operator's own data are their password.
        TFormTrocaSenha Troca(FDataLocal->Conexao, FUsuario, TTrocaSenha::Propria, TLimitesSenha::Producao(),
                              this);
        Troca.ShowModal();
        return;
    }
    TFormUsuarios Janela(FDataLocal->Conexao, FUsuario, this);
    Janela.ShowModal();
    // The name is read again, since the user's own record may have changed.
    SetIdcUsuario(FIdcUsuario);
}

void TFormPrincipal::AbreGuia() {
    TFormGuia Janela(this);
    Janela.ShowModal();
}
