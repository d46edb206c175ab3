/*
 * Asks for a CSV file and the decimal convention its numbers use; the caller reads them through
 * Caminho and Decimal after the dialog closes with OK. The Importar button is enabled only while
 * the trimmed path is not empty, so it cannot be pressed with a blank path. Enter in the path box
 * moves focus on instead of pressing a button.
 */
#include "UnitImportacao.h"

#include "EnterPressionaBotao.h"
#include "Protegido.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormImportacao::TFormImportacao(const QString& Titulo, QWidget* Parent) : ModalForm(Parent) {
    setWindowTitle(QStringLiteral("Importar %1").arg(Titulo));
    EnterPressionaBotoes();
    auto* Layout = new QVBoxLayout(this);
    auto* Campos = new QFormLayout;
    auto* Arquivo = new QHBoxLayout;
    EditArquivo = new QLineEdit(this);
    EditArquivo->setMinimumWidth(360);
    BtnProcurar = new QPushButton(QStringLiteral("&Procurar…"), this);
    Arquivo->addWidget(EditArquivo, 1);
    Arquivo->addWidget(BtnProcurar);
    auto* RotuloArquivo = new QLabel(QStringLiteral("&Arquivo:"), this);
    RotuloArquivo->setBuddy(EditArquivo);
    Campos->addRow(RotuloArquivo, Arquivo);
    ComboDecimal = new QComboBox(this);
    // Each item keeps the enum as an int, and Decimal() converts it back, so the items' order does
    // not matter.
    ComboDecimal->addItem(QStringLiteral("vírgula (12.500,5)"), int(TDecimalCsv::Virgula));
    ComboDecimal->addItem(QStringLiteral("ponto (12500.5)"), int(TDecimalCsv::Ponto));
    auto* RotuloDecimal = new QLabel(QStringLiteral("&Decimal:"), this);
    RotuloDecimal->setBuddy(ComboDecimal);
    Campos->addRow(RotuloDecimal, ComboDecimal);
    Layout->addLayout(Campos);
    auto* Explicacao =
        new QLabel(QStringLiteral("Os números do arquivo são lidos assim, seja qual for o idioma do "
                                  "computador; um número escrito de outro jeito recusa a sua linha."),
                   this);
    Explicacao->setWordWrap(true);
    Layout->addWidget(Explicacao);

    auto* Botoes = new QHBoxLayout;
    Botoes->addStretch(1);
    BtnImportar = new QPushButton(QStringLiteral("&Importar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    for (QPushButton* Botao : {BtnProcurar, BtnImportar, BtnCancelar})
        Botao->setAutoDefault(false); // Enter presses the focused button only
    Botoes->addWidget(BtnImportar);
    Botoes->addWidget(BtnCancelar);
    Layout->addLayout(Botoes);

    // Disabled at the start; the textChanged connection below enables it, also when Procurar fills
    // in the path.
    BtnImportar->setEnabled(false);
    connect(EditArquivo, &QLineEdit::textChanged, this,
            [this] { BtnImportar->setEnabled(!Caminho().isEmpty()); });
    connect(EditArquivo, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(BtnProcurar, &QPushButton::clicked, this, Protegido(this, &TFormImportacao::BtnProcurarClick));
    connect(BtnImportar, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    resize(sizeHint());
}

// Trimmed, so a path of only spaces counts as empty for the button above.
QString TFormImportacao::Caminho() const { return EditArquivo->text().trimmed(); }

TDecimalCsv TFormImportacao::Decimal() const { return TDecimalCsv(ComboDecimal->currentData().toInt()); }

void TFormImportacao::BtnProcurarClick() {
    const QString Escolhido =
        QFileDialog::getOpenFileName(this, windowTitle(), QFileInfo(Caminho()).path(),
                                     QStringLiteral("Arquivos CSV (*.csv *.txt);;Todos os arquivos (*)"));
    // Cancelling the file dialog leaves the typed path as it was.
    if (Escolhido.isEmpty()) return;
    EditArquivo->setText(Escolhido);
    // Focus moves on to the decimal choice, the next thing to set.
    ComboDecimal->setFocus();
}

void TFormImportacao::FormKeyDown(QKeyEvent* Event) {
    // Esc cancels the dialog; every other key is passed on through ignore().
    if (Event->key() == Qt::Key_Escape)
        SetModalResult(mrCancel);
    else
        Event->ignore();
}
