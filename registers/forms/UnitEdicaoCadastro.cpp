#include "UnitEdicaoCadastro.h"

#include "EnterPressionaBotao.h"
#include "Protegido.h"
#include "UpperCaseInput.h"
#include "uAux.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormEdicaoCadastro::TFormEdicaoCadastro(TOperacoesCadastro& Operacoes, qint64 Chave, QWidget* Parent)
    : ModalForm(Parent), FOperacoes(Operacoes), FChave(Chave) {
    const TCadastro& Cadastro = Operacoes.Definicao();
    setWindowTitle(Cadastro.NomeTitulo() +
                   (Chave ? QStringLiteral(": alterar") : QStringLiteral(": incluir")));
    EnterPressionaBotoes();
    auto* Layout = new QVBoxLayout(this);
    TextErros = new QLabel(this);
    TextErros->setObjectName(QStringLiteral("TextErros"));
    TextErros->setWordWrap(true);
    TextErros->setStyleSheet(QStringLiteral("color: #B22222;"));
    TextErros->setVisible(false);
    Layout->addWidget(TextErros);
    auto* Campos = new QFormLayout;
    const TTextosCadastro Textos = Chave ? Operacoes.Le(Chave) : TTextosCadastro();
    for (const TCampoCadastro& Campo : Cadastro.Campos) {
        auto* Edit = new QLineEdit(Textos.value(Campo.Coluna), this);
        if (Campo.Tipo == TTipoCampo::Texto && Campo.Tamanho > 0) Edit->setMaxLength(Campo.Tamanho);
        if (Campo.Formato == TFormato::Placa || Campo.Formato == TFormato::Uf ||
            Campo.Formato == TFormato::CpfCnpj)
            new UpperCaseInput(Edit);
        Campos->addRow(Campo.Rotulo + (Campo.Obrigatorio ? QStringLiteral(" *:") : QStringLiteral(":")),
                       Edit);
        FEdits.insert(Campo.Coluna, Edit);
    }
    Layout->addLayout(Campos);
    auto* Botoes = new QHBoxLayout;
    Botoes->addStretch(1);
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    for (QPushButton* Botao : {BtnGravar, BtnCancelar}) {
        Botao->setAutoDefault(false); // Enter presses the focused button only
        Botoes->addWidget(Botao);
    }
    Layout->addLayout(Botoes);
    connect(BtnGravar, &QPushButton::clicked, this, Protegido(this, &TFormEdicaoCadastro::BtnGravarClick));
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Enter in a field goes on to the next one, as in the weighing window.
    for (QLineEdit* Edit : std::as_const(FEdits))
        connect(Edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    resize(520, sizeHint().height());
}

void TFormEdicaoCadastro::BtnGravarClick() {
    TTextosCadastro Textos;
    for (auto Item = FEdits.cbegin(); Item != FEdits.cend(); ++Item)
        Textos.insert(Item.key(), Item.value()->text());
    try {
        FChave = FOperacoes.Grava(FChave, Textos);
    } catch (const EVtmError& E) {
        // Shown in the window, beside what the operator is correcting.
        TextErros->setText(E.Message());
        TextErros->setVisible(true);
        return;
    }
    SetModalResult(mrOk);
}

void TFormEdicaoCadastro::FormKeyDown(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape)
        SetModalResult(mrCancel);
    else
        Event->ignore();
}
