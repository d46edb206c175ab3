/*
 * Builds the settings window's backup section and keeps it in step with the station's copy
 * schedule. The constructor reads the stored backup settings once, fills the folder edit and the
 * spin boxes from them, and, when a TAgendaCopias is given, wires its SituacaoMudou and its copy's
 * Concluida, Falhou and Progresso signals to the status label. ConfigNaTela turns the edits back
 * into a TConfiguracaoBackup for the owning window to store; the section stores nothing itself.
 * Restoring opens TFormRestauraCopia on the folder as typed and, on OK, passes its request out
 * through RestauracaoPedida. When the database engine is backed up by its server, only the
 * explanatory label is built and every other widget pointer stays null.
 */
#include "GrupoBackup.h"

#include "AgendaCopias.h"
#include "Configuracao.h"
#include "DbConnection.h"
#include "Estilo.h"
#include "PermissaoNaTela.h"
#include "Protegido.h"
#include "UnitRestauraCopia.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TGrupoBackup::TGrupoBackup(DbConnection& Conexao, TAgendaCopias* Agenda, TPerfil Perfil, QWidget* Parent)
    : QGroupBox(QStringLiteral("Backup"), Parent), FArquivoBase(Conexao.Database), FAgenda(Agenda),
      FGravada(LeConfiguracaoBackup(TConfiguracao(Conexao))), FPerfil(Perfil) {
    auto* Form = new QFormLayout(this);
    TextSituacao = new QLabel(this);
    TextSituacao->setObjectName(QStringLiteral("TextSituacaoBackup"));
    TextSituacao->setWordWrap(true);
    // On a server-backed engine the constructor returns here, so EditPasta and the other widget
    // pointers stay null and none of the connections below are made; ConfigNaTela checks EditPasta
    // for exactly this case.
    if (Conexao.Engine().BackedUpByServer()) {
        TextSituacao->setText(
            QStringLiteral("Com o servidor da empresa, as cópias de segurança são as do próprio "
                           "servidor (pg_dump), feitas pelo seu administrador."));
        Form->addRow(TextSituacao);
        return;
    }
    auto* Pasta = new QHBoxLayout;
    EditPasta = new QLineEdit(QDir::toNativeSeparators(FGravada.Pasta), this);
    BtnPasta = new QPushButton(QStringLiteral("…"), this);
    BtnPasta->setToolTip(QStringLiteral("Escolher a pasta das cópias"));
    BtnPasta->setAutoDefault(false);
    // Width tied to the button's height, so the "…" button stays about square beside the edit.
    BtnPasta->setFixedWidth(BtnPasta->sizeHint().height() + 8);
    Pasta->addWidget(EditPasta, 1);
    Pasta->addWidget(BtnPasta);
    Form->addRow(QStringLiteral("Pasta do &backup:"), Pasta);
    // The row's field is a layout, which takes no focus, so its caption gets the edit as buddy and
    // Alt+B lands in the folder edit.
    qobject_cast<QLabel*>(Form->labelForField(Pasta))->setBuddy(EditPasta);
    SpinIntervalo = new QSpinBox(this);
    // Up to 720 hours, thirty days; 0 is shown as "desligado" by the special value text and kept
    // as 0.
    SpinIntervalo->setRange(0, 24 * 30);
    SpinIntervalo->setSuffix(QStringLiteral(" h"));
    SpinIntervalo->setSpecialValueText(QStringLiteral("desligado"));
    SpinIntervalo->setValue(FGravada.IntervaloH);
    SpinIntervalo->setMaximumWidth(110);
    Form->addRow(QStringLiteral("Backup a cada:"), SpinIntervalo);
    SpinManter = new QSpinBox(this);
    SpinManter->setRange(1, 1000);
    SpinManter->setValue(FGravada.Manter);
    SpinManter->setMaximumWidth(110);
    SpinManter->setToolTip(QStringLiteral("Além destas, fica a mais nova de cada um dos últimos 12 meses."));
    Form->addRow(QStringLiteral("&Quantidade de cópias:"), SpinManter);
    BtnFazerAgora = new QPushButton(QStringLiteral("&Fazer backup agora"), this);
    BtnFazerAgora->setAutoDefault(false);
    // Without a schedule there is nothing to run now: the button is hidden, and the return below
    // leaves it unconnected too.
    BtnFazerAgora->setVisible(FAgenda != nullptr);
    BtnRestaurar = new QPushButton(QStringLiteral("Resta&urar…"), this);
    BtnRestaurar->setAutoDefault(false);
    // BtnRestaurarClick checks the permission again when clicked, so the disabled look is not the
    // only guard.
    MostraPermissao(BtnRestaurar, Perfil, TAcaoRestrita::Restauracao);
    auto* Botoes = new QHBoxLayout;
    Botoes->addWidget(BtnFazerAgora);
    Botoes->addWidget(BtnRestaurar);
    Botoes->addStretch(1);
    Form->addRow(Botoes);
    Form->addRow(TextSituacao);
    connect(BtnPasta, &QPushButton::clicked, this, Protegido(this, &TGrupoBackup::EscolhePasta));
    connect(BtnRestaurar, &QPushButton::clicked, this, Protegido(this, &TGrupoBackup::BtnRestaurarClick));
    // From here on FAgenda is set; MostraSituacao dereferences it and is only reached through the
    // connections below and the call at the end.
    if (!FAgenda) return;
    connect(BtnFazerAgora, &QPushButton::clicked, this, [this] {
        FAgenda->FazAgora();
        MostraSituacao();
    });
    // A copy's end, even one that changed nothing of what is said, frees the button again.
    connect(FAgenda, &TAgendaCopias::SituacaoMudou, this, &TGrupoBackup::MostraSituacao);
    connect(&FAgenda->Copia(), &TCopiaSeguranca::Concluida, this, &TGrupoBackup::MostraSituacao);
    connect(&FAgenda->Copia(), &TCopiaSeguranca::Falhou, this, &TGrupoBackup::MostraSituacao);
    // Percent by integer division, e.g. 3 of 8 gives 37%; a Total of 0 shows 0% instead of
    // dividing.
    connect(&FAgenda->Copia(), &TCopiaSeguranca::Progresso, this, [this](int Copiadas, int Total) {
        TextSituacao->setText(
            QStringLiteral("Fazendo o backup… %1%").arg(Total ? Copiadas * 100 / Total : 0));
    });
    MostraSituacao();
}

TConfiguracaoBackup TGrupoBackup::ConfigNaTela() const {
    // No edits exist on a server-backed engine, so the stored settings are returned unchanged.
    if (!EditPasta) return FGravada;
    TConfiguracaoBackup Config;
    Config.Pasta = QDir::fromNativeSeparators(EditPasta->text().trimmed());
    // An emptied folder edit falls back to the default folder of a fresh TConfiguracaoBackup, so a
    // blank path is never handed on.
    if (Config.Pasta.isEmpty()) Config.Pasta = TConfiguracaoBackup().Pasta;
    Config.IntervaloH = SpinIntervalo->value();
    Config.Manter = SpinManter->value();
    return Config;
}

void TGrupoBackup::EscolhePasta() {
    const QString Escolhida = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Pasta das cópias de segurança"), EditPasta->text());
    if (!Escolhida.isEmpty()) EditPasta->setText(QDir::toNativeSeparators(Escolhida));
}

void TGrupoBackup::BtnRestaurarClick() {
    ExigePermissao(FPerfil, TAcaoRestrita::Restauracao);
    // The dialog lists the folder as currently typed, not as stored, and is given the station's
    // database file as the one to replace.
    TFormRestauraCopia Janela(ConfigNaTela().Pasta, FArquivoBase, this);
    if (Janela.ShowModal() == ModalForm::mrOk) emit RestauracaoPedida(Janela.Pedido());
}

void TGrupoBackup::MostraSituacao() {
    BtnFazerAgora->setEnabled(!FAgenda->Copia().Copiando());
    // While a copy runs the label belongs to the Progresso handler; writing the status here would
    // hide the percentage.
    if (FAgenda->Copia().Copiando()) return;
    TextSituacao->setText(FAgenda->Situacao().isEmpty() ? QStringLiteral("Nenhuma cópia feita ainda.")
                                                        : FAgenda->Situacao());
    // The "alerta" style mark is set or cleared from the schedule's Alerta flag, so a warning goes
    // away once the flag clears.
    MarcaEstilo(TextSituacao, "alerta", FAgenda->Alerta());
}
