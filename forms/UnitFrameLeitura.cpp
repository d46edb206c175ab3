/*
 * Builds the reading panel of the weighing window. On the left are the record's weight, date and
 * time and type, bound to the record set by field links; on the right are the scale's state,
 * messages and switches. Record set signals run MostraRegistro, which overrides what the links
 * show. The scale module's signals and a one-second timer run MostraLeitura, which refreshes
 * stability, age, connection and the "=" button. GravaAoTerminar lets a caller hold a save until
 * the current reading ends: LeituraTerminou runs it once, and hiding the panel drops it.
 */
#include "UnitFrameLeitura.h"

#include "Estilo.h"
#include "FieldLinks.h"
#include "Protegido.h"
#include "UnitDataBalanca.h"
#include "uAux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

TFrameLeitura::TFrameLeitura(QWidget* Parent, CachedRecordSet& Registro, TDataBalanca& ModuloBalanca)
    : TFramePainel(QStringLiteral("Leitura"), 100, Parent), FRegistro(Registro), FDataBalanca(ModuloBalanca) {
    EditPeso = Edicao(QStringLiteral("9234567890"), false, this);
    QFont Digitos(QStringLiteral("DSEG7 Classic"));
    // The families are tried in order, so a machine without the first seven-segment font falls
    // back to the second, and then to the default font.
    Digitos.setFamilies({QStringLiteral("DSEG7 Classic"), QStringLiteral("Digital-7 Mono")});
    Digitos.setPixelSize(30);
    EditPeso->setFont(Digitos);
    EditPeso->setObjectName(QStringLiteral("EditPeso"));
    EditPeso->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This is only a hint for on-screen keyboards; it does not stop other characters from being
    // typed.
    EditPeso->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    EditDataHora = Edicao(QStringLiteral("00/00/0000 00:00"), false, this);
    CboxTipo = new QComboBox(this);
    CboxTipo->addItems({QStringLiteral("0 - Inicial"), QStringLiteral("1 - Final")});
    // The type is shown here but not chosen here: its index follows TIPO through the link below,
    // with 0 for Inicial and 1 for Final.
    CboxTipo->setEnabled(false);
    EditTipo = Edicao(QStringLiteral("0 - Inicial"), false, this);
    EditTipo->setReadOnly(true);
    EditTipo->setVisible(false);
    TextBalMensagem = new QLabel(this);
    TextBalMensagem->setFont(FonteFixa(8));
    TextBalMensagem->setObjectName(QStringLiteral("TextBalMensagem"));
    TextBalMensagem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TextBalResposta = new QLabel(this);
    TextBalResposta->setVisible(false);
    TextEstavel = new QLabel(this);
    TextEstavel->setObjectName(QStringLiteral("TextEstavel"));
    TextIdade = new QLabel(this);
    TextIdade->setObjectName(QStringLiteral("TextIdade"));
    TextLigacao = new QLabel(this);
    TextLigacao->setObjectName(QStringLiteral("TextLigacao"));
    // Room for the longest texts from the start: a reading shown before the layout's next pass
    // keeps its place.
    QFont Negrito = TextEstavel->font();
    Negrito.setBold(true);
    // The width is measured in bold plus 10 pixels, so "INSTÁVEL" still fits if the label is shown
    // in bold.
    TextEstavel->setMinimumWidth(QFontMetrics(Negrito).horizontalAdvance(QStringLiteral("INSTÁVEL")) + 10);
    TextEstavel->setAlignment(Qt::AlignCenter);
    // The age label is sized to fit "há 9999 s", that is, ages under 10000 seconds. The connection
    // label is sized to fit "Sem resposta há 999 s", so neither grows when its text changes.
    TextIdade->setMinimumWidth(TextIdade->fontMetrics().horizontalAdvance(QStringLiteral("há 9999 s")));
    TextLigacao->setMinimumWidth(
        TextLigacao->fontMetrics().horizontalAdvance(QStringLiteral("Sem resposta há 999 s")));
    BtnAtivar = new QPushButton(QStringLiteral("+"), this);
    BtnDesativar = new QPushButton(QStringLiteral("-"), this);
    BtnLerPeso = new QPushButton(QStringLiteral("="), this);
    // A 20-pixel column of three buttons beside the message, the check box below: all within the
    // panel's 100 pixels.
    for (QPushButton* Button : {BtnAtivar, BtnDesativar, BtnLerPeso}) {
        Button->setFixedSize(20, 18);
        Button->setAutoDefault(false); // Enter presses the focused button only, never a default one
    }
    BtnAtivar->setAccessibleName(QStringLiteral("Ativar a balança"));
    BtnDesativar->setAccessibleName(QStringLiteral("Desativar a balança"));
    BtnLerPeso->setAccessibleName(QStringLiteral("Ler o peso"));
    CheckBalMonitorar = new QCheckBox(QStringLiteral("Monitorar"), this);
    CheckBalMonitorar->setChecked(FDataBalanca.MonitorarInicial());
    CheckBalMonitorar->setObjectName(QStringLiteral("CheckBalMonitorar"));

    auto* Linha = new QHBoxLayout(Corpo);
    Linha->setContentsMargins(0, 0, 0, 0);
    auto* Leitura = new QWidget(this);
    // The reading fields take 450 of the panel's 800 pixels; the scale column gets the rest
    // through its stretch of 1.
    Leitura->setFixedWidth(450);
    auto* Campos = new QHBoxLayout(Leitura);
    Campos->setContentsMargins(0, 0, 0, 0);
    // With no width given, the weight box fills what remains of the 450 pixels after the 140 and
    // 100 of the other two boxes.
    Campos->addWidget(Caixa(QStringLiteral("Peso"), EditPeso));
    Campos->addWidget(Caixa(QStringLiteral("Data/Hora"), EditDataHora, 140), 0, Qt::AlignTop);
    Campos->addWidget(Caixa(QStringLiteral("Tipo"), CboxTipo, 100), 0, Qt::AlignTop);
    Linha->addWidget(Leitura);
    auto* Balanca = new QVBoxLayout;
    auto* Mensagens = new QHBoxLayout;
    auto* Textos = new QVBoxLayout;
    auto* Situacao = new QHBoxLayout;
    Situacao->addWidget(TextEstavel);
    Situacao->addWidget(TextIdade);
    Situacao->addStretch(1);
    Situacao->addWidget(TextLigacao);
    Textos->addLayout(Situacao);
    Textos->addWidget(TextBalResposta);
    Textos->addWidget(TextBalMensagem, 1);
    Mensagens->addLayout(Textos, 1);
    auto* Botoes = new QVBoxLayout;
    Botoes->setSpacing(0);
    for (QPushButton* Button : {BtnAtivar, BtnDesativar, BtnLerPeso})
        Botoes->addWidget(Button);
    Mensagens->addLayout(Botoes);
    Balanca->addLayout(Mensagens, 1);
    Balanca->setSpacing(0);
    CheckBalMonitorar->setFixedHeight(18);
    Balanca->addWidget(CheckBalMonitorar);
    Linha->addLayout(Balanca, 1);

    // Each link carries its field into its control; the weight and date edits also write typed
    // values back to their fields.
    new LinkControlToField(&Registro, QStringLiteral("PESO"), EditPeso);
    new LinkControlToField(&Registro, QStringLiteral("DATAHORA"), EditDataHora);
    new LinkPropertyToField(&Registro, QStringLiteral("TIPO"), CboxTipo, "currentIndex");
    new LinkPropertyToField(&Registro, QStringLiteral("TIPO"), EditTipo, "text");
    new LinkPropertyToField(&Registro, QStringLiteral("MENSAGEM"), TextBalMensagem, "text");
    new LinkPropertyToField(&Registro, QStringLiteral("RESPOSTA"), TextBalResposta, "text");
    // After the links, so that it has the last word on what they show.
    connect(&Registro, &CachedRecordSet::ActiveChanged, this, &TFrameLeitura::MostraRegistro);
    connect(&Registro, &CachedRecordSet::CurrentChanged, this, &TFrameLeitura::MostraRegistro);
    connect(&Registro, &CachedRecordSet::FieldChanged, this, &TFrameLeitura::MostraRegistro);
    // Enter leaves the edit, which takes the typed value.
    for (QLineEdit* Edit : {EditPeso, EditDataHora})
        connect(Edit, &QLineEdit::returnPressed, Edit, [Edit] { Edit->clearFocus(); });

    // Weight, date and time, type, then "=", the one control of the usual weighing; the scale's
    // switches come last, so that Tab on the way to a reading never turns the scale off.
    const QList<QWidget*> Ordem = {EditPeso,          EditDataHora, CboxTipo,    BtnLerPeso,
                                   CheckBalMonitorar, BtnAtivar,    BtnDesativar};
    // Chains each widget to the next one, so Tab follows the order of the list.
    for (qsizetype Index = 1; Index < Ordem.size(); ++Index)
        QWidget::setTabOrder(Ordem[Index - 1], Ordem[Index]);

    connect(BtnAtivar, &QPushButton::clicked, this, Protegido(this, &TFrameLeitura::BtnAtivarClick));
    connect(BtnDesativar, &QPushButton::clicked, this, Protegido(this, &TFrameLeitura::BtnDesativarClick));
    connect(BtnLerPeso, &QPushButton::clicked, this, Protegido(this, &TFrameLeitura::BtnLerPesoClick));
    connect(CheckBalMonitorar, &QCheckBox::toggled, this,
            Protegido(this, &TFrameLeitura::CheckBalMonitorarChange));
    connect(&FDataBalanca, &TDataBalanca::Leu, this, &TFrameLeitura::MostraLeitura);
    connect(&FDataBalanca, &TDataBalanca::Mudou, this, &TFrameLeitura::MostraLeitura);
    connect(&FDataBalanca, &TDataBalanca::Terminou, this, &TFrameLeitura::LeituraTerminou);
    // On Falhou, Ativar can be pressed again, and the failure text goes to Mensagem.
    connect(&FDataBalanca, &TDataBalanca::Falhou, this, [this](const QString& Texto) {
        BtnAtivar->setEnabled(true);
        Mensagem(Texto);
    });
    // The age is refreshed every second, so "há N s" counts up between readings.
    FIdade.setInterval(1000);
    connect(&FIdade, &QTimer::timeout, this, &TFrameLeitura::MostraLeitura);
    FIdade.start();
    // Both are run once so the panel opens showing the present state, before any signal arrives.
    MostraLeitura();
    MostraRegistro();
}

void TFrameLeitura::MostraRegistro() {
    // Peso stays null when the record set is closed or has no PESO field. For example, if PESO
    // holds -1 and the edit shows its display text, the edit is changed to "-----". If the
    // operator had typed "1200", the text differs from the field and is left alone.
    DbField* Peso = FRegistro.Active() ? FRegistro.FindField(QStringLiteral("PESO")) : nullptr;
    // A state (unstable, negative, no answer, overload) is no weight: dashes, and the message names
    // it. Not typed, the dashes are never written back into the record; what the operator is typing
    // stays.
    if (Peso && !Peso->IsNull() && Peso->AsFloat() < 0 && EditPeso->text() == Peso->DisplayText())
        EditPeso->setText(QStringLiteral("-----"));
    // While a save is waiting, this text replaces the MENSAGEM that the link has just set, on
    // every record change.
    if (FGravar) TextBalMensagem->setText(QStringLiteral("Aguardando peso estável…"));
}

bool TFrameLeitura::GravaAoTerminar(std::function<void()> Gravar) {
    // When the scale is not reading, nothing is held and the method returns false.
    if (!FDataBalanca.Lendo()) return false;
    // A later call replaces a save that is still waiting, and the earlier save never runs.
    FGravar = std::move(Gravar);
    MostraRegistro();
    return true;
}

void TFrameLeitura::LeituraTerminou() {
    if (!FGravar) return;
    // The record's message again, as its link shows it.
    DbField* Mensagem = FRegistro.Active() ? FRegistro.FindField(QStringLiteral("MENSAGEM")) : nullptr;
    TextBalMensagem->setText(Mensagem ? Mensagem->DisplayText() : QString());
    // FGravar is emptied before the save runs. That way, a save that leads back here, or that
    // holds a new save, does not run the old one a second time.
    ExecutaProtegido(std::exchange(FGravar, nullptr));
}

void TFrameLeitura::hideEvent(QHideEvent* Event) {
    TFramePainel::hideEvent(Event);
    // A hidden panel drops its held save, which then never runs.
    FGravar = nullptr;
}

void TFrameLeitura::MostraLeitura() {
    TextLigacao->setText(FDataBalanca.Ligacao());
    // Reading is allowed only after Ativar and before Desativar, and never while a reading is
    // under way.
    BtnLerPeso->setEnabled(FLerPermitido && !FDataBalanca.Lendo());
    const std::optional<qint64> Idade = FDataBalanca.IdadeLeitura();
    // With no reading yet, stability and age are left blank and the "estavel" style mark is
    // cleared.
    if (!Idade) {
        TextEstavel->clear();
        MarcaEstilo(TextEstavel, "estavel", QVariant());
        TextIdade->clear();
    } else {
        const bool Estavel = FDataBalanca.Estavel();
        TextEstavel->setText(Estavel ? QStringLiteral("ESTÁVEL") : QStringLiteral("INSTÁVEL"));
        MarcaEstilo(TextEstavel, "estavel", Estavel ? QStringLiteral("sim") : QStringLiteral("nao"));
        // Idade is in milliseconds and is cut to whole seconds, so 2999 shows "há 2 s".
        TextIdade->setText(QStringLiteral("há %1 s").arg(*Idade / 1000));
    }
    // "Lendo…" replaces the age while a reading is under way.
    if (FDataBalanca.Lendo()) TextIdade->setText(QStringLiteral("Lendo…"));
}

void TFrameLeitura::BtnAtivarClick() {
    // The scale monitors as the check box shows; the connection is made away from the window.
    FDataBalanca.Ativar(CheckBalMonitorar->isChecked());
    FLerPermitido = true;
    // Ativar stays disabled until Desativar or Falhou enables it again.
    BtnAtivar->setEnabled(false);
    BtnDesativar->setEnabled(true);
    MostraLeitura();
}

void TFrameLeitura::BtnDesativarClick() {
    FDataBalanca.Desativar();
    // Reading is refused from now on, and MostraLeitura below disables the "=" button.
    FLerPermitido = false;
    BtnAtivar->setEnabled(true);
    BtnDesativar->setEnabled(false);
    MostraLeitura();
}

void TFrameLeitura::BtnLerPesoClick() {
    // Calling MostraLeitura right afterwards shows "Lendo…" and disables "=" if LePeso started a
    // reading.
    FDataBalanca.LePeso();
    MostraLeitura();
}

void TFrameLeitura::CheckBalMonitorarChange(bool Marcado) { FDataBalanca.SetMonitorar(Marcado); }
