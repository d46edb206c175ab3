/*
 * Lists the copies in the backup folder, checks each one on a worker thread and lets the operator
 * pick a readable copy to restore. The constructor fills one row per copy and starts the thread.
 * The thread checks the copies in list order and posts each result back to the window's thread
 * through Lida. Lida stores the result, and CopiaAtualMudou then sets the button and status for
 * the current row. BtnRestaurarClick asks for confirmation and records FPedido. The destructor
 * stops the thread and waits for it before the list it reports into is destroyed.
 */
#include "UnitRestauraCopia.h"

#include "EnterPressionaBotao.h"
#include "Estilo.h"
#include "Protegido.h"
#include "uAux.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column indices, in the same order as the header labels set in the constructor.
enum TColuna { ColFeita, ColTamanho, ColPesagens, ColUltima };

QString DataHora(const QDateTime& Quando) { return Quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }
} // namespace

// FVerificacoes is sized from FCopias in the initializer list, so FCopias must stay declared
// before it in the class.
TFormRestauraCopia::TFormRestauraCopia(const QString& Pasta, const QString& ArquivoBase, QWidget* Parent)
    : ModalForm(Parent), FArquivoBase(ArquivoBase), FCopias(CopiasNaPasta(Pasta)),
      FVerificacoes(FCopias.size()) {
    setWindowTitle(QStringLiteral("Restaurar cópia de segurança"));
    EnterPressionaBotoes();
    resize(640, 400);
    auto* Layout = new QVBoxLayout(this);
    auto* Titulo = new QLabel(
        QStringLiteral("Cópias em %1:").arg(QDir::toNativeSeparators(QFileInfo(Pasta).absoluteFilePath())),
        this);
    Titulo->setWordWrap(true);
    Layout->addWidget(Titulo);
    ListaCopias = new QTreeWidget(this);
    ListaCopias->setObjectName(QStringLiteral("ListaCopias"));
    ListaCopias->setRootIsDecorated(false);
    ListaCopias->setUniformRowHeights(true);
    ListaCopias->setHeaderLabels({QStringLiteral("Cópia de"), QStringLiteral("Tamanho"),
                                  QStringLiteral("Pesagens"), QStringLiteral("Última pesagem")});
    ListaCopias->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ListaCopias->header()->setStretchLastSection(true);
    Titulo->setBuddy(ListaCopias);
    const QLocale Local;
    for (const TCopiaNaPasta& Copia : FCopias) {
        auto* Item = new QTreeWidgetItem(ListaCopias);
        Item->setText(ColFeita, DataHora(Copia.Feita));
        // Shows the size with one decimal, using the traditional 1024-based units. For example,
        // 1536 bytes shows as 1.5 KB, with the locale's decimal sign.
        Item->setText(ColTamanho, Local.formattedDataSize(QFileInfo(Copia.Arquivo).size(), 1,
                                                          QLocale::DataSizeTraditionalFormat));
        // This text stays until Lida replaces it, and the last column stays empty until then.
        Item->setText(ColPesagens, QStringLiteral("lendo…"));
        for (int Coluna : {ColTamanho, ColPesagens})
            Item->setTextAlignment(Coluna, Qt::AlignRight | Qt::AlignVCenter);
        Item->setToolTip(ColFeita, QDir::toNativeSeparators(Copia.Arquivo));
    }
    Layout->addWidget(ListaCopias, 1);
    auto* Rodape = new QHBoxLayout;
    TextSituacao = new QLabel(this);
    TextSituacao->setObjectName(QStringLiteral("TextSituacaoRestauracao"));
    TextSituacao->setWordWrap(true);
    BarraLeitura = new QProgressBar(this);
    BarraLeitura->setRange(0, int(FCopias.size()));
    BarraLeitura->setTextVisible(false);
    BarraLeitura->setMaximumWidth(160);
    Rodape->addWidget(TextSituacao, 1);
    Rodape->addWidget(BarraLeitura);
    Layout->addLayout(Rodape);
    BtnRestaurar = new QPushButton(QStringLiteral("&Restaurar"), this);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    Layout->addLayout(BotoesADireita({BtnRestaurar, BtnFechar}));
    connect(BtnRestaurar, &QPushButton::clicked, this,
            Protegido(this, &TFormRestauraCopia::BtnRestaurarClick));
    connect(BtnFechar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(ListaCopias, &QTreeWidget::currentItemChanged, this, &TFormRestauraCopia::CopiaAtualMudou);

    // With no copies, no thread is started and FLeitura stays null, which the destructor checks
    // for.
    if (FCopias.empty()) {
        TextSituacao->setText(QStringLiteral("Nenhuma cópia nesta pasta. Escolha a pasta das cópias na "
                                             "configuração do backup."));
        BarraLeitura->hide();
        BtnRestaurar->setEnabled(false);
        return;
    }
    ListaCopias->setCurrentItem(ListaCopias->topLevelItem(0));
    ListaCopias->setFocus();
    // The thread works on its own copy of the list. VerificaCopia gets a callback that reads
    // FParar, so a long check can stop partway through. Results are queued to the window's thread
    // in index order, so the copies already read are always the first FLidas.
    FLeitura.reset(QThread::create([this, Copias = FCopias] {
        for (int Indice = 0; Indice < int(Copias.size()) && !FParar; ++Indice) {
            TCopiaVerificada Verificacao =
                VerificaCopia(Copias[Indice].Arquivo, [this] { return FParar.load(); });
            QMetaObject::invokeMethod(
                this, [this, Indice, Verificacao] { Lida(Indice, Verificacao); }, Qt::QueuedConnection);
        }
    }));
    FLeitura->start();
    CopiaAtualMudou();
}

TFormRestauraCopia::~TFormRestauraCopia() {
    // Nothing to stop when the list was empty.
    if (!FLeitura) return;
    // The check stops within moments once asked to.
    FParar = true;
    FLeitura->wait();
}

void TFormRestauraCopia::Lida(int Indice, const TCopiaVerificada& Verificacao) {
    // Results arrive in index order, so after this the entries 0 to FLidas-1 are filled.
    FVerificacoes[std::size_t(Indice)] = Verificacao;
    ++FLidas;
    QTreeWidgetItem* Item = ListaCopias->topLevelItem(Indice);
    if (Verificacao.Ok) {
        Item->setText(ColPesagens, QLocale().toString(Verificacao.Pesagens));
        Item->setText(ColUltima,
                      Verificacao.Ultima.isValid() ? DataHora(Verificacao.Ultima) : QStringLiteral("—"));
    } else {
        Item->setText(ColPesagens, QStringLiteral("ilegível"));
        Item->setText(ColUltima, QStringLiteral("não pode ser restaurada"));
        // Greys every column with the palette's disabled text colour and shows the error as a
        // tooltip on each of them.
        for (int Coluna = ColFeita; Coluna <= ColUltima; ++Coluna) {
            Item->setForeground(Coluna, ListaCopias->palette().brush(QPalette::Disabled, QPalette::Text));
            Item->setToolTip(Coluna, Verificacao.Erro);
        }
    }
    BarraLeitura->setValue(FLidas);
    // The bar is hidden once the last copy is in.
    BarraLeitura->setVisible(!Lidas());
    CopiaAtualMudou();
}

void TFormRestauraCopia::CopiaAtualMudou() {
    const int Indice = ListaCopias->indexOfTopLevelItem(ListaCopias->currentItem());
    // Because results arrive in order, a row is read exactly when its index is below FLidas. A
    // current index of -1 (no row) counts as unread.
    const bool Lida = Indice >= 0 && Indice < FLidas;
    const TCopiaVerificada* Verificacao = Lida ? &FVerificacoes[std::size_t(Indice)] : nullptr;
    BtnRestaurar->setEnabled(Verificacao && Verificacao->Ok);
    QString Texto;
    if (Verificacao && !Verificacao->Ok)
        Texto = QStringLiteral("Esta cópia não pode ser restaurada: %1").arg(Verificacao->Erro);
    else if (!Lidas())
        Texto = QStringLiteral("Lendo as cópias… %1 de %2").arg(FLidas + 1).arg(FCopias.size());
    TextSituacao->setText(Texto);
    // The alert style applies only while the current row is an unreadable copy; reading progress
    // is shown without it.
    MarcaEstilo(TextSituacao, "alerta", Verificacao && !Verificacao->Ok);
}

void TFormRestauraCopia::BtnRestaurarClick() {
    const int Indice = ListaCopias->indexOfTopLevelItem(ListaCopias->currentItem());
    // The same checks as the button's enabled state are repeated here, because Enter reaches this
    // method through FormKeyDown even when the button is disabled.
    if (Indice < 0 || Indice >= FLidas || !FVerificacoes[std::size_t(Indice)].Ok) return;
    const TCopiaNaPasta& Copia = FCopias[std::size_t(Indice)];
    const TCopiaVerificada& Verificacao = FVerificacoes[std::size_t(Indice)];
    // One moment is used both for the name shown in the question and for the request, so the
    // restore can keep the file under the name the operator was shown.
    const QDateTime Agora = QDateTime::currentDateTime();
    const QString Pesagens = Verificacao.Ultima.isValid() ? QStringLiteral("%1 pesagens, a última em %2")
                                                                .arg(QLocale().toString(Verificacao.Pesagens),
                                                                     DataHora(Verificacao.Ultima))
                                                          : QStringLiteral("nenhuma pesagem");
    // The question defaults to No, so a stray Enter does not confirm.
    if (!Pergunta(
            QStringLiteral("Restaurar a cópia de %1 (%2)?\n\nAntes, o arquivo atual é guardado na mesma "
                           "pasta, sem ser apagado, como\n\n%3\n\nEm seguida o programa é reiniciado "
                           "com a cópia.")
                .arg(DataHora(Copia.Feita), Pesagens,
                     QDir::toNativeSeparators(NomeDoSubstituido(FArquivoBase, Agora))),
            TPadraoPergunta::Nao))
        return;
    // The request is stored before the window closes; the caller reads it through Pedido after
    // mrOk.
    FPedido = {Copia.Arquivo, Agora};
    SetModalResult(mrOk);
}

void TFormRestauraCopia::FormKeyDown(QKeyEvent* Event) {
    switch (Event->key()) {
    case Qt::Key_Escape:
        SetModalResult(mrCancel);
        break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        ExecutaProtegido([this] { BtnRestaurarClick(); });
        break;
    default:
        // Other keys are passed on, so the parent still gets them.
        Event->ignore();
    }
}
