#include "UnitPesagem.h"

#include "ContextoTrabalho.h"
#include "DialogoPesoDigitado.h"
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

#include "CamposObrigatorios.h"
#include "Configuracao.h"
#include "DbError.h"
#include "Protegido.h"
#include "UnitDataLocal.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <map>
#include <utility>

TFormPesagem* FormPesagem = nullptr;

TFormPesagem::TFormPesagem(TDataLocal& Local, TDataBalanca& Balanca, const TContextoTrabalho& Contexto,
                           QWidget* Parent)
    : ModalForm(Parent), FDataLocal(Local), FDataBalanca(Balanca), FContexto(Contexto) {
    setWindowTitle(QStringLiteral("Pesagem"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(816, 672);
    FormPesagem = this;
    FormCreate(Local);
}

TFormPesagem::~TFormPesagem() {
    FormDestroy();
    if (FormPesagem == this) FormPesagem = nullptr;
}

void TFormPesagem::FormCreate(TDataLocal& Local) {
    FDataPesagem = new TDataPesagem(Local, this);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    VertScrollBox = new QScrollArea(this);
    VertScrollBox->setFrameShape(QFrame::NoFrame);
    VertScrollBox->setFocusPolicy(Qt::NoFocus); // a box the operator never types into is no tab stop
    VertScrollBox->setWidgetResizable(true);
    VertScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The seven panels have fixed heights (518 pixels with their gaps) and always fit the
    // 622-pixel box; a scroll bar that sometimes showed anyway covered the panels' right edge.
    VertScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* RectFundo = new QWidget;
    RectFundo->setObjectName(QStringLiteral("RectFundo"));
    auto* Pilha = new QVBoxLayout(RectFundo);
    Pilha->setContentsMargins(5, 5, 5, 5); // LayTop: 5 pixels at the very top
    Pilha->setSpacing(4);
    FramePesagem = new TFramePesagem(RectFundo, FDataPesagem->CdsPesagem);
    FrameVeiculo = new TFrameVeiculo(RectFundo, FDataPesagem->CdsVeiculo);
    FrameMotorista = new TFrameMotorista(RectFundo, FDataPesagem->CdsMotorista);
    FramePessoa = new TFramePessoa(RectFundo, FDataPesagem->CdsPessoa);
    FrameLocal = new TFrameLocal(RectFundo, FDataPesagem->CdsLocal);
    FrameProduto = new TFrameProduto(RectFundo, FDataPesagem->CdsProduto);
    FrameLeitura = new TFrameLeitura(RectFundo, FDataPesagem->CdsLeitura, FDataBalanca);
    LigaPesquisaNome(FrameMotorista->EditNome, TTipoPesquisa::Motorista);
    LigaPesquisaNome(FramePessoa->EditNome, TTipoPesquisa::Pessoa);
    LigaPesquisaNome(FrameLocal->EditNome, TTipoPesquisa::Local);
    LigaPesquisaNome(FrameProduto->EditNome, TTipoPesquisa::Produto);
    for (QWidget* Frame : std::initializer_list<QWidget*>{
             FramePesagem, FrameVeiculo, FrameMotorista, FramePessoa, FrameLocal, FrameProduto, FrameLeitura})
        Pilha->addWidget(Frame, 0, Qt::AlignHCenter);
    Pilha->addStretch(1);
    VertScrollBox->setWidget(RectFundo);
    Layout->addWidget(VertScrollBox, 1);

    auto* LayOK = new QWidget(this);
    LayOK->setObjectName(QStringLiteral("RectOK"));
    LayOK->setAttribute(Qt::WA_StyledBackground);
    LayOK->setFixedHeight(50);
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), LayOK);
    BtnGravar->setGeometry(16, 8, 100, 32);
    BtnGravar->setAutoDefault(false);
    TextConsulta =
        new QLabel(QStringLiteral("Pesagem concluída: somente consulta. Esc fecha a janela."), LayOK);
    TextConsulta->setObjectName(QStringLiteral("TextConsulta"));
    TextConsulta->setGeometry(132, 8, 660, 32);
    TextConsulta->setVisible(false);
    TextAtalhos =
        new QLabel(QStringLiteral("F6 Ativar · F7 Desativar · F8 Ler peso · F9 Gravar · Esc Fechar"), LayOK);
    TextAtalhos->setObjectName(QStringLiteral("TextAtalhos"));
    TextAtalhos->setGeometry(TextConsulta->geometry());
    Layout->addWidget(LayOK);
    LigaAtalhos();
    connect(BtnGravar, &QPushButton::clicked, this, Protegido(this, &TFormPesagem::BtnGravarClick));
    // Connected after the panel's own link, so that the plate is already in the field.
    connect(FrameVeiculo->EditPlaca, &QLineEdit::editingFinished, this,
            Protegido(this, &TFormPesagem::EditPlacaExit));
    connect(FrameVeiculo->EditPlaca, &QLineEdit::textEdited, this, [this] { FPlacaDigitada = true; });
    // Only the operator's own edits: what the program fills in (a lookup's columns, a reading) is
    // set without them.
    for (QLineEdit* Edit : RectFundo->findChildren<QLineEdit*>())
        connect(Edit, &QLineEdit::textEdited, this, [this] { FAlterada = true; });
    connect(FrameLeitura->BtnLerPeso, &QPushButton::clicked, this, [this] { FAlterada = true; });
}

void TFormPesagem::LigaAtalhos() {
    Atalho(QKeySequence(Qt::Key_F6), FrameLeitura->BtnAtivar);
    Atalho(QKeySequence(Qt::Key_F7), FrameLeitura->BtnDesativar);
    Atalho(QKeySequence(Qt::Key_F8), FrameLeitura->BtnLerPeso);
    Atalho(QKeySequence(Qt::Key_F9), BtnGravar); // Alt+G is its mnemonic
    FrameLeitura->BtnAtivar->setToolTip(QStringLiteral("Ativar a balança (F6)"));
    FrameLeitura->BtnDesativar->setToolTip(QStringLiteral("Desativar a balança (F7)"));
    FrameLeitura->BtnLerPeso->setToolTip(QStringLiteral("Ler o peso (F8)"));
    BtnGravar->setToolTip(QStringLiteral("Gravar a pesagem (F9 ou Alt+G)"));
    // A weighing's last steps in a row: "=" then "Gravar", before the scale's switches.
    QWidget::setTabOrder(FrameLeitura->BtnLerPeso, BtnGravar);
}

void TFormPesagem::Atalho(const QKeySequence& Key, QPushButton* Botao) {
    connect(new QShortcut(Key, this), &QShortcut::activated, this, Protegido([this, Botao] {
                if (FramePesquisa && FramePesquisa->isVisible()) return;
                // A hidden or disabled button (viewing only, a reading under way) is not pressed.
                if (Botao->isVisible() && Botao->isEnabled()) Botao->click();
            }));
}

void TFormPesagem::FormDestroy() {
    // A reading asked for this weighing ends; one arriving after the window closed is dropped.
    FDataBalanca.CancelaLeitura();
    // The panels go before the record sets they show.
    for (QWidget* Frame : std::initializer_list<QWidget*>{
             FramePesagem, FrameVeiculo, FrameMotorista, FramePessoa, FrameLocal, FrameProduto, FrameLeitura})
        delete Frame;
    delete FramePesquisa;
    delete FDataPesagem;
}

void TFormPesagem::FormShow() {
    CarregaPesagem();
    FDataBalanca.SetMonitorar(FrameLeitura->CheckBalMonitorar->isChecked());
}

void TFormPesagem::CarregaPesagem() {
    FDataPesagem->PesagemDados(IdcPesagem, TipoPesagem, TipoLeitura);
    FDataBalanca.NovaLeitura();
    const TSituacaoPesagem Situacao = FDataPesagem->SituacaoGravada();
    SomenteConsulta(Situacao.Concluida());
    if (Situacao.Concluida()) {
        // Told once the window stands, over it.
        QMetaObject::invokeMethod(
            this,
            [Numero = NumeroPesagem(Situacao.Numero)] {
                Mensagem(QStringLiteral("A pesagem %1 já está concluída e abre somente para consulta: uma "
                                        "pesagem concluída não pode ser alterada nem pesada de novo.\r\nPara "
                                        "pesar o veículo outra vez, use \"Nova pesagem\".")
                             .arg(Numero));
            },
            Qt::QueuedConnection);
        setFocus();
    } else if (TipoLeitura == tpsleiFinal) {
        // An exit weighing starts where its work is, at the reading; a new one at the plate.
        FrameLeitura->EditPeso->setFocus();
    } else {
        FrameVeiculo->EditPlaca->setFocus();
    }
}

void TFormPesagem::SomenteConsulta(bool Consulta) {
    FConsulta = Consulta;
    for (QWidget* Painel :
         std::initializer_list<QWidget*>{FrameVeiculo, FrameMotorista, FramePessoa, FrameLocal, FrameProduto})
        Painel->setEnabled(!Consulta);
    // No reading is taken: the panel that takes one goes, with its scale controls.
    FrameLeitura->setVisible(!Consulta);
    BtnGravar->setEnabled(!Consulta);
    TextConsulta->setVisible(Consulta);
    TextAtalhos->setVisible(!Consulta);
}

void TFormPesagem::EditPlacaExit() {
    // Only a plate the operator typed brings the register's vehicle: passing through the edit
    // leaves a stored weighing's vehicle as it was saved.
    if (std::exchange(FPlacaDigitada, false)) FDataPesagem->VeiculoDaPlaca();
    // A truck back on the scale is usually the exit of the weighing it entered with; a stored
    // weighing reopened is never switched.
    if (IdcPesagem != 0 || TipoLeitura != tpsleiInicial) return;
    const QString Placa =
        FDataPesagem->CdsVeiculo.FieldByName(QStringLiteral("PLACA")).AsString().trimmed().toUpper();
    if (Placa.isEmpty() || FPlacasRecusadas.contains(Placa)) return;
    qint64 Numero = 0;
    const int Chave = FDataPesagem->PesagemAbertaDaPlaca(Placa, &Numero);
    if (!Chave) return;
    if (!Pergunta(
            QStringLiteral("A placa %1 tem a pesagem %2 em aberto.\r\nDeseja pesar a saída dessa pesagem?")
                .arg(Placa, NumeroPesagem(Numero)))) {
        FPlacasRecusadas.insert(Placa);
        return;
    }
    // Nothing of the new weighing was saved yet: what was typed into it goes with it.
    IdcPesagem = Chave;
    TipoPesagem = tippsgEntradaSaida;
    TipoLeitura = tpsleiFinal;
    CarregaPesagem();
}

void TFormPesagem::BtnGravarClick() {
    // "=" still settling: one press saves when the reading has ended, or says why not.
    if (FrameLeitura->GravaAoTerminar([this] {
            BtnGravar->setEnabled(true);
            BtnGravarClick();
        })) {
        BtnGravar->setEnabled(false);
        return;
    }
    bool Pronta = false;
    try {
        Pronta = ProntaParaGravar();
    } catch (const EDbError& E) {
        // The checks read the database too: a server away refuses here, before anything is written.
        if (E.Failure() != DbFailure::ConnectionLost) throw;
        AdicionaLog(E.Message());
        Mensagem(GravacaoSemServidor());
        return;
    }
    if (!Pronta) return;
    if (!FDataPesagem->PesagemGravaDados({FContexto.IdcUsuario(), FMotivoDigitado})) {
        if (FDataPesagem->FalhaGravacao() == TFalhaGravacao::Alterada) OfereceRecarregar();
        return;
    }
    const int Tipo = FDataPesagem->CdsPesagem.FieldByName(QStringLiteral("TIPO")).AsInteger();
    const int Chave = FDataPesagem->CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsInteger();
    if (FDataPesagem->PesagemDados(Chave, TPesagemTipo(Tipo), tpsleiInicial)) SetModalResult(mrOk);
}

bool TFormPesagem::ProntaParaGravar() {
    // A connection the server dropped while the window was open is opened anew.
    FDataLocal.Conexao.ReopenIfDropped();
    if (!ConfereObrigatorios()) return false;
    if (const std::optional<QString> Recusa = FDataBalanca.ConfereGravacao(FDataPesagem->CdsLeitura)) {
        Mensagem(*Recusa);
        return false;
    }
    // A typed weight is a slip of the finger away from a wrong ticket: it is saved only confirmed,
    // with the reason it was typed.
    FMotivoDigitado.clear();
    if (FDataBalanca.PesoDigitado(FDataPesagem->CdsLeitura)) {
        TDialogoPesoDigitado Confirmacao(
            FDataPesagem->CdsLeitura.FieldByName(QStringLiteral("PESO")).AsFloat(), this);
        if (Confirmacao.exec() != QDialog::Accepted) return false;
        FMotivoDigitado = Confirmacao.Motivo();
    }
    return FDataPesagem->PesagemDadosOK();
}

void TFormPesagem::OfereceRecarregar() {
    // What was typed here stays unless the operator chooses to see what the other station saved.
    if (!Pergunta(QStringLiteral("Outra estação gravou esta pesagem enquanto ela estava aberta aqui.\r\n"
                                 "Recarregar a pesagem? O que foi digitado nesta janela será descartado, e "
                                 "ela aparece como a outra estação a gravou."),
                  TPadraoPergunta::Nao))
        return;
    FAlterada = false;
    CarregaPesagem();
}

bool TFormPesagem::ConfereObrigatorios() {
    const std::map<QString, std::pair<TTipoPesquisa, QLineEdit*>> Paineis{
        {QStringLiteral("motorista"), {TTipoPesquisa::Motorista, FrameMotorista->EditNome}},
        {QStringLiteral("pessoa"), {TTipoPesquisa::Pessoa, FramePessoa->EditNome}},
        {QStringLiteral("local"), {TTipoPesquisa::Local, FrameLocal->EditNome}},
        {QStringLiteral("produto"), {TTipoPesquisa::Produto, FrameProduto->EditNome}}};
    for (const TCampoObrigatorio& Campo : LeCamposObrigatorios(TConfiguracao(FDataLocal.Conexao))) {
        const auto& [Tipo, EditNome] = Paineis.at(Campo.Chave);
        // The snapshot's name is what the ticket shows of the entry.
        const QString Informado =
            FDataPesagem->InstantaneoPesquisa(Tipo).FieldByName(QStringLiteral("NOME")).AsString();
        if (!Informado.trimmed().isEmpty()) continue;
        const QString Nome = Campo.Rotulo.toLower();
        Mensagem(QStringLiteral("Informe o %1: esta estação exige %1 em toda pesagem.").arg(Nome));
        EditNome->setFocus();
        return false;
    }
    return true;
}

void TFormPesagem::FormKeyDown(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape)
        SetModalResult(mrClose);
    else
        Event->ignore();
}

void TFormPesagem::FormCloseQuery(bool& CanClose) {
    if (FramePesquisa && FramePesquisa->isVisible()) {
        // The first Esc closes only the search, back at the name it was opened for.
        CanClose = false;
        FramePesquisa->setVisible(false);
        if (FTipoPesquisa) EditNomePesquisa(*FTipoPesquisa)->setFocus();
        return;
    }
    // Saved, viewed only or untouched, nothing is lost; otherwise a hasty Enter keeps the weighing.
    CanClose = ModalResult() == mrOk || FConsulta || !FAlterada ||
               Pergunta(QStringLiteral("Descartar esta pesagem?"), TPadraoPergunta::Nao);
}

void TFormPesagem::resizeEvent(QResizeEvent* Event) {
    ModalForm::resizeEvent(Event);
    if (FramePesquisa) FramePesquisa->setGeometry(rect());
}

namespace {
// Watches a name edit for the keys and the double click that open its search.
class NomePesquisa : public QObject {
public:
    NomePesquisa(TFormPesagem* Janela, QLineEdit* Edit, TTipoPesquisa Tipo)
        : QObject(Edit), FJanela(Janela), FEdit(Edit), FTipo(Tipo) {
        Edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        // A disabled edit still hears the mouse here: a weighing for viewing only opens no search.
        if (!FEdit->isEnabled()) return false;
        if (Event->type() == QEvent::KeyPress) {
            const int Key = static_cast<QKeyEvent*>(Event)->key();
            ExecutaProtegido([&] { FJanela->EditNomeKeyDown(FTipo, FEdit, Key); });
        } else if (Event->type() == QEvent::MouseButtonDblClick) {
            ExecutaProtegido([&] { FJanela->EditNomeKeyDown(FTipo, FEdit, Qt::Key_F3); });
        }
        return false;
    }

private:
    TFormPesagem* FJanela;
    QLineEdit* FEdit;
    TTipoPesquisa FTipo;
};
} // namespace

void TFormPesagem::LigaPesquisaNome(QLineEdit* EditNome, TTipoPesquisa Tipo) {
    new NomePesquisa(this, EditNome, Tipo);
}

void TFormPesagem::PesquisaMotorista() { AbrePesquisa(TTipoPesquisa::Motorista); }
void TFormPesagem::PesquisaPessoa() { AbrePesquisa(TTipoPesquisa::Pessoa); }
void TFormPesagem::PesquisaLocal() { AbrePesquisa(TTipoPesquisa::Local); }
void TFormPesagem::PesquisaProduto() { AbrePesquisa(TTipoPesquisa::Produto); }

void TFormPesagem::EditNomeKeyDown(TTipoPesquisa Tipo, const QLineEdit* EditNome, int Key) {
    if (Key == Qt::Key_F3) {
        AbrePesquisa(Tipo);
    } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // A name picked from the list stays the search set's current row; anything else is searched.
        CachedRecordSet& Conjunto = FDataPesagem->ConjuntoPesquisa(Tipo);
        const QString Atual = Conjunto.Active() && Conjunto.RecNo() >= 0
                                  ? Conjunto.FieldByName(QStringLiteral("NOME")).AsString()
                                  : QString();
        if (EditNome->text().trimmed().isEmpty() || EditNome->text() != Atual) AbrePesquisa(Tipo);
    }
}

void TFormPesagem::AbrePesquisa(TTipoPesquisa Tipo) {
    FTipoPesquisa = Tipo;
    delete FramePesquisa;
    FramePesquisa = new TFramePesquisa(this);
    FramePesquisa->setGeometry(rect());
    CachedRecordSet& Conjunto = FDataPesagem->ConjuntoPesquisa(Tipo);
    FramePesquisa->PreparaLink(Conjunto);
    connect(FramePesquisa->EditPesquisa, &QLineEdit::textEdited, this,
            Protegido(this, &TFormPesagem::EditPesquisaTyping));
    connect(FramePesquisa, &TFramePesquisa::Escolhido, this, Protegido(this, &TFormPesagem::Seleciona));
    Conjunto.Close();
    Conjunto.CommandText = TDataPesagem::ComandoPesquisa(Tipo);
    // The search starts from the name edit's text, typed and not yet in the weighing too, and the
    // list opens narrowed to it.
    FramePesquisa->EditPesquisa->setText(EditNomePesquisa(Tipo)->text());
    EditPesquisaTyping();
    Conjunto.Open();
    FramePesquisa->show();
    FramePesquisa->raise();
    FramePesquisa->EditPesquisa->setFocus();
}

void TFormPesagem::EditPesquisaTyping() {
    if (!FTipoPesquisa) return;
    // The new expression replaces the old one in a single pass over the register: switching the
    // filter off first would list the whole register once more at every keystroke.
    CachedRecordSet& Conjunto = FDataPesagem->ConjuntoPesquisa(*FTipoPesquisa);
    Conjunto.SetFilter(QStringLiteral("NOME LIKE ") +
                       QuotedStr(QLatin1Char('%') + FramePesquisa->EditPesquisa->text() + QLatin1Char('%')));
    Conjunto.SetFiltered(true);
}

void TFormPesagem::Seleciona() {
    // With nothing listed there is nothing to pick: the search stays open.
    if (!FTipoPesquisa || FDataPesagem->ConjuntoPesquisa(*FTipoPesquisa).RecNo() < 0) return;
    AtualizaPesagem(*FTipoPesquisa);
}

void TFormPesagem::AtualizaPesagem(TTipoPesquisa Tipo) {
    FDataPesagem->CopiaPesquisa(Tipo);
    FAlterada = true;
    if (FramePesquisa) FramePesquisa->setVisible(false);
    // The name is done: the work goes on in the next panel, not back at the plate.
    ProximoAposPesquisa(Tipo)->setFocus();
}

QLineEdit* TFormPesagem::EditNomePesquisa(TTipoPesquisa Tipo) const {
    switch (Tipo) {
    case TTipoPesquisa::Motorista:
        return FrameMotorista->EditNome;
    case TTipoPesquisa::Pessoa:
        return FramePessoa->EditNome;
    case TTipoPesquisa::Local:
        return FrameLocal->EditNome;
    case TTipoPesquisa::Produto:
        return FrameProduto->EditNome;
    }
    return FrameVeiculo->EditPlaca;
}

QWidget* TFormPesagem::ProximoAposPesquisa(TTipoPesquisa Tipo) const {
    switch (Tipo) {
    case TTipoPesquisa::Motorista:
        return FramePessoa->EditNome;
    case TTipoPesquisa::Pessoa:
        return FrameLocal->EditNome;
    case TTipoPesquisa::Local:
        return FrameProduto->EditNome;
    case TTipoPesquisa::Produto:
        return FrameLeitura->EditPeso;
    }
    return FrameLeitura->EditPeso;
}

void TFormPesagem::AtualizaPesagemMotorista() { AtualizaPesagem(TTipoPesquisa::Motorista); }
void TFormPesagem::AtualizaPesagemPessoa() { AtualizaPesagem(TTipoPesquisa::Pessoa); }
void TFormPesagem::AtualizaPesagemLocal() { AtualizaPesagem(TTipoPesquisa::Local); }
void TFormPesagem::AtualizaPesagemProduto() { AtualizaPesagem(TTipoPesquisa::Produto); }
