/*
 * The sign-in window hands log-in and password to FSegundoPlano, which runs Entra on a connection
 * of its own off the window's thread and hands back a closure that calls Respondeu. While the
 * check runs, MostraVerificando makes the fields read-only and FormCloseQuery keeps the window
 * open. ParaDesbloquear turns it into an unlock window: log-in fixed, Sair hidden, Escape ignored,
 * and it closes only with mrOk. Identifica repeats these windows until someone signs in or gives
 * up, and chains the obligatory password change.
 */
#include "UnitEntrada.h"

#include "ConexaoEmSegundoPlano.h"
#include "DbConnection.h"
#include "EnterPressionaBotao.h"
#include "Estilo.h"
#include "Protegido.h"
#include "UnitTrocaSenha.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormEntrada::TFormEntrada(DbConnection& Conexao, TRelogio Relogio, QWidget* Parent)
    : ModalForm(Parent), FRelogio(std::move(Relogio)),
      FSegundoPlano(std::make_unique<TConexaoEmSegundoPlano>(Conexao)) {
    setWindowTitle(QStringLiteral("Vortim - Balança: entrar"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* Layout = new QVBoxLayout(this);
    Layout->setSizeConstraint(QLayout::SetFixedSize);
    Layout->setContentsMargins(16, 16, 16, 16);
    Layout->setSpacing(12);
    TextAviso = new QLabel(QStringLiteral("Informe seu usuário e sua senha para entrar."), this);
    TextAviso->setWordWrap(true);
    Layout->addWidget(TextAviso);
    auto* Campos = new QFormLayout;
    EditLogin = new QLineEdit(this);
    EditLogin->setMaxLength(64);
    EditLogin->setMinimumWidth(260);
    EditSenha = new QLineEdit(this);
    EditSenha->setEchoMode(QLineEdit::Password);
    Campos->addRow(QStringLiteral("&Usuário:"), EditLogin);
    Campos->addRow(QStringLiteral("&Senha:"), EditSenha);
    Layout->addLayout(Campos);
    TextRecusa = CriaTextoRecusa(this, 340);
    Layout->addWidget(TextRecusa);
    BtnEntrar = new QPushButton(QStringLiteral("&Entrar"), this);
    BtnSair = new QPushButton(QStringLiteral("Sai&r"), this);
    BtnSair->setToolTip(QStringLiteral("Fecha o programa"));
    Layout->addLayout(BotoesADireita({BtnEntrar, BtnSair}));
    connect(BtnEntrar, &QPushButton::clicked, this, Protegido(this, &TFormEntrada::BtnEntrarClick));
    connect(BtnSair, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Enter in the log-in goes on to the password; in the password it signs in.
    connect(EditLogin, &QLineEdit::returnPressed, this, [this] {
        if (EditSenha->text().isEmpty())
            EditSenha->setFocus(Qt::TabFocusReason);
        else
            BtnEntrar->click();
    });
    connect(EditSenha, &QLineEdit::returnPressed, BtnEntrar, &QPushButton::click);
}

TFormEntrada::~TFormEntrada() = default;

void TFormEntrada::ParaDesbloquear(const TUsuarioConectado& Usuario) {
    FDesbloqueio = true;
    setWindowTitle(QStringLiteral("Vortim - Balança: tela bloqueada"));
    TextAviso->setText(QStringLiteral("A tela foi bloqueada por falta de uso. Digite a senha de %1 para "
                                      "continuar de onde parou.")
                           .arg(Usuario.Nome.isEmpty() ? Usuario.Login : Usuario.Nome));
    // With the log-in filled and disabled, FormShow puts the focus straight on the password.
    EditLogin->setText(Usuario.Login);
    EditLogin->setEnabled(false);
    BtnEntrar->setText(QStringLiteral("&Desbloquear"));
    BtnSair->setVisible(false);
}

void TFormEntrada::FormShow() {
    // The log-in gets the focus only when it can be typed in and is still empty; otherwise the
    // password does.
    if (EditLogin->isEnabled() && EditLogin->text().isEmpty())
        EditLogin->setFocus(Qt::OtherFocusReason);
    else
        EditSenha->setFocus(Qt::OtherFocusReason);
}

void TFormEntrada::FormKeyDown(QKeyEvent* Event) {
    // Escape gives up only at sign-in, never on a locked screen; other keys are left unhandled.
    if (Event->key() == Qt::Key_Escape && !FDesbloqueio)
        SetModalResult(mrCancel);
    else
        Event->ignore();
}

void TFormEntrada::FormCloseQuery(bool& CanClose) {
    // A check under way ends first: it is recorded whatever the window does meanwhile. A locked
    // screen opens only for its user.
    CanClose = !FVerificando && (!FDesbloqueio || ModalResult() == mrOk);
}

void TFormEntrada::BtnEntrarClick() {
    // Enter in the password can press the button again while a check runs; this drops the second
    // request.
    if (FVerificando) return;
    // Only the log-in is checked here; an empty password goes to Entra, which words the refusal.
    if (EditLogin->text().trimmed().isEmpty()) {
        Recusa(QStringLiteral("Informe seu usuário."));
        EditLogin->setFocus(Qt::OtherFocusReason);
        return;
    }
    MostraVerificando(true);
    // The time is read here: the clock is the window's.
    FSegundoPlano->Pede(
        [this, Login = EditLogin->text(), Senha = EditSenha->text(),
         Relogio = TRelogio([Agora = FRelogio()] { return Agora; })](
            DbConnection& Conexao) -> std::function<void()> {
            // Runs on the background connection. The clock passed in always returns the instant
            // read at the click, so Entra never calls the window's clock from the worker.
            const auto Resposta = Entra(Conexao, Login, Senha, Relogio);
            // Only the answer travels back, in a closure that calls Respondeu, which touches the
            // window's widgets.
            return [this, Resposta] { Respondeu(Resposta); };
        },
        [this](const QString& Erro) {
            // On failure the error is logged, the fields are unlocked and the reason is shown as a
            // refusal.
            AdicionaLog(Erro);
            MostraVerificando(false);
            Recusa(QStringLiteral("Não foi possível verificar o acesso: %1").arg(Erro));
        });
}

void TFormEntrada::MostraVerificando(bool Verificando) {
    FVerificando = Verificando;
    BtnEntrar->setEnabled(!Verificando);
    BtnEntrar->setText(Verificando    ? QStringLiteral("Verificando…")
                       : FDesbloqueio ? QStringLiteral("&Desbloquear")
                                      : QStringLiteral("&Entrar"));
    EditLogin->setReadOnly(Verificando);
    EditSenha->setReadOnly(Verificando);
    // A refusal from an earlier try is hidden while a new check runs.
    if (Verificando) TextRecusa->setVisible(false);
    setCursor(Verificando ? Qt::WaitCursor : Qt::ArrowCursor);
}

void TFormEntrada::Respondeu(const std::variant<TUsuarioConectado, TAcessoRecusado>& Resposta) {
    // This clears FVerificando first, so the mrOk below passes FormCloseQuery.
    MostraVerificando(false);
    if (const auto* Recusado = std::get_if<TAcessoRecusado>(&Resposta)) {
        Recusa(Recusado->Mensagem);
        // A refusal keeps the log-in and clears only the password for another try.
        EditSenha->clear();
        EditSenha->setFocus(Qt::OtherFocusReason);
        return;
    }
    FUsuario = std::get<TUsuarioConectado>(Resposta);
    // The password is cleared so it does not stay in the field once the user is known.
    EditSenha->clear();
    SetModalResult(mrOk);
}

void TFormEntrada::Recusa(const QString& Mensagem) {
    TextRecusa->setText(Mensagem);
    TextRecusa->setVisible(true);
}

std::optional<TUsuarioConectado> Identifica(DbConnection& Conexao, const TRelogio& Relogio,
                                            const TLimitesSenha& Limites, QWidget* Parent) {
    for (;;) {
        // Each round makes a new window, so no earlier refusal, typed text or user carries over.
        TFormEntrada Entrada(Conexao, Relogio, Parent);
        if (Entrada.ShowModal() != ModalForm::mrOk) return std::nullopt;
        TUsuarioConectado Usuario = Entrada.Usuario();
        // A user who need not change the password is returned as is; otherwise the obligatory
        // change window follows.
        if (!Usuario.TrocarSenha) return Usuario;
        TFormTrocaSenha Troca(Conexao, Usuario, TTrocaSenha::Obrigatoria, Limites, Parent);
        if (Troca.ShowModal() == ModalForm::mrOk) {
            Usuario.TrocarSenha = false;
            return Usuario;
        }
        // Giving up the change signs the user out, and the loop asks who signs in again.
        Sai(Conexao, Usuario, Relogio);
    }
}
