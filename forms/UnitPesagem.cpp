#include "UnitPesagem.h"

#include "UnitDataBalanca.h"
#include "UnitDataPesagem.h"
#include "UnitFrameLeitura.h"
#include "UnitFrameLocal.h"
#include "UnitFrameMotorista.h"
#include "UnitFramePesagem.h"
#include "UnitFramePesquisa.h"
#include "UnitFramePessoa.h"
#include "UnitFrameProduto.h"
#include "UnitFrameVeiculo.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TFormPesagem* FormPesagem = nullptr;

TFormPesagem::TFormPesagem(QWidget* Parent) : ModalForm(Parent) {
    setWindowTitle(QStringLiteral("Pesagem"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(816, 672);
    FormPesagem = this;
    FormCreate();
}

TFormPesagem::~TFormPesagem() {
    FormDestroy();
    if (FormPesagem == this) FormPesagem = nullptr;
}

void TFormPesagem::FormCreate() {
    // The record sets first: the panels' links name them.
    FDataPesagem = new TDataPesagem(this);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    VertScrollBox = new QScrollArea(this);
    VertScrollBox->setFrameShape(QFrame::NoFrame);
    VertScrollBox->setWidgetResizable(true);
    VertScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* RectFundo = new QWidget;
    RectFundo->setObjectName(QStringLiteral("RectFundo"));
    RectFundo->setStyleSheet(QStringLiteral("#RectFundo { background-color: #A9A9A9; }"));
    auto* Pilha = new QVBoxLayout(RectFundo);
    Pilha->setContentsMargins(5, 5, 5, 5); // LayTop: 5 pixels at the very top
    Pilha->setSpacing(4);
    FramePesagem = new TFramePesagem(RectFundo);
    FrameVeiculo = new TFrameVeiculo(RectFundo);
    FrameMotorista = new TFrameMotorista(RectFundo);
    FramePessoa = new TFramePessoa(RectFundo);
    FrameLocal = new TFrameLocal(RectFundo);
    FrameProduto = new TFrameProduto(RectFundo);
    FrameLeitura = new TFrameLeitura(RectFundo);
    for (QWidget* Frame : std::initializer_list<QWidget*>{FramePesagem, FrameVeiculo, FrameMotorista, FramePessoa,
                                                          FrameLocal, FrameProduto, FrameLeitura})
        Pilha->addWidget(Frame, 0, Qt::AlignHCenter);
    Pilha->addStretch(1);
    VertScrollBox->setWidget(RectFundo);
    Layout->addWidget(VertScrollBox, 1);

    auto* LayOK = new QWidget(this);
    LayOK->setObjectName(QStringLiteral("RectOK"));
    LayOK->setStyleSheet(QStringLiteral("#RectOK { background-color: #808080; }"));
    LayOK->setAttribute(Qt::WA_StyledBackground);
    LayOK->setFixedHeight(50);
    BtnGravar = new QPushButton(QStringLiteral("Gravar"), LayOK);
    BtnGravar->setGeometry(16, 8, 100, 32);
    BtnGravar->setAutoDefault(false);
    Layout->addWidget(LayOK);
    connect(BtnGravar, &QPushButton::clicked, this, &TFormPesagem::BtnGravarClick);
}

void TFormPesagem::FormDestroy() {
    // The panels go before the record sets they show.
    for (QWidget* Frame : std::initializer_list<QWidget*>{FramePesagem, FrameVeiculo, FrameMotorista, FramePessoa,
                                                          FrameLocal, FrameProduto, FrameLeitura})
        delete Frame;
    delete FramePesquisa;
    delete FDataPesagem;
}

void TFormPesagem::FormShow() {
    FDataPesagem->PesagemDados(IdcPesagem, TipoPesagem, TipoLeitura);
    FrameVeiculo->EditPlaca->setFocus();
    DataBalanca->Balanca.SetMonitorarBalanca(FrameLeitura->CheckBalMonitorar->isChecked());
}

void TFormPesagem::BtnGravarClick() {
    if (!FDataPesagem->PesagemDadosOK()) return;
    if (!FDataPesagem->PesagemGravaDados()) return;
    const int Tipo = FDataPesagem->CdsPesagem.FieldByName(QStringLiteral("TIPO")).AsInteger();
    const int Chave = FDataPesagem->CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsInteger();
    if (FDataPesagem->PesagemDados(Chave, TPesagemTipo(Tipo), tpsleiInicial)) SetModalResult(mrOk);
}

void TFormPesagem::FormKeyDown(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape)
        SetModalResult(mrClose);
    else
        Event->ignore();
}

void TFormPesagem::FormCloseQuery(bool& CanClose) {
    CanClose = !(FramePesquisa && FramePesquisa->isVisible());
    if (!CanClose) FramePesquisa->setVisible(false);
}

void TFormPesagem::resizeEvent(QResizeEvent* Event) {
    ModalForm::resizeEvent(Event);
    if (FramePesquisa) FramePesquisa->setGeometry(rect());
}
