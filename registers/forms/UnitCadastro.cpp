/*
 * Builds the register window around a TCadastroListModel and sends its keys and buttons to the
 * register's operations. Each change to the search box filters the model again, and each slice the
 * model reads updates the count label. After a save, delete or inactivation, Mostra reads the list
 * from the top and then reads on until the affected key's row exists, so that row can be made
 * current; an import reloads the list the same way. An EVtmError from an import is raised again as
 * one saying that nothing was imported.
 */
#include "UnitCadastro.h"

#include "CadastroListModel.h"
#include "EnterPressionaBotao.h"
#include "LeitorCsv.h"
#include "PermissaoNaTela.h"
#include "Protegido.h"
#include "UnitEdicaoCadastro.h"
#include "UnitImportacao.h"
#include "uAux.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {
constexpr int LinhasNoResumo = 20;
// The progress bar's steps, whatever the file's size.
constexpr int PassosDoProgresso = 1000;
} // namespace

// Counts come first, then the warnings, then at most LinhasNoResumo refused lines: with 35
// refused, lines for the first 20 are listed and a last line says 15 more.
QString ResumoImportacao(const TResultadoImportacao& Resultado) {
    QStringList Linhas = {QStringLiteral("Importados: %1. Atualizados: %2. Rejeitados: %3.")
                              .arg(Resultado.Adicionados)
                              .arg(Resultado.Atualizados)
                              .arg(Resultado.Rejeitadas.size())};
    Linhas << Resultado.Avisos;
    for (const TLinhaRejeitada& Rejeitada : Resultado.Rejeitadas.mid(0, LinhasNoResumo))
        Linhas << QStringLiteral("Linha %1: %2").arg(Rejeitada.Linha).arg(Rejeitada.Motivo);
    if (Resultado.Rejeitadas.size() > LinhasNoResumo)
        Linhas << QStringLiteral("… e mais %1 linhas rejeitadas.")
                      .arg(Resultado.Rejeitadas.size() - LinhasNoResumo);
    return Linhas.join(QLatin1Char('\n'));
}

TFormCadastro::TFormCadastro(DbConnection& Conexao, TTipoCadastro Tipo, TPerfil Perfil, QWidget* Parent)
    : ModalForm(Parent), FLista(Conexao, Tipo), FOperacoes(Conexao, Tipo), FConexao(Conexao),
      FPerfil(Perfil) {
    const TCadastro& Cadastro = FLista.Definicao();
    setWindowTitle(Cadastro.NomeTitulo());
    EnterPressionaBotoes();
    auto* Layout = new QVBoxLayout(this);

    auto* Busca = new QHBoxLayout;
    EditBusca = new QLineEdit(this);
    EditBusca->setPlaceholderText(QStringLiteral("Pesquisar (Ctrl+F)"));
    EditBusca->setClearButtonEnabled(true);
    TextTotal = new QLabel(this);
    Busca->addWidget(EditBusca, 1);
    Busca->addWidget(TextTotal);
    Layout->addLayout(Busca);

    FModelo = new TCadastroListModel(FLista, this);
    Grade = new QTableView(this);
    Grade->setModel(FModelo);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setWordWrap(false);
    Grade->verticalHeader()->hide();
    // Fixed heights and widths: a hundred thousand rows are never measured.
    Grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One height for every row, the font's height plus 6 pixels, so no row has to be measured.
    Grade->verticalHeader()->setDefaultSectionSize(Grade->fontMetrics().height() + 6);
    Grade->horizontalHeader()->setStretchLastSection(true);
    for (int Coluna = 0; Coluna < FModelo->columnCount(); ++Coluna)
        Grade->setColumnWidth(Coluna, qBound(90, FLista.Colunas()[Coluna]->Tamanho * 5, 280));
    Grade->installEventFilter(this);
    Layout->addWidget(Grade, 1);

    auto* Botoes = new QHBoxLayout;
    auto Botao = [&](const QString& Texto, void (TFormCadastro::*Acao)()) {
        auto* Button = new QPushButton(Texto, this);
        Button->setAutoDefault(false); // Enter presses the focused button only
        connect(Button, &QPushButton::clicked, this, Protegido(this, Acao));
        Botoes->addWidget(Button);
        return Button;
    };
    BtnNovo = Botao(QStringLiteral("&Novo (Ins)"), &TFormCadastro::BtnNovoClick);
    BtnEditar = Botao(QStringLiteral("&Editar (Enter)"), &TFormCadastro::BtnEditarClick);
    BtnExcluir = Botao(QStringLiteral("E&xcluir (Del)"), &TFormCadastro::BtnExcluirClick);
    MostraPermissao(BtnExcluir, Perfil, TAcaoRestrita::ExclusaoCadastro);
    // Only a register whose definition has a Papel gets this button; otherwise BtnInativar stays
    // null.
    if (Cadastro.Papel)
        BtnInativar = Botao(QStringLiteral("In&ativar/reativar"), &TFormCadastro::BtnInativarClick);
    BtnImportar = Botao(QStringLiteral("&Importar CSV…"), &TFormCadastro::BtnImportarClick);
    Botoes->addStretch(1);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar (Esc)"), this);
    BtnFechar->setAutoDefault(false);
    connect(BtnFechar, &QPushButton::clicked, this, [this] { SetModalResult(mrClose); });
    Botoes->addWidget(BtnFechar);
    Layout->addLayout(Botoes);

    connect(EditBusca, &QLineEdit::textChanged, this, Protegido([this] {
                FModelo->Filtra(EditBusca->text());
                AtualizaTotal();
            }));
    // Each slice read updates the count and, once rows exist, gives the list a current row.
    connect(FModelo, &TCadastroListModel::Carregou, this, &TFormCadastro::AtualizaTotal);
    // Down from the search goes into the list.
    EditBusca->installEventFilter(this);
    // Reads the first slice before the window is shown; the rest arrive through the model's timer.
    FModelo->Recarrega();
    resize(900, 560);
}

void TFormCadastro::AtualizaTotal() {
    const int Total = FModelo->rowCount();
    QString Texto = Total == 1 ? QStringLiteral("1 registro") : QStringLiteral("%1 registros").arg(Total);
    if (FModelo->Carregando()) Texto += QStringLiteral(" (carregando…)");
    TextTotal->setText(Texto);
    // Row 0 is made current only when no row is current, so later slices do not move the
    // operator's choice.
    if (Total > 0 && !Grade->currentIndex().isValid()) Grade->setCurrentIndex(FModelo->index(0, 0));
}

qint64 TFormCadastro::ChaveAtual() {
    const QModelIndex Atual = Grade->currentIndex();
    if (!Atual.isValid()) {
        Mensagem(QStringLiteral("Selecione um registro na lista."));
        // 0 stands for no row, and each caller stops on it.
        return 0;
    }
    return FModelo->Chave(Atual.row());
}

void TFormCadastro::Mostra(qint64 Chave) {
    FModelo->Recarrega();
    // Key 0, when no row should be current (such as after deleting the only row), only refreshes
    // the count.
    if (!Chave) return AtualizaTotal();
    // Reads on at once, so a key beyond the first slice is found before the row is looked up.
    FModelo->CarregaAte(Chave);
    int Row = FModelo->RowDaChave(Chave);
    if (Row < 0 && !EditBusca->text().isEmpty()) {
        EditBusca->clear(); // the search hid the row just saved
        // Clearing the text emits textChanged, whose slot filters the model again, so this lookup
        // sees every row read so far.
        Row = FModelo->RowDaChave(Chave);
    }
    AtualizaTotal();
    // A key still not shown leaves the current row as AtualizaTotal set it.
    if (Row < 0) return;
    Grade->setCurrentIndex(FModelo->index(Row, 0));
    Grade->scrollTo(Grade->currentIndex());
    Grade->setFocus();
}

void TFormCadastro::LimpaBusca() {
    const QModelIndex Atual = Grade->currentIndex();
    // The key is taken before clearing, since clearing filters the model again and row numbers
    // change.
    const qint64 Chave = Atual.isValid() ? FModelo->Chave(Atual.row()) : 0;
    EditBusca->clear();
    // The row the operator was on stays current in the whole list.
    if (const int Row = Chave ? FModelo->RowDaChave(Chave) : -1; Row >= 0) {
        Grade->setCurrentIndex(FModelo->index(Row, 0));
        Grade->scrollTo(Grade->currentIndex());
    }
}

void TFormCadastro::Edita(qint64 Chave) {
    TFormEdicaoCadastro Janela(FOperacoes, Chave, this);
    // Only a save reloads the list; Janela.Chave() gives the saved row's key, a new row's
    // included.
    if (Janela.ShowModal() == mrOk) Mostra(Janela.Chave());
}

void TFormCadastro::BtnNovoClick() { Edita(0); }

void TFormCadastro::BtnEditarClick() {
    if (const qint64 Chave = ChaveAtual()) Edita(Chave);
}

void TFormCadastro::BtnExcluirClick() {
    // Del reaches here with the button disabled.
    ExigePermissao(FPerfil, TAcaoRestrita::ExclusaoCadastro);
    const qint64 Chave = ChaveAtual();
    if (!Chave) return;
    // A row weighings name is refused at once: asking first would only lead to the refusal.
    if (const QString Recusa = FOperacoes.RecusaExclusao(Chave); !Recusa.isEmpty()) return Mensagem(Recusa);
    // The confirmation names the row by its first column.
    const QString Nome = FModelo->index(Grade->currentIndex().row(), 0).data().toString();
    if (!Pergunta(QStringLiteral("Excluir \"%1\"?").arg(Nome))) return;
    // The row after it takes its place, or the one before at the end of the list.
    const int Row = Grade->currentIndex().row();
    // With rows 0 to 4, deleting row 2 moves to row 3 and deleting row 4 moves to row 3; deleting
    // the only row gives -1, so Seguinte is 0.
    const int Vizinha = Row + 1 < FModelo->rowCount() ? Row + 1 : Row - 1;
    // The neighbour's key is read before deleting, while view rows still match the list.
    const qint64 Seguinte = Vizinha >= 0 ? FModelo->Chave(Vizinha) : 0;
    FOperacoes.Exclui(Chave);
    Mostra(Seguinte);
}

void TFormCadastro::BtnInativarClick() {
    const qint64 Chave = ChaveAtual();
    if (!Chave) return;
    // Passes the opposite of the row's current inactive flag, so each press toggles it.
    FOperacoes.Inativa(Chave, !FLista.Inativo(FLista.LinhaDaChave(Chave)));
    Mostra(Chave);
}

void TFormCadastro::BtnImportarClick() {
    TFormImportacao Janela(FLista.Definicao().NomeTitulo(), this);
    if (Janela.ShowModal() == mrOk) ImportaArquivo(Janela.Caminho(), Janela.Decimal());
}

void TFormCadastro::ImportaArquivo(const QString& Caminho, TDecimalCsv Decimal) {
    TResultadoImportacao Resultado;
    try {
        QFile Arquivo(Caminho);
        AbreCsv(Arquivo);
        // Built on the first progress report only, inside the try, so it is destroyed before the
        // error is raised again.
        std::unique_ptr<QProgressDialog> Progresso;
        const auto Avanca = [&](qint64 Feitos, qint64 Total) {
            if (!Progresso) {
                Progresso = std::make_unique<QProgressDialog>(QStringLiteral("Importando %1…").arg(Caminho),
                                                              QString(), 0, PassosDoProgresso, this);
                Progresso->setWindowTitle(QStringLiteral("Importação"));
                Progresso->setWindowModality(Qt::WindowModal);
                Progresso->setCancelButton(nullptr); // one transaction: it ends whole or not at all
                // The dialog appears only if the import is expected to last longer than half a
                // second.
                Progresso->setMinimumDuration(500);
            }
            // Progress is scaled to PassosDoProgresso in 64-bit arithmetic: 2500 of 10000 gives
            // 250; qMax keeps a zero total from dividing by zero.
            Progresso->setValue(int(Feitos * PassosDoProgresso / qMax(Total, qint64(1))));
            // Lets the dialog repaint while user input stays queued, so the window cannot be used
            // during the import.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        Resultado = ImportaCadastro(FConexao, FLista.Definicao().Tipo, Arquivo, Decimal, Avanca);
    } catch (const EVtmError& E) {
        // Raising again skips the reload and the summary below.
        throw EVtmError(QStringLiteral("Nada foi importado: %1").arg(E.Message()));
    }
    FModelo->Recarrega();
    AtualizaTotal();
    Mensagem(ResumoImportacao(Resultado));
}

void TFormCadastro::FormKeyDown(QKeyEvent* Event) {
    switch (Event->key()) {
    case Qt::Key_Escape:
        // Esc first clears a search; with the search already empty it closes the window.
        if (EditBusca->text().isEmpty())
            SetModalResult(mrClose);
        else
            LimpaBusca();
        break;
    case Qt::Key_Insert:
        ExecutaProtegido([this] { BtnNovoClick(); });
        break;
    case Qt::Key_F:
        if (Event->modifiers() & Qt::ControlModifier) {
            EditBusca->setFocus(Qt::ShortcutFocusReason);
            EditBusca->selectAll();
            break;
        }
        // F without Ctrl falls through to be ignored like any other key.
        [[fallthrough]];
    default:
        Event->ignore();
    }
}

bool TFormCadastro::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::KeyPress) return ModalForm::eventFilter(Watched, Event);
    const int Tecla = static_cast<QKeyEvent*>(Event)->key();
    // Returning true keeps the grid from handling Enter itself, which would only move the current
    // cell.
    if (Watched == Grade && (Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter)) {
        ExecutaProtegido([this] { BtnEditarClick(); });
        return true;
    }
    if (Watched == Grade && Tecla == Qt::Key_Delete) {
        ExecutaProtegido([this] { BtnExcluirClick(); });
        return true;
    }
    // Down in the search box moves focus to the grid instead of being swallowed by the line edit.
    if (Watched == EditBusca && Tecla == Qt::Key_Down) {
        Grade->setFocus();
        return true;
    }
    return ModalForm::eventFilter(Watched, Event);
}
