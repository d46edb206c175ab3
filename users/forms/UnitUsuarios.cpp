/*
 * The users window lists persons with access and persons without it in one tree, each row keeping
 * its key, access flag, profile and state as item data on column 0. MostraAtual copies the current
 * row into the fields and HabilitaAcoes enables what applies to it. Gravar builds a
 * TAlteracaoUsuario: with no password it is checked and stored at once, with one it is hashed on a
 * QThread held in FHash and the result is queued back, with every control in FEditaveis disabled
 * meanwhile. Each store, unlock or removal reloads the list through Lista, keeping that person
 * current.
 */
#include "UnitUsuarios.h"

#include "DbConnection.h"
#include "EnterPressionaBotao.h"
#include "Permissoes.h"
#include "Protegido.h"
#include "UpperCaseInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {
// The same order as the header labels set in CriaLista.
enum TColuna { ColNome, ColLogin, ColPerfil, ColSituacao };

// What a row keeps besides its texts.
enum TDadoLinha { DadoIdc = Qt::UserRole, DadoTemAcesso, DadoPerfil, DadoSituacao };

QString TextoPerfil(TPerfil Perfil) {
    return Perfil == TPerfil::Administrador ? QStringLiteral("Administrador") : QStringLiteral("Operador");
}

QString TextoSituacao(TSituacaoUsuario Situacao) {
    switch (Situacao) {
    case TSituacaoUsuario::Ativo:
        return QStringLiteral("Ativo");
    case TSituacaoUsuario::Inativo:
        return QStringLiteral("Inativo");
    case TSituacaoUsuario::Bloqueado:
        return QStringLiteral("Bloqueado");
    }
    // Reached only for a value outside the enum, which shows as an empty text.
    return {};
}

// Shown in the Situação column for persons who cannot sign in.
const QString SemAcesso = QStringLiteral("Sem acesso");
} // namespace

TFormUsuarios::TFormUsuarios(DbConnection& Conexao, const TUsuarioConectado& Usuario, QWidget* Parent)
    : ModalForm(Parent), FConexao(Conexao), FUsuario(Usuario) {
    // The profile is checked before any control is built.
    ExigePermissao(Usuario.Perfil, TAcaoRestrita::Usuarios);
    EnterPressionaBotoes();
    setWindowTitle(QStringLiteral("Usuários"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(12, 12, 12, 12);
    Layout->setSpacing(12);
    auto* Centro = new QHBoxLayout;
    Centro->setSpacing(16);
    // Made in the order they stand on the screen, which is the order of Tab.
    Centro->addWidget(CriaLista(), 1);
    Centro->addWidget(CriaCampos());
    Layout->addLayout(Centro, 1);
    Layout->addWidget(CriaBotoes());
    resize(820, 420);
}

TFormUsuarios::~TFormUsuarios() {
    // A hash ends within a second; its result, queued to this window, is dropped with it.
    if (FHash) FHash->wait();
}

QWidget* TFormUsuarios::CriaLista() {
    auto* Area = new QWidget(this);
    auto* Layout = new QVBoxLayout(Area);
    Layout->setContentsMargins(0, 0, 0, 0);
    ListaUsuarios = new QTreeWidget(Area);
    ListaUsuarios->setObjectName(QStringLiteral("ListaUsuarios"));
    ListaUsuarios->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Log-in"),
                                    QStringLiteral("Perfil"), QStringLiteral("Situação")});
    ListaUsuarios->setRootIsDecorated(false);
    ListaUsuarios->setUniformRowHeights(true);
    ListaUsuarios->setAllColumnsShowFocus(true);
    // Nome takes the spare width; the other columns fit their contents.
    ListaUsuarios->header()->setStretchLastSection(false);
    ListaUsuarios->header()->setSectionResizeMode(ColNome, QHeaderView::Stretch);
    for (int Coluna : {ColLogin, ColPerfil, ColSituacao})
        ListaUsuarios->header()->setSectionResizeMode(Coluna, QHeaderView::ResizeToContents);
    auto* Legenda = new QLabel(QStringLiteral("&Usuários:"), Area);
    Legenda->setBuddy(ListaUsuarios);
    Layout->addWidget(Legenda);
    Layout->addWidget(ListaUsuarios, 1);
    // Lista blocks this signal while it refills and calls MostraAtual itself once.
    connect(ListaUsuarios, &QTreeWidget::currentItemChanged, this, Protegido([this] { MostraAtual(); }));
    // The list is disabled too while a hash runs, so the current row cannot change under it.
    FEditaveis << ListaUsuarios;
    return Area;
}

QWidget* TFormUsuarios::CriaCampos() {
    auto* Area = new QWidget(this);
    Area->setFixedWidth(280);
    auto* Grade = new QVBoxLayout(Area);
    Grade->setContentsMargins(0, 0, 0, 0);
    Grade->setSpacing(3);
    // A caption above its control; the letter after & moves to the control (Alt+letter).
    auto Campo = [&](const QString& Legenda, QWidget* Controle) {
        auto* Label = new QLabel(Legenda, Area);
        Label->setBuddy(Controle);
        Grade->addWidget(Label);
        Grade->addWidget(Controle);
        Grade->addSpacing(6);
        // Every captioned control joins FEditaveis, the set MostraOcupado disables.
        FEditaveis << Controle;
    };
    EditNome = new QLineEdit(Area);
    EditNome->setMaxLength(64);
    new UpperCaseInput(EditNome);
    Campo(QStringLiteral("N&ome"), EditNome);
    EditLogin = new QLineEdit(Area);
    EditLogin->setMaxLength(64);
    EditLogin->setToolTip(
        QStringLiteral("Letras sem acento, algarismos, ponto, hífen ou sublinhado; maiúsculas e minúsculas "
                       "não se distinguem ao entrar."));
    Campo(QStringLiteral("&Log-in"), EditLogin);
    EditSenha = new QLineEdit(Area);
    EditSenha->setEchoMode(QLineEdit::Password);
    Campo(QStringLiteral("&Senha"), EditSenha);
    EditConfirmacao = new QLineEdit(Area);
    EditConfirmacao->setEchoMode(QLineEdit::Password);
    Campo(QStringLiteral("Con&firmação da senha"), EditConfirmacao);
    ComboPerfil = new QComboBox(Area);
    // Each item keeps the profile's int, which BtnGravarClick casts back; Operador comes first and
    // is what a new user gets.
    ComboPerfil->addItem(TextoPerfil(TPerfil::Operador), int(TPerfil::Operador));
    ComboPerfil->addItem(TextoPerfil(TPerfil::Administrador), int(TPerfil::Administrador));
    Campo(QStringLiteral("&Perfil"), ComboPerfil);
    // The checkbox has its own caption, so it skips Campo and joins FEditaveis by hand.
    CheckInativo = new QCheckBox(QStringLiteral("&Inativo (não entra no programa)"), Area);
    Grade->addWidget(CheckInativo);
    FEditaveis << CheckInativo;
    TextSituacao = new QLabel(Area);
    TextSituacao->setObjectName(QStringLiteral("TextSituacaoUsuario"));
    TextSituacao->setWordWrap(true);
    Grade->addSpacing(6);
    Grade->addWidget(TextSituacao);
    Grade->addStretch(1);
    return Area;
}

QWidget* TFormUsuarios::CriaBotoes() {
    auto* Area = new QWidget(this);
    auto* Layout = new QHBoxLayout(Area);
    Layout->setContentsMargins(0, 0, 0, 0);
    BtnNovo = new QPushButton(QStringLiteral("&Novo usuário"), Area);
    BtnDesbloquear = new QPushButton(QStringLiteral("&Desbloquear"), Area);
    BtnRemover = new QPushButton(QStringLiteral("&Remover acesso"), Area);
    // This stays hidden until a hash runs, and MostraOcupado shows it only then.
    TextOcupado = new QLabel(QStringLiteral("Protegendo a senha…"), Area);
    TextOcupado->setObjectName(QStringLiteral("TextOcupado"));
    TextOcupado->hide();
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), Area);
    BtnFechar = new QPushButton(QStringLiteral("Fe&char"), Area);
    for (QPushButton* Botao : {BtnNovo, BtnDesbloquear, BtnRemover, BtnGravar, BtnFechar}) {
        Botao->setAutoDefault(false); // Enter presses the focused button only, never a default one
        Botao->setMinimumSize(100, 32);
    }
    Layout->addWidget(BtnNovo);
    Layout->addWidget(BtnDesbloquear);
    Layout->addWidget(BtnRemover);
    Layout->addStretch(1);
    Layout->addWidget(TextOcupado);
    Layout->addWidget(BtnGravar);
    Layout->addWidget(BtnFechar);
    // Fechar is disabled too, so the window cannot be closed while a hash runs.
    FEditaveis << BtnNovo << BtnDesbloquear << BtnRemover << BtnGravar << BtnFechar;
    connect(BtnNovo, &QPushButton::clicked, this, Protegido(this, &TFormUsuarios::BtnNovoClick));
    connect(BtnDesbloquear, &QPushButton::clicked, this,
            Protegido(this, &TFormUsuarios::BtnDesbloquearClick));
    connect(BtnRemover, &QPushButton::clicked, this, Protegido(this, &TFormUsuarios::BtnRemoverClick));
    connect(BtnGravar, &QPushButton::clicked, this, Protegido(this, &TFormUsuarios::BtnGravarClick));
    // Fechar and Escape close with mrClose.
    connect(BtnFechar, &QPushButton::clicked, this, [this] { SetModalResult(mrClose); });
    return Area;
}

void TFormUsuarios::FormShow() {
    // The signed-in user's own row starts current.
    Lista(FUsuario.IdcPessoa);
    ListaUsuarios->setFocus();
}

void TFormUsuarios::Lista(qint64 IdcPessoa) {
    // Clearing and refilling would otherwise fire currentItemChanged for each step.
    const QSignalBlocker Bloqueio(ListaUsuarios);
    ListaUsuarios->clear();
    QTreeWidgetItem* Atual = nullptr;
    const auto Linha = [&](qint64 Idc, const QStringList& Textos, bool TemAcesso, TPerfil Perfil,
                           TSituacaoUsuario Situacao) {
        auto* Item = new QTreeWidgetItem(ListaUsuarios, Textos);
        Item->setData(0, DadoIdc, Idc);
        Item->setData(0, DadoTemAcesso, TemAcesso);
        Item->setData(0, DadoPerfil, int(Perfil));
        Item->setData(0, DadoSituacao, int(Situacao));
        // The first row is taken until a row with IdcPessoa turns up; with IdcPessoa 0 or not
        // found it stays the first, and with an empty list no row is current, which is the
        // new-user state.
        if (Idc == IdcPessoa || !Atual) Atual = Item;
    };
    // Users with access come first, locks judged at the present time, then persons without access.
    for (const TUsuarioListado& Usuario : ::ListaUsuarios(FConexao, QDateTime::currentDateTime()))
        Linha(Usuario.IdcPessoa,
              {Usuario.Nome, Usuario.Login, TextoPerfil(Usuario.Perfil), TextoSituacao(Usuario.Situacao)},
              true, Usuario.Perfil, Usuario.Situacao);
    for (const TPessoaSemAcesso& Pessoa : ListaPessoasSemAcesso(FConexao))
        Linha(Pessoa.IdcPessoa, {Pessoa.Nome, QString(), QString(), SemAcesso}, false, TPerfil::Operador,
              TSituacaoUsuario::Ativo);
    ListaUsuarios->setCurrentItem(Atual);
    MostraAtual();
}

qint64 TFormUsuarios::IdcAtual() const {
    const QTreeWidgetItem* Item = ListaUsuarios->currentItem();
    // No current row gives 0, which GravaUsuario takes, with a Nome, as a new person.
    return Item ? Item->data(0, DadoIdc).toLongLong() : 0;
}

void TFormUsuarios::MostraAtual() {
    const QTreeWidgetItem* Item = ListaUsuarios->currentItem();
    // No current row means a new user is being typed.
    const bool TemAcesso = Item && Item->data(0, DadoTemAcesso).toBool();
    const auto Situacao =
        Item ? TSituacaoUsuario(Item->data(0, DadoSituacao).toInt()) : TSituacaoUsuario::Ativo;
    EditNome->setText(Item ? Item->text(ColNome) : QString());
    EditLogin->setText(Item ? Item->text(ColLogin) : QString());
    EditSenha->clear();
    EditConfirmacao->clear();
    // Only an existing access may keep its password; a new one must give it.
    EditSenha->setPlaceholderText(TemAcesso ? QStringLiteral("em branco: mantém a atual") : QString());
    ComboPerfil->setCurrentIndex(
        ComboPerfil->findData(Item ? Item->data(0, DadoPerfil).toInt() : int(TPerfil::Operador)));
    // Only Inativo checks the box; a Bloqueado user shows it unchecked, so storing sends Inativo
    // false.
    CheckInativo->setChecked(TemAcesso && Situacao == TSituacaoUsuario::Inativo);
    QString Texto;
    if (!Item)
        Texto = QStringLiteral("Novo usuário: informe o nome, o log-in e a senha, e grave.");
    else if (!TemAcesso)
        Texto = QStringLiteral("Sem acesso ao programa: informe o log-in e a senha, e grave.");
    else if (Situacao == TSituacaoUsuario::Bloqueado)
        Texto = QStringLiteral("Bloqueado por tentativas erradas: \"Desbloquear\" libera o acesso agora.");
    else
        Texto = QStringLiteral("Situação: %1.").arg(TextoSituacao(Situacao));
    TextSituacao->setText(Texto);
    HabilitaAcoes();
}

void TFormUsuarios::HabilitaAcoes() {
    const QTreeWidgetItem* Item = ListaUsuarios->currentItem();
    const bool TemAcesso = Item && Item->data(0, DadoTemAcesso).toBool();
    // Person 1's name belongs to the company window, so it is not editable here.
    const bool DaEmpresa = IdcAtual() == 1;
    EditNome->setEnabled(!DaEmpresa);
    EditNome->setToolTip(DaEmpresa ? QStringLiteral("O nome da empresa: altere-o em \"Dados da empresa\".")
                                   : QString());
    // TemAcesso is false when there is no row, so Item is never read null here.
    BtnDesbloquear->setEnabled(TemAcesso && TSituacaoUsuario(Item->data(0, DadoSituacao).toInt()) ==
                                                TSituacaoUsuario::Bloqueado);
    // Removal is offered only for rows that have access to remove.
    BtnRemover->setEnabled(TemAcesso);
}

void TFormUsuarios::BtnNovoClick() {
    // With no current row MostraAtual empties the fields for a new user.
    ListaUsuarios->setCurrentItem(nullptr);
    MostraAtual();
    EditNome->setFocus();
}

void TFormUsuarios::BtnGravarClick() {
    if (Ocupado()) return;
    // A mismatch clears both fields and stops before anything is built or hashed.
    if (EditSenha->text() != EditConfirmacao->text()) {
        Mensagem(
            QStringLiteral("A senha e a confirmação não conferem: digite a senha de novo nos dois campos."));
        EditSenha->clear();
        EditConfirmacao->clear();
        EditSenha->setFocus();
        return;
    }
    const QTreeWidgetItem* Item = ListaUsuarios->currentItem();
    const bool TemAcesso = Item && Item->data(0, DadoTemAcesso).toBool();
    // Senha and Nome start absent and are filled below only when they apply.
    TAlteracaoUsuario Alteracao{IdcAtual(), EditLogin->text(), std::nullopt,
                                TPerfil(ComboPerfil->currentData().toInt()), CheckInativo->isChecked()};
    // A new access needs a password; an empty one is refused by the data's own rule.
    if (!EditSenha->text().isEmpty() || !TemAcesso) Alteracao.Senha = EditSenha->text();
    // A name is sent for a new person or when the enabled field differs from the row: renaming ANA
    // to ANA B sends it, leaving it as it was sends none, and person 1 never does.
    if (EditNome->isEnabled() && (!Item || EditNome->text() != Item->text(ColNome)))
        Alteracao.Nome = EditNome->text();
    // No password, or an empty one, needs no hashing: ProtegeSenha runs here, and for an empty
    // password it raises at once.
    if (!Alteracao.Senha || Alteracao.Senha->isEmpty()) {
        Grava(ProtegeSenha(Alteracao, TLimitesSenha::Producao()));
        return;
    }
    // Hashing takes a noticeable moment and much memory: a worker does it, with no connection.
    MostraOcupado(true);
    // Alteracao is copied into the thread, so the worker never reads the widgets.
    FHash.reset(QThread::create([this, Alteracao] {
        std::optional<TAlteracaoProtegida> Protegida;
        // An exception cannot cross threads, so it is kept and raised again on the window's
        // thread.
        std::exception_ptr Falha;
        try {
            Protegida = ProtegeSenha(Alteracao, TLimitesSenha::Producao());
        } catch (...) {
            Falha = std::current_exception();
        }
        // Queued to the window, so what follows runs on its thread with its widgets.
        QMetaObject::invokeMethod(
            this,
            [this, Protegida, Falha] {
                // The worker is still ending after the queue call, so it is waited for before the
                // QThread is destroyed.
                FHash->wait();
                FHash.reset();
                MostraOcupado(false);
                BtnGravar->setFocus(); // where it was; a saved user moves it to the list
                // Failure and storing go through ExecutaProtegido, like the handlers wrapped in
                // Protegido.
                ExecutaProtegido([&] {
                    if (Falha) std::rethrow_exception(Falha);
                    Grava(*Protegida);
                });
            },
            Qt::QueuedConnection);
    }));
    FHash->start();
}

void TFormUsuarios::Grava(const TAlteracaoProtegida& Alteracao) {
    // GravaUsuario returns the person's key, so a new person comes back current in the list.
    Lista(GravaUsuario(FConexao, Alteracao));
    ListaUsuarios->setFocus();
}

void TFormUsuarios::MostraOcupado(bool Ocupado) {
    for (QWidget* Controle : FEditaveis)
        Controle->setEnabled(!Ocupado);
    TextOcupado->setVisible(Ocupado);
    if (Ocupado)
        setCursor(Qt::BusyCursor);
    else {
        unsetCursor();
        // HabilitaAcoes must come after the blanket enabling to disable again what the row does
        // not allow.
        HabilitaAcoes();
    }
}

void TFormUsuarios::BtnDesbloquearClick() {
    const qint64 Idc = IdcAtual();
    // The signed-in administrator goes along as the one who lifts the lock.
    Desbloqueia(FConexao, FUsuario, Idc);
    Lista(Idc);
    ListaUsuarios->setFocus();
}

void TFormUsuarios::BtnRemoverClick() {
    const QTreeWidgetItem* Item = ListaUsuarios->currentItem();
    // The button is disabled for such rows; this guards a click that gets here anyway.
    if (!Item || !Item->data(0, DadoTemAcesso).toBool()) return;
    // The question defaults to Não, so a stray Enter keeps the access.
    if (!Pergunta(
            QStringLiteral("Remover o acesso de %1 (log-in %2)?\n\nA pessoa continua cadastrada, com as "
                           "pesagens que fez; só deixa de entrar no programa.")
                .arg(Item->text(ColNome), Item->text(ColLogin)),
            TPadraoPergunta::Nao))
        return;
    // The person stays listed without access, so the same key keeps them current.
    const qint64 Idc = IdcAtual();
    RemoveUsuario(FConexao, Idc);
    Lista(Idc);
    ListaUsuarios->setFocus();
}

// The window stays open while a hash runs, since its result is queued to it.
void TFormUsuarios::FormCloseQuery(bool& CanClose) { CanClose = !Ocupado(); }

void TFormUsuarios::FormKeyDown(QKeyEvent* Event) {
    const int Tecla = Event->key();
    // Enter in a line edit moves to the next control; Escape closes; other keys are left
    // unhandled.
    if (Tecla == Qt::Key_Escape)
        SetModalResult(mrClose);
    else if ((Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter) && qobject_cast<QLineEdit*>(focusWidget()))
        focusNextChild(); // Enter takes the field and goes on, as in the other windows
    else
        Event->ignore();
}
