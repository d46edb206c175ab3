/*
 * Builds the dialog that asks the operator to confirm a weight typed by hand: the question with
 * the weight, an edit for the reason, a status line and two buttons. Every change to the reason
 * runs MotivoAlterado, which enables Gravar and rewrites the status line. The constructor also
 * runs it once, so the dialog opens in the same state it would reach by typing.
 */
#include "DialogoPesoDigitado.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TDialogoPesoDigitado::TDialogoPesoDigitado(double Peso, QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Peso digitado"));
    setMinimumWidth(480);
    auto* Layout = new QVBoxLayout(this);
    // The weight is shown in the user's locale with only as many decimals as the value needs, so
    // 1500 shows no decimal part.
    TextPergunta = new QLabel(QStringLiteral("Gravar o peso digitado de %1 kg?")
                                  .arg(QLocale().toString(Peso, 'f', QLocale::FloatingPointShortest)),
                              this);
    TextPergunta->setObjectName(QStringLiteral("TextPergunta"));
    Layout->addWidget(TextPergunta);
    auto* Rotulo = new QLabel(QStringLiteral("&Motivo do peso digitado:"), this);
    Layout->addWidget(Rotulo);
    EditMotivo = new QLineEdit(this);
    EditMotivo->setObjectName(QStringLiteral("EditMotivo"));
    EditMotivo->setMaxLength(1024); // PESAGEM_LEITURA_MOTIVO.MOTIVO
    EditMotivo->setPlaceholderText(QStringLiteral("Por exemplo: balança sem comunicação, peso da nota"));
    // The & in the caption makes Alt+M move focus to the reason edit.
    Rotulo->setBuddy(EditMotivo);
    Layout->addWidget(EditMotivo);
    TextSituacao = new QLabel(this);
    TextSituacao->setObjectName(QStringLiteral("TextSituacao"));
    Layout->addWidget(TextSituacao);
    auto* Botoes = new QHBoxLayout;
    Botoes->addStretch(1);
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    // Enter in the reason confirms; on a button it presses that button.
    BtnGravar->setDefault(true);
    Botoes->addWidget(BtnGravar);
    Botoes->addWidget(BtnVoltar);
    Layout->addLayout(Botoes);
    connect(BtnGravar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(EditMotivo, &QLineEdit::textChanged, this, &TDialogoPesoDigitado::MotivoAlterado);
    // This is run once by hand because textChanged has not fired yet, so Gravar starts disabled
    // and the status line names the characters still missing.
    MotivoAlterado();
    EditMotivo->setFocus();
}

// Because the text is trimmed, spaces alone never count towards MinimoMotivo.
QString TDialogoPesoDigitado::Motivo() const { return EditMotivo->text().trimmed(); }

void TDialogoPesoDigitado::MotivoAlterado() {
    // With MinimoMotivo 10 and the reason "balança" (7 characters), Faltam is 3: Gravar stays
    // disabled and the text reads "faltam 3 caracteres". With 1 missing the plural endings drop,
    // giving "falta 1 caractere".
    const int Faltam = MinimoMotivo - int(Motivo().size());
    BtnGravar->setEnabled(Faltam <= 0);
    TextSituacao->setText(Faltam > 0 ? QStringLiteral("Escreva por que o peso foi digitado: falta%1 %2 "
                                                      "caractere%3. Esc volta à pesagem sem gravar.")
                                           .arg(Faltam > 1 ? QStringLiteral("m") : QString())
                                           .arg(Faltam)
                                           .arg(Faltam > 1 ? QStringLiteral("s") : QString())
                                     : QStringLiteral("Enter grava a pesagem com este motivo; Esc volta à "
                                                      "pesagem sem gravar."));
}
