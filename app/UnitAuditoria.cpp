/*
 * The audit trail window: filter fields for a date range, user, action and weighing number feed a
 * list model, which reports when its rows are read or when the read failed. A pane shows the
 * current row's texts in full, and an export writes every row of the model's filter to a CSV file
 * on a thread and a connection of its own. FormShow starts reading the users for the user box and
 * then runs the first filter. The export thread reports its progress and its end to the window by
 * queued calls, and Exportada joins it. The destructor and closing both set the flag the export
 * checks, so it stops early.
 */
#include "UnitAuditoria.h"

#include "AuditoriaListModel.h"
#include "CampoData.h"
#include "DbConnection.h"
#include "EnterPressionaBotao.h"
#include "ExportacaoAuditoria.h"
#include "Permissoes.h"
#include "Protegido.h"
#include "uAux.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The label is the field's buddy, so its & shortcut moves focus to the field.
QLabel* Rotulo(const QString& Texto, QWidget* Campo, QWidget* Pai) {
    auto* R = new QLabel(Texto, Pai);
    R->setBuddy(Campo);
    return R;
}

// A JSON text laid out one value a line; another text as it is.
QString Legivel(const QString& Texto) {
    // Only a JSON object is laid out. An array, a plain value or a text that is not JSON comes
    // back as given, and trimmed drops the newline that toJson leaves at the end.
    const QJsonDocument Json = QJsonDocument::fromJson(Texto.toUtf8());
    return Json.isObject() ? QString::fromUtf8(Json.toJson(QJsonDocument::Indented)).trimmed() : Texto;
}
} // namespace

// The default chooser starts at auditoria.csv in the home folder and gives an empty name when it
// is cancelled.
QString TFormAuditoria::EscolheArquivoCsv(QWidget* Pai) {
    return QFileDialog::getSaveFileName(Pai, QStringLiteral("Exportar auditoria"),
                                        QDir::home().filePath(QStringLiteral("auditoria.csv")),
                                        QStringLiteral("Arquivos CSV (*.csv)"));
}

TFormAuditoria::TFormAuditoria(DbConnection& Conexao, const TUsuarioConectado& Usuario,
                               TEscolheArquivo EscolheArquivo, QWidget* Parent)
    : ModalForm(Parent), FConexao(Conexao), FEscolheArquivo(std::move(EscolheArquivo)) {
    ExigePermissao(Usuario.Perfil, TAcaoRestrita::Auditoria);
    setWindowTitle(QStringLiteral("Auditoria"));
    EnterPressionaBotoes();
    auto* Layout = new QVBoxLayout(this);

    auto* Filtros = new QHBoxLayout;
    EditDe = new TCampoData(QStringLiteral("dd/mm/aaaa"), this);
    EditAte = new TCampoData(QStringLiteral("dd/mm/aaaa"), this);
    CboxUsuario = new QComboBox(this);
    CboxUsuario->addItem(QStringLiteral("Todos"), 0);
    CboxUsuario->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CboxUsuario->setMinimumContentsLength(10);
    CboxAcao = new QComboBox(this);
    CboxAcao->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CboxAcao->setMinimumContentsLength(18);
    // -1 stands for any action: FiltroNaTela then leaves Filtro.Acao unset.
    CboxAcao->addItem(QStringLiteral("Todas"), -1);
    for (const TAcaoAuditoria Acao : AcoesAuditoria())
        CboxAcao->addItem(NomeAcao(Acao), int(Acao));
    EditPesagem = new QLineEdit(this);
    // Up to nine digits, or empty. An empty field leaves the weighing number unset, and nine
    // digits always fit the qint64 toLongLong returns.
    EditPesagem->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    EditPesagem->setMaximumWidth(90);
    // The casts give the initializer list a single element type.
    for (QLineEdit* Data : {static_cast<QLineEdit*>(EditDe), static_cast<QLineEdit*>(EditAte)})
        Data->setMaximumWidth(110);
    BtnFiltrar = new QPushButton(QStringLiteral("&Filtrar"), this);
    Filtros->addWidget(Rotulo(QStringLiteral("&De:"), EditDe, this));
    Filtros->addWidget(EditDe);
    Filtros->addWidget(Rotulo(QStringLiteral("A&té:"), EditAte, this));
    Filtros->addWidget(EditAte);
    Filtros->addWidget(Rotulo(QStringLiteral("&Usuário:"), CboxUsuario, this));
    Filtros->addWidget(CboxUsuario);
    Filtros->addWidget(Rotulo(QStringLiteral("A&ção:"), CboxAcao, this));
    Filtros->addWidget(CboxAcao, 1);
    Filtros->addWidget(Rotulo(QStringLiteral("&Pesagem nº:"), EditPesagem, this));
    Filtros->addWidget(EditPesagem);
    Filtros->addWidget(BtnFiltrar);
    Layout->addLayout(Filtros);

    FModelo = new TAuditoriaListModel(Conexao, this);
    GridAuditoria = new QTableView(this);
    GridAuditoria->setModel(FModelo);
    GridAuditoria->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridAuditoria->setSelectionMode(QAbstractItemView::SingleSelection);
    GridAuditoria->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAuditoria->setTabKeyNavigation(false);
    GridAuditoria->setWordWrap(false);
    GridAuditoria->verticalHeader()->hide();
    // Rows are as tall as the font plus 8 pixels; the widths below are for the first nine columns,
    // and the last one stretches.
    GridAuditoria->verticalHeader()->setDefaultSectionSize(GridAuditoria->fontMetrics().height() + 8);
    GridAuditoria->horizontalHeader()->setStretchLastSection(true);
    const int Larguras[] = {125, 75, 65, 140, 105, 75, 75, 150, 150};
    for (int Coluna = 0; Coluna < int(std::size(Larguras)); ++Coluna)
        GridAuditoria->setColumnWidth(Coluna, Larguras[Coluna]);
    Layout->addWidget(GridAuditoria, 1);

    MemoDetalhe = new QPlainTextEdit(this);
    MemoDetalhe->setReadOnly(true);
    MemoDetalhe->setTabChangesFocus(true);
    MemoDetalhe->setMaximumHeight(130);
    MemoDetalhe->setPlaceholderText(QStringLiteral("Escolha uma linha para ver o que mudou, por inteiro."));
    Layout->addWidget(Rotulo(QStringLiteral("Deta&lhe da linha:"), MemoDetalhe, this));
    Layout->addWidget(MemoDetalhe);

    auto* Rodape = new QHBoxLayout;
    TextSituacao = new QLabel(this);
    TextSituacao->setObjectName(QStringLiteral("TextSituacaoAuditoria"));
    Rodape->addWidget(TextSituacao, 1);
    BtnExportar = new QPushButton(QStringLiteral("&Exportar CSV…"), this);
    BtnFechar = new QPushButton(QStringLiteral("Fec&har"), this);
    for (QPushButton* Botao : {BtnExportar, BtnFechar})
        Rodape->addWidget(Botao);
    for (QPushButton* Botao : {BtnFiltrar, BtnExportar, BtnFechar})
        Botao->setAutoDefault(false); // Enter presses the focused button only
    Layout->addLayout(Rodape);

    connect(BtnFiltrar, &QPushButton::clicked, this, Protegido(this, &TFormAuditoria::BtnFiltrarClick));
    connect(BtnExportar, &QPushButton::clicked, this, Protegido(this, &TFormAuditoria::BtnExportarClick));
    connect(BtnFechar, &QPushButton::clicked, this, [this] { SetModalResult(mrClose); });
    // Enter in a filter's field filters.
    for (QLineEdit* Campo : {static_cast<QLineEdit*>(EditDe), static_cast<QLineEdit*>(EditAte), EditPesagem})
        connect(Campo, &QLineEdit::returnPressed, this, Protegido(this, &TFormAuditoria::BtnFiltrarClick));
    // The status line is worked out again each time the model reports a read, so it follows rows
    // that arrive after Filtra returns.
    connect(FModelo, &TAuditoriaListModel::Lida, this, &TFormAuditoria::MostraSituacao);
    connect(FModelo, &TAuditoriaListModel::Falhou, this, [this](const QString& Erro) {
        TextSituacao->setText(
            QStringLiteral("A auditoria não pôde ser lida: %1 Tecle Filtrar para tentar de novo.").arg(Erro));
    });
    connect(GridAuditoria->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFormAuditoria::MostraDetalhe);
    resize(1000, 640);
}

// The export thread's function uses this, so the window waits for it to end before it goes.
TFormAuditoria::~TFormAuditoria() {
    if (FExportacao) {
        FPararExportacao = true;
        FExportacao->wait();
    }
}

void TFormAuditoria::FormShow() {
    // The list and the users' names come in as they are read; the window is usable meanwhile.
    FModelo->Le(
        [this](DbConnection& Conexao) -> std::function<void()> {
            // The users are read on the connection handed in, and the function returned carries
            // them to UsuariosLidos.
            return [this, Usuarios = UsuariosAuditoria(Conexao)] { UsuariosLidos(Usuarios); };
        },
        [](const QString& Erro) { AdicionaLog(Erro); });
    // The first read uses the filter fields as they start out.
    BtnFiltrarClick();
    GridAuditoria->setFocus();
}

void TFormAuditoria::UsuariosLidos(const std::vector<TUsuarioAuditoria>& Usuarios) {
    for (const TUsuarioAuditoria& U : Usuarios)
        CboxUsuario->addItem(U.Login, U.IdcPessoa);
}

TFiltroAuditoria TFormAuditoria::FiltroNaTela() const {
    TFiltroAuditoria Filtro;
    Filtro.De = EditDe->Data();
    Filtro.Ate = EditAte->Data();
    Filtro.Usuario = CboxUsuario->currentData().toLongLong();
    // An action is set only for entries of 0 or more, which leaves "Todas" as no action.
    if (const int Acao = CboxAcao->currentData().toInt(); Acao >= 0) Filtro.Acao = TAcaoAuditoria(Acao);
    if (!EditPesagem->text().isEmpty()) Filtro.NumeroPesagem = EditPesagem->text().toLongLong();
    return Filtro;
}

void TFormAuditoria::BtnFiltrarClick() {
    MemoDetalhe->clear();
    FModelo->Filtra(FiltroNaTela());
    // Only rows already present are selected here; rows that come later get selected by
    // MostraSituacao.
    if (FModelo->rowCount() > 0) GridAuditoria->setCurrentIndex(FModelo->index(0, 0));
}

void TFormAuditoria::MostraSituacao() {
    const int Linhas = FModelo->rowCount();
    // The cases are checked in order: still reading with nothing yet, then nothing at all, then
    // the full list, else only the newest rows so far.
    if (FModelo->Lendo() && Linhas == 0)
        TextSituacao->setText(QStringLiteral("Lendo a auditoria…"));
    else if (Linhas == 0)
        TextSituacao->setText(QStringLiteral("Nenhuma ação registrada com estes filtros."));
    else if (FModelo->Completa())
        TextSituacao->setText(Linhas == 1 ? QStringLiteral("1 ação.")
                                          : QStringLiteral("%1 ações.").arg(Linhas));
    else
        TextSituacao->setText(
            QStringLiteral("%1 ações mais recentes; role a lista para ver as anteriores.").arg(Linhas));
    // When rows come in after filtering and no row is current, the first one becomes current,
    // which also fills the detail pane.
    if (Linhas > 0 && !GridAuditoria->currentIndex().isValid())
        GridAuditoria->setCurrentIndex(FModelo->index(0, 0));
}

void TFormAuditoria::MostraDetalhe() {
    const QModelIndex Atual = GridAuditoria->currentIndex();
    if (!Atual.isValid()) {
        MemoDetalhe->clear();
        return;
    }
    const TLinhaAuditoria& L = FModelo->Linha(Atual.row());
    QStringList Partes;
    // trimmed drops the trailing space left when the key is empty.
    Partes << QStringLiteral("%1 — %2 %3").arg(NomeAcaoGravada(L.Acao), L.Tabela, L.Chave).trimmed();
    if (!L.Antes.isEmpty()) Partes << QStringLiteral("Antes:\n") + Legivel(L.Antes);
    if (!L.Depois.isEmpty()) Partes << QStringLiteral("Depois:\n") + Legivel(L.Depois);
    if (!L.Motivo.isEmpty()) Partes << QStringLiteral("Motivo: ") + L.Motivo;
    MemoDetalhe->setPlainText(Partes.join(QLatin1Char('\n')));
}

void TFormAuditoria::BtnExportarClick() {
    // Only one export runs at a time; the button is also disabled until Exportada.
    if (FExportacao) return;
    const QString Arquivo = FEscolheArquivo(this);
    if (Arquivo.isEmpty()) return;
    FPararExportacao = false;
    // The range runs from 0 to 1000, so each step is a tenth of a percent. The dialog appears only
    // when the export takes over 500 ms, and it stays up until Exportada deletes it.
    FProgresso = new QProgressDialog(
        QStringLiteral("Exportando a auditoria para %1…").arg(QDir::toNativeSeparators(Arquivo)),
        QStringLiteral("&Cancelar"), 0, 1000, this);
    FProgresso->setWindowTitle(QStringLiteral("Exportar auditoria"));
    FProgresso->setWindowModality(Qt::WindowModal);
    FProgresso->setMinimumDuration(500);
    FProgresso->setAutoClose(false);
    FProgresso->setAutoReset(false);
    connect(FProgresso, &QProgressDialog::canceled, this, [this] { FPararExportacao = true; });
    BtnExportar->setEnabled(false);
    TextSituacao->setText(QStringLiteral("Exportando…"));
    // Every matching row is read and written on a thread and a connection of its own: a long trail
    // takes its time without holding the window.
    FExportacao.reset(QThread::create([this, Alvo = FConexao.Target(), Filtro = FModelo->Filtro(), Arquivo] {
        qint64 Linhas = 0;
        QString Erro;
        try {
            DbConnection Conexao;
            Conexao.SetTarget(Alvo);
            Conexao.Open();
            // QSaveFile writes to a temporary file and replaces the target only on commit, so a
            // cancelled or failed export leaves no new file.
            QSaveFile Destino(Arquivo);
            if (!Destino.open(QIODevice::WriteOnly))
                throw EVtmError(QStringLiteral("O arquivo %1 não pôde ser criado (%2): escolha outra pasta.")
                                    .arg(QDir::toNativeSeparators(Arquivo), Destino.errorString()));
            // This callback runs on the export thread. It sends progress to the window by a queued
            // call and returns false to stop once cancelled.
            Linhas = ExportaAuditoriaCsv(Conexao, Filtro, Destino, [this](qint64 Feitas, qint64 Total) {
                QMetaObject::invokeMethod(
                    this,
                    [this, Feitas, Total] {
                        // FProgresso may already be gone when the call arrives, and a Total of at
                        // least 1 avoids a division by zero. For example, Feitas 250 of Total 1000
                        // gives 250, a quarter of the bar.
                        if (FProgresso) FProgresso->setValue(int(Feitas * 1000 / qMax<qint64>(Total, 1)));
                    },
                    Qt::QueuedConnection);
                return !FPararExportacao.load();
            });
            // A cancelled export skips the commit, so the save file is thrown away.
            if (FPararExportacao)
                Erro = QStringLiteral("Exportação cancelada: nenhum arquivo foi gravado.");
            else if (!Destino.commit())
                throw EVtmError(
                    QStringLiteral("O arquivo %1 não pôde ser gravado (%2): verifique o espaço no disco.")
                        .arg(QDir::toNativeSeparators(Arquivo), Destino.errorString()));
        } catch (const std::exception& E) {
            // Every failure, whether opening, reading, writing or committing, ends up as the text
            // shown to the operator.
            Erro = ExceptionText(E);
        }
        // The end is always reported, with an empty Erro on success, and it is the thread's last
        // step.
        QMetaObject::invokeMethod(
            this, [this, Linhas, Arquivo, Erro] { Exportada(Linhas, Arquivo, Erro); }, Qt::QueuedConnection);
    }));
    FExportacao->start();
}

void TFormAuditoria::Exportada(qint64 Linhas, const QString& Arquivo, const QString& Erro) {
    // This call is the thread's last act, so wait returns soon and the thread object can be freed.
    FExportacao->wait();
    FExportacao.reset();
    delete FProgresso;
    FProgresso = nullptr;
    BtnExportar->setEnabled(true);
    // On success the count and the path are shown; otherwise the error or the cancel message is
    // shown as it stands.
    const QString Texto = !Erro.isEmpty() ? Erro
                                          : QStringLiteral("%1 exportadas para %2.")
                                                .arg(Linhas == 1 ? QStringLiteral("1 ação")
                                                                 : QStringLiteral("%1 ações").arg(Linhas),
                                                     QDir::toNativeSeparators(Arquivo));
    TextSituacao->setText(Texto);
    if (!Erro.isEmpty()) AdicionaLog(Erro);
    emit ExportacaoTerminou(Texto);
}

void TFormAuditoria::FormKeyDown(QKeyEvent* Event) {
    // Escape closes the window; other keys are ignored, so they go on to the parent.
    if (Event->key() == Qt::Key_Escape)
        SetModalResult(mrClose);
    else
        Event->ignore();
}

void TFormAuditoria::FormCloseQuery(bool& CanClose) {
    // An export running stops and leaves no file behind.
    if (FExportacao) FPararExportacao = true;
    CanClose = true;
}
