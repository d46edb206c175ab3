/*
 * The password-change window checks only that the new password and its repetition match, then
 * hands the current one (absent when the change is obligatory) and the new one to
 * TrocaPropriaSenha on a background connection of its own. Errors from that call come back as the
 * refusal text, and the fields stay read-only while it runs. Success clears the busy state and
 * closes with mrOk, so the caller can take the user on.
 */
#include "UnitTrocaSenha.h"

#include "ConexaoEmSegundoPlano.h"
#include "DbConnection.h"
#include "EnterPressionaBotao.h"
#include "Estilo.h"
#include "Protegido.h"
#include "TrocaSenha.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormTrocaSenha::TFormTrocaSenha(DbConnection& Conexao, const TUsuarioConectado& Usuario, TTrocaSenha Troca,
                                 const TLimitesSenha& Limites, QWidget* Parent)
    : ModalForm(Parent), FUsuario(Usuario), FTroca(Troca), FLimites(Limites),
      FSegundoPlano(std::make_unique<TConexaoEmSegundoPlano>(Conexao)) {
    setWindowTitle(QStringLiteral("Trocar a senha"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* Layout = new QVBoxLayout(this);
    Layout->setSizeConstraint(QLayout::SetFixedSize);
    Layout->setContentsMargins(16, 16, 16, 16);
    Layout->setSpacing(12);
    // The greeting uses the log-in when the user has no name.
    const QString Nome = Usuario.Nome.isEmpty() ? Usuario.Login : Usuario.Nome;
    auto* Aviso =
        new QLabel(Troca == TTrocaSenha::Obrigatoria
                       ? QStringLiteral("%1, sua senha foi definida por um administrador: escolha "
                                        "uma senha nova, só sua, para continuar.")
                             .arg(Nome)
                       : QStringLiteral("%1, digite a senha atual e a nova senha duas vezes.").arg(Nome),
                   this);
    Aviso->setWordWrap(true);
    Aviso->setMaximumWidth(360);
    Layout->addWidget(Aviso);
    auto* Campos = new QFormLayout;
    auto Senha = [this, Campos](const QString& Rotulo) {
        auto* Edit = new QLineEdit(this);
        Edit->setEchoMode(QLineEdit::Password);
        Edit->setMinimumWidth(220);
        Campos->addRow(Rotulo, Edit);
        return Edit;
    };
    EditAtual = Senha(QStringLiteral("Senha &atual:"));
    EditNova = Senha(QStringLiteral("&Nova senha:"));
    EditConfirma = Senha(QStringLiteral("&Repita a nova senha:"));
    // An obligatory change hides the current-password row; the field still exists but is never
    // read then.
    if (Troca == TTrocaSenha::Obrigatoria) Campos->setRowVisible(EditAtual, false);
    Layout->addLayout(Campos);
    TextRecusa = CriaTextoRecusa(this, 360);
    Layout->addWidget(TextRecusa);
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    Layout->addLayout(BotoesADireita({BtnGravar, BtnCancelar}));
    connect(BtnGravar, &QPushButton::clicked, this, Protegido(this, &TFormTrocaSenha::BtnGravarClick));
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Enter goes from each password to the next, and from the last it stores.
    for (QLineEdit* Edit : {EditAtual, EditNova})
        connect(Edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // From the last field Enter stores, through the same click as the button.
    connect(EditConfirma, &QLineEdit::returnPressed, BtnGravar, &QPushButton::click);
}

TFormTrocaSenha::~TFormTrocaSenha() = default;

void TFormTrocaSenha::FormKeyDown(QKeyEvent* Event) {
    // Escape gives up even an obligatory change; Identifica then signs the user out.
    if (Event->key() == Qt::Key_Escape)
        SetModalResult(mrCancel);
    else
        Event->ignore();
}

// The window stays open while the password is being stored, so the result always reaches it.
void TFormTrocaSenha::FormCloseQuery(bool& CanClose) { CanClose = !FGravando; }

void TFormTrocaSenha::BtnGravarClick() {
    // Enter in the last field can click again while storing; this drops the repeat.
    if (FGravando) return;
    // Only the match is checked here; the rules for the new password itself are left to
    // TrocaPropriaSenha, whose error text is shown.
    if (EditNova->text() != EditConfirma->text()) {
        Recusa(QStringLiteral("A nova senha e a repetição não conferem: digite-as de novo."));
        EditConfirma->clear();
        EditConfirma->setFocus(Qt::OtherFocusReason);
        return;
    }
    MostraGravando(true);
    FSegundoPlano->Pede(
        [this, Idc = FUsuario.IdcPessoa,
         Atual = FTroca == TTrocaSenha::Obrigatoria ? std::nullopt : std::optional(EditAtual->text()),
         Nova = EditNova->text(), Limites = FLimites](DbConnection& Conexao) -> std::function<void()> {
            // The background connection is a separate one, so it is told whose change this is
            // before the password is stored.
            Conexao.Usuario = Idc;
            TrocaPropriaSenha(Conexao, Idc, Atual, Nova, Limites);
            return [this] {
                // Busy state is cleared before SetModalResult, as FormCloseQuery refuses to close
                // while FGravando holds.
                MostraGravando(false);
                SetModalResult(mrOk);
            };
        },
        [this](const QString& Erro) {
            // A failure unlocks the fields and shows the error as the refusal.
            MostraGravando(false);
            Recusa(Erro);
        });
}

void TFormTrocaSenha::MostraGravando(bool Gravando) {
    FGravando = Gravando;
    BtnGravar->setEnabled(!Gravando);
    BtnGravar->setText(Gravando ? QStringLiteral("Gravando…") : QStringLiteral("&Gravar"));
    // The fields are made read-only rather than disabled, so what was typed stays as it was.
    for (QLineEdit* Edit : {EditAtual, EditNova, EditConfirma})
        Edit->setReadOnly(Gravando);
    if (Gravando) TextRecusa->setVisible(false);
}

void TFormTrocaSenha::Recusa(const QString& Mensagem) {
    TextRecusa->setText(Mensagem);
    TextRecusa->setVisible(true);
}
