#include "UnitEdicaoCadastro.h"

#include "EnterPressionaBotao.h"
#include "Protegido.h"
#include "UpperCaseInput.h"
#include "uAux.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Marks the item of a stored code the list does not have.
constexpr int PapelDesconhecido = Qt::UserRole + 1;
} // namespace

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
        const QString Rotulo =
            Campo.Rotulo + (Campo.Obrigatorio ? QStringLiteral(" *:") : QStringLiteral(":"));
        if (Campo.Formato == TFormato::Codigo) {
            Campos->addRow(Rotulo, CriaCombo(Campo, Textos.value(Campo.Coluna)));
            continue;
        }
        auto* Edit = new QLineEdit(Textos.value(Campo.Coluna), this);
        if (Campo.Tipo == TTipoCampo::Texto && Campo.Tamanho > 0) Edit->setMaxLength(Campo.Tamanho);
        if (Campo.Formato == TFormato::Placa || Campo.Formato == TFormato::Uf ||
            Campo.Formato == TFormato::CpfCnpj)
            new UpperCaseInput(Edit);
        Campos->addRow(Rotulo, Edit);
        FEdits.insert(Campo.Coluna, Edit);
    }
    Layout->addLayout(Campos);
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    Layout->addLayout(BotoesADireita({BtnGravar, BtnCancelar}));
    connect(BtnGravar, &QPushButton::clicked, this, Protegido(this, &TFormEdicaoCadastro::BtnGravarClick));
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Enter in a field goes on to the next one, as in the weighing window.
    for (QLineEdit* Edit : std::as_const(FEdits))
        connect(Edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    resize(520, sizeHint().height());
}

// The field's codes as "01 - Truck", after an empty choice; a stored code the list does not have
// (written by other software) is shown as such and chosen.
QComboBox* TFormEdicaoCadastro::CriaCombo(const TCampoCadastro& Campo, const QString& Guardado) {
    auto* Combo = new QComboBox(this);
    Combo->addItem(QString(), QString());
    for (const TCodigoCampo& Codigo : Campo.Codigos) {
        Combo->addItem(Codigo.Texto(), QLatin1String(Codigo.Codigo));
        if (Guardado == QLatin1String(Codigo.Codigo)) Combo->setCurrentIndex(Combo->count() - 1);
    }
    if (!Guardado.isEmpty() && Combo->currentIndex() == 0) {
        Combo->addItem(QStringLiteral("%1 - (código desconhecido)").arg(Guardado), Guardado);
        Combo->setItemData(Combo->count() - 1, true, PapelDesconhecido);
        Combo->setCurrentIndex(Combo->count() - 1);
    }
    FCombos.insert(Campo.Coluna, Combo);
    return Combo;
}

void TFormEdicaoCadastro::BtnGravarClick() {
    TTextosCadastro Textos;
    for (auto Item = FEdits.cbegin(); Item != FEdits.cend(); ++Item)
        Textos.insert(Item.key(), Item.value()->text());
    // An unknown stored code left chosen is not written back: the row keeps it as it is.
    for (auto Item = FCombos.cbegin(); Item != FCombos.cend(); ++Item)
        if (!Item.value()->currentData(PapelDesconhecido).toBool())
            Textos.insert(Item.key(), Item.value()->currentData().toString());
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
    const bool Enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    if (Event->key() == Qt::Key_Escape)
        SetModalResult(mrCancel);
    else if (Enter && qobject_cast<QComboBox*>(focusWidget())) // on to the next field, as from an edit
        focusNextChild();
    else
        Event->ignore();
}
