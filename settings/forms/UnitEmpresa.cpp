/*
 * Edits the company's record and the ticket header text printed from it, with a live drawing of
 * the ticket's top. Each field edit is paired in FCampos with its TDadosEmpresa member, so
 * FormShow fills the edits from Le and DadosNaTela reads them back through the same list. While
 * the header still equals the default built from the fields, CamposMudaram keeps replacing it with
 * the new default; once the operator changes it, it stays. The drawing waits for FormShow, which
 * makes FTopo; Gravar checks record and header together, lists every problem, and otherwise stores
 * both in one transaction.
 */
#include "UnitEmpresa.h"

#include "CabecalhoTicket.h"
#include "Configuracao.h"
#include "CpfCnpj.h"
#include "DbConnection.h"
#include "Endereco.h"
#include "Protegido.h"
#include "TopoTicket.h"
#include "UpperCaseInput.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// The ticket's top drawn 632 pixels wide, the window's width.
constexpr double PxPorMm = 3.1;

QLineEdit* Edicao(int Maximo, const QString& Exemplo, QWidget* Parent) {
    auto* Edit = new QLineEdit(Parent);
    Edit->setMaxLength(Maximo);
    Edit->setPlaceholderText(Exemplo);
    return Edit;
}

// An edit that takes only what matches Padrao, as the operator types or pastes.
QLineEdit* Aceita(QLineEdit* Edit, const char* Padrao) {
    // The validator, owned by the edit, must match the whole text, so a keystroke or paste that
    // would break the pattern is refused.
    Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(Padrao)), Edit));
    return Edit;
}

// Typed letters become capitals, as in every name of the program.
QLineEdit* Maiusculas(QLineEdit* Edit) {
    new UpperCaseInput(Edit);
    return Edit;
}

// Formats the edit's text with Formata when the operator leaves it.
void FormataAoSair(QLineEdit* Edit, QString (*Formata)(const QString&)) {
    QObject::connect(Edit, &QLineEdit::editingFinished, Edit, [Edit, Formata] {
        // Set only when formatting changed something, so leaving an already formatted field fires
        // no textChanged and no new default header.
        const QString Formatado = Formata(Edit->text());
        if (Formatado != Edit->text()) Edit->setText(Formatado);
    });
}
} // namespace

TFormEmpresa::TFormEmpresa(DbConnection& Conexao, int IdcEmpresa, TPerfil Perfil, QWidget* Parent)
    : ModalForm(Parent), FConexao(Conexao), FIdcEmpresa(IdcEmpresa) {
    // Checked before anything is built, so a refused profile gets no window.
    ExigePermissao(Perfil, TAcaoRestrita::Empresa);
    setWindowTitle(QStringLiteral("Dados da empresa"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* Layout = new QVBoxLayout(this);
    // The window takes its layout's size and cannot be resized.
    Layout->setSizeConstraint(QLayout::SetFixedSize);
    Layout->setContentsMargins(12, 12, 12, 12);
    Layout->setSpacing(12);
    // Made in the order they stand on the screen, which is the order of Tab.
    Layout->addWidget(CriaCampos());
    Layout->addWidget(CriaCabecalho());
    Layout->addWidget(CriaBotoes());
}

TFormEmpresa::~TFormEmpresa() = default;

QWidget* TFormEmpresa::CriaCampos() {
    auto* Area = new QWidget(this);
    auto* Grade = new QGridLayout(Area);
    Grade->setContentsMargins(0, 0, 0, 0);
    Grade->setHorizontalSpacing(10);
    Grade->setVerticalSpacing(3);
    // Four equal columns; each field spans one to four of them.
    for (int Coluna = 0; Coluna < 4; ++Coluna)
        Grade->setColumnStretch(Coluna, 1);
    // A caption above its edit; the letter after & in the caption moves to the edit (Alt+letter).
    int Linha = 0;
    auto Campo = [&](const QString& Legenda, QLineEdit* Edit, int Coluna, int Colunas,
                     QString TDadosEmpresa::*Membro) {
        auto* Label = new QLabel(Legenda, Area);
        Label->setBuddy(Edit);
        // Each logical row takes two grid rows, caption then edit: at Linha 2 Rua's caption is in
        // row 4 and its edit in row 5, over columns 0 to 2, with Número in column 3.
        Grade->addWidget(Label, 2 * Linha, Coluna, 1, Colunas);
        Grade->addWidget(Edit, 2 * Linha + 1, Coluna, 1, Colunas);
        // Recorded with its member for FormShow and DadosNaTela, and watched so the default header
        // follows the fields.
        FCampos.emplace_back(Edit, Membro);
        connect(Edit, &QLineEdit::textChanged, this, Protegido(this, &TFormEmpresa::CamposMudaram));
        return Edit;
    };
    EditNome = Campo(QStringLiteral("&Nome"), Maiusculas(Edicao(64, {}, Area)), 0, 4, &TDadosEmpresa::Nome);
    ++Linha;
    EditCpfCnpj =
        Campo(QStringLiteral("CPF/&CNPJ"),
              Maiusculas(Aceita(Edicao(18, QStringLiteral("00.000.000/0000-00"), Area), DigitacaoCpfCnpj)), 0,
              2, &TDadosEmpresa::CpfCnpj);
    EditInscricao = Campo(QStringLiteral("&Inscrição estadual"), Maiusculas(Edicao(18, {}, Area)), 2, 2,
                          &TDadosEmpresa::Inscricao);
    ++Linha;
    EditRua = Campo(QStringLiteral("&Rua"), Maiusculas(Edicao(64, {}, Area)), 0, 3, &TDadosEmpresa::Rua);
    EditNumero =
        Campo(QStringLiteral("Nú&mero"), Maiusculas(Edicao(9, {}, Area)), 3, 1, &TDadosEmpresa::Numero);
    ++Linha;
    EditComplemento = Campo(QStringLiteral("C&omplemento"), Maiusculas(Edicao(32, {}, Area)), 0, 2,
                            &TDadosEmpresa::Complemento);
    EditBairro =
        Campo(QStringLiteral("&Bairro"), Maiusculas(Edicao(64, {}, Area)), 2, 2, &TDadosEmpresa::Bairro);
    ++Linha;
    EditCep =
        Campo(QStringLiteral("C&EP"), Aceita(Edicao(9, QStringLiteral("00000-000"), Area), R"([0-9.\- ]*)"),
              0, 1, &TDadosEmpresa::Cep);
    EditMunicipio =
        Campo(QStringLiteral("Código do m&unicípio"),
              Aceita(Edicao(7, QStringLiteral("5208707"), Area), "[0-9]*"), 1, 1, &TDadosEmpresa::Municipio);
    EditTelefone = Campo(QStringLiteral("&Telefone"),
                         Aceita(Edicao(16, QStringLiteral("(62) 3333-4444"), Area), R"([0-9()+\- ]*)"), 2, 2,
                         &TDadosEmpresa::Telefone);
    ++Linha;
    EditEmail = Campo(QStringLiteral("E-m&ail"),
                      Aceita(Edicao(128, QStringLiteral("balanca@empresa.com.br"), Area), R"(\S*)"), 0, 4,
                      &TDadosEmpresa::Email);
    EditMunicipio->setToolTip(QStringLiteral("O código do município no IBGE, de 7 dígitos."));
    FormataAoSair(EditCpfCnpj, &FormataCpfCnpj);
    FormataAoSair(EditCep, &FormataCep);
    return Area;
}

QWidget* TFormEmpresa::CriaCabecalho() {
    auto* Grupo = new QGroupBox(QStringLiteral("Cabeçalho do ticket"), this);
    auto* Layout = new QGridLayout(Grupo);
    Layout->setHorizontalSpacing(10);
    EditCabecalho = new QPlainTextEdit(Grupo);
    auto* Legenda =
        new QLabel(QStringLiteral("Te&xto, até %1 linhas:").arg(CabecalhoTicket::MaxLinhas), Grupo);
    Legenda->setBuddy(EditCabecalho);
    Layout->addWidget(Legenda, 0, 0);
    // Tab goes on to the next control, as from every field; a line typed is a line printed.
    EditCabecalho->setTabChangesFocus(true);
    EditCabecalho->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tall enough for every allowed line plus 14 pixels of frame and margins: with 16-pixel lines,
    // each allowed line adds 16.
    EditCabecalho->setFixedHeight(EditCabecalho->fontMetrics().lineSpacing() * CabecalhoTicket::MaxLinhas +
                                  14);
    Layout->addWidget(EditCabecalho, 1, 0, 2, 1);
    BtnRestaurar = new QPushButton(QStringLiteral("Restaurar &padrão"), Grupo);
    BtnRestaurar->setAutoDefault(false);
    Layout->addWidget(BtnRestaurar, 1, 1);
    auto* Dica = new QLabel(QStringLiteral("O padrão é feito dos dados acima e os acompanha."), Grupo);
    Dica->setWordWrap(true);
    Dica->setFixedWidth(BtnRestaurar->sizeHint().width() + 40);
    Layout->addWidget(Dica, 2, 1, Qt::AlignTop);
    Layout->addWidget(new QLabel(QStringLiteral("Como sai no ticket:"), Grupo), 3, 0, 1, 2);
    ImagemTopo = new QLabel(Grupo);
    ImagemTopo->setFrameShape(QFrame::StyledPanel);
    ImagemTopo->setAlignment(Qt::AlignCenter);
    // 204 mm by 40 mm at 3.1 px/mm is 632 by 124 pixels, plus 2 each way for the frame.
    ImagemTopo->setFixedSize(qRound(204 * PxPorMm) + 2, qRound(40 * PxPorMm) + 2);
    ImagemTopo->setAccessibleName(QStringLiteral("Como o ticket sai"));
    Layout->addWidget(ImagemTopo, 4, 0, 1, 2);
    connect(EditCabecalho, &QPlainTextEdit::textChanged, this, Protegido(this, &TFormEmpresa::MostraTopo));
    connect(BtnRestaurar, &QPushButton::clicked, this, Protegido(this, &TFormEmpresa::BtnRestaurarClick));
    return Grupo;
}

QWidget* TFormEmpresa::CriaBotoes() {
    auto* Area = new QWidget(this);
    auto* Layout = new QHBoxLayout(Area);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addStretch(1);
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), Area);
    BtnCancelar = new QPushButton(QStringLiteral("Cance&lar"), Area);
    for (QPushButton* Botao : {BtnGravar, BtnCancelar}) {
        Botao->setAutoDefault(false); // Enter presses the focused button only, never a default one
        Botao->setFixedSize(100, 32);
        Layout->addWidget(Botao);
    }
    connect(BtnGravar, &QPushButton::clicked, this, Protegido(this, &TFormEmpresa::BtnGravarClick));
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    return Area;
}

void TFormEmpresa::FormShow() {
    FTopo.reset(); // nothing drawn while the fields are filled
    const TDadosEmpresa Empresa = TDadosEmpresa::Le(FConexao, FIdcEmpresa);
    // A setText that changes a field fires textChanged, so CamposMudaram runs here against the old
    // FPadrao; the header set below replaces whatever that put in it.
    for (const auto& [Edit, Membro] : FCampos)
        Edit->setText(Empresa.*Membro);
    FPadrao = CabecalhoTicket::Padrao(Empresa);
    EditCabecalho->setPlainText(CabecalhoTicket::EmVigor(TConfiguracao(FConexao), Empresa));
    // Made only now, so MostraTopo draws once, with fields and header in place.
    FTopo = std::make_unique<TTopoTicket>(FConexao);
    MostraTopo();
    EditNome->setFocus();
}

TDadosEmpresa TFormEmpresa::DadosNaTela() const {
    TDadosEmpresa Dados;
    for (const auto& [Edit, Membro] : FCampos)
        Dados.*Membro = Edit->text();
    return Dados;
}

void TFormEmpresa::CamposMudaram() {
    const QString Novo = CabecalhoTicket::Padrao(DadosNaTela());
    // The header follows the data only while it still equals, after Normaliza, the default from
    // before this change: a name going from "ACME" to "ACME LTDA" rewrites an untouched header and
    // leaves an edited one.
    if (Novo != FPadrao &&
        CabecalhoTicket::Normaliza(EditCabecalho->toPlainText()) == CabecalhoTicket::Normaliza(FPadrao))
        EditCabecalho->setPlainText(Novo);
    // Updated even when the header was kept, so the next change compares against the latest
    // default.
    FPadrao = Novo;
}

void TFormEmpresa::MostraTopo() {
    // No drawing before FormShow has made FTopo.
    if (!FTopo) return;
    ImagemTopo->setPixmap(QPixmap::fromImage(
        FTopo->Desenha(CabecalhoTicket::Normaliza(EditCabecalho->toPlainText()), PxPorMm)));
}

void TFormEmpresa::BtnRestaurarClick() {
    // setPlainText fires textChanged, which redraws the top.
    EditCabecalho->setPlainText(FPadrao);
    EditCabecalho->setFocus();
}

void TFormEmpresa::BtnGravarClick() {
    const TDadosEmpresa Empresa = DadosNaTela();
    const QString Cabecalho = EditCabecalho->toPlainText();
    // Every problem of both at once, and the window stays open to correct them.
    const QStringList Erros = Empresa.Problemas() + CabecalhoTicket::Problemas(Cabecalho);
    if (!Erros.isEmpty()) {
        Mensagem(QStringLiteral("Os dados da empresa não foram gravados:\n") + Erros.join(QLatin1Char('\n')));
        return;
    }
    // Empresa.Grava joins this open transaction, so the record and the header are stored together
    // or not at all.
    TransactionGuard Transacao(FConexao);
    Empresa.Grava(FConexao, FIdcEmpresa);
    TConfiguracao Configuracao(FConexao);
    CabecalhoTicket::Grava(Configuracao, Cabecalho, Empresa);
    Transacao.Commit();
    SetModalResult(mrOk);
}

void TFormEmpresa::FormKeyDown(QKeyEvent* Event) {
    const int Tecla = Event->key();
    // Enter is taken only in a QLineEdit; in the header's QPlainTextEdit it still starts a new
    // line.
    if (Tecla == Qt::Key_Escape)
        SetModalResult(mrCancel);
    else if ((Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter) && qobject_cast<QLineEdit*>(focusWidget()))
        focusNextChild(); // Enter takes the field and goes on, as in the weighing window
    else
        Event->ignore();
}
