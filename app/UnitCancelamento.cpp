/*
 * Builds the dialog that asks why a weighing is voided and keeps its confirm button and counter in
 * step with the text. Every edit runs MotivoMudou, which asks RecusaMotivoCancelamento about the
 * trimmed reason. The same check runs again when "Cancelar pesagem" is clicked, so the dialog ends
 * with mrOk only for a reason that check accepts. "Voltar" and Esc both end it with mrCancel.
 */
#include "UnitCancelamento.h"

#include "CancelamentoPesagem.h"
#include "EnterPressionaBotao.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormCancelamento::TFormCancelamento(const QString& Numero, QWidget* Parent) : ModalForm(Parent) {
    setWindowTitle(QStringLiteral("Cancelar pesagem"));
    resize(480, 300);
    auto* Layout = new QVBoxLayout(this);
    auto* Titulo = new QLabel(QStringLiteral("Cancelar a pesagem %1").arg(Numero), this);
    Titulo->setObjectName(QStringLiteral("TextPesagemCancelada"));
    QFont Negrito = Titulo->font();
    Negrito.setBold(true);
    Negrito.setPointSizeF(Negrito.pointSizeF() + 2);
    Titulo->setFont(Negrito);
    Layout->addWidget(Titulo);
    auto* Aviso = new QLabel(
        QStringLiteral("A pesagem não é apagada: fica na lista e no ticket como CANCELADA, não recebe mais "
                       "leituras, e o cancelamento não pode ser desfeito."),
        this);
    Aviso->setWordWrap(true);
    Layout->addWidget(Aviso);
    auto* Legenda = new QLabel(
        QStringLiteral("&Motivo do cancelamento (pelo menos %1 caracteres):").arg(MotivoCancelamentoMinimo),
        this);
    Layout->addWidget(Legenda);
    EditMotivo = new QPlainTextEdit(this);
    EditMotivo->setObjectName(QStringLiteral("EditMotivo"));
    EditMotivo->setAccessibleName(QStringLiteral("Motivo do cancelamento"));
    // Tab goes on to the buttons, as in every other field.
    EditMotivo->setTabChangesFocus(true);
    Legenda->setBuddy(EditMotivo);
    Layout->addWidget(EditMotivo, 1);
    TextContagem = new QLabel(this);
    TextContagem->setObjectName(QStringLiteral("TextContagem"));
    Layout->addWidget(TextContagem);
    BtnCancelarPesagem = new QPushButton(QStringLiteral("&Cancelar pesagem"), this);
    BtnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    Layout->addLayout(BotoesADireita({BtnCancelarPesagem, BtnVoltar}));
    // The reason is checked again at the click, so mrOk is set only when RecusaMotivoCancelamento
    // returns no refusal; otherwise the dialog stays open.
    connect(BtnCancelarPesagem, &QPushButton::clicked, this, [this] {
        if (!RecusaMotivoCancelamento(Motivo())) SetModalResult(mrOk);
    });
    connect(BtnVoltar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(EditMotivo, &QPlainTextEdit::textChanged, this, &TFormCancelamento::MotivoMudou);
    // Run once before any typing, so the button state and the counter match the empty field from
    // the start.
    MotivoMudou();
    EditMotivo->setFocus();
}

QString TFormCancelamento::Motivo() const { return EditMotivo->toPlainText().trimmed(); }

void TFormCancelamento::MotivoMudou() {
    const std::optional<QString> Recusa = RecusaMotivoCancelamento(Motivo());
    BtnCancelarPesagem->setEnabled(!Recusa);
    // Counted on the trimmed text, so spaces at the ends never count: with a minimum of 10 and "
    // abc  " typed, the size is 3 and Faltam is 7.
    const int Faltam = MotivoCancelamentoMinimo - int(Motivo().size());
    // Above one the plural shows and at exactly one the singular. Once the length is reached, the
    // refusal's own text shows if there is one, otherwise the label is empty.
    TextContagem->setText(Faltam > 1    ? QStringLiteral("Faltam %1 caracteres.").arg(Faltam)
                          : Faltam == 1 ? QStringLiteral("Falta 1 caractere.")
                          : Recusa      ? *Recusa
                                        : QString());
}

// Any key other than Esc is ignored here, so it goes on to the default handling.
void TFormCancelamento::FormKeyDown(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape)
        SetModalResult(mrCancel);
    else
        Event->ignore();
}
