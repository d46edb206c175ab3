/*
 * Lists the audit trail's rows for a filter a page at a time. Filtra empties the list, bumps
 * FPedido and asks for the first page; fetchMore asks for the next one only while no page is
 * pending (FLendo) and the end is not reached (FFim). Le runs the page's read, in place or off the
 * window's thread through FLeitura. What the read returns then calls Recebe on the window's
 * thread, which drops a page from an older listing, appends the rows and signals Lida. data shows
 * each cell's text cut to TextoNaCelula, with the whole text in the tooltip.
 */
#include "AuditoriaListModel.h"

#include "DbConnection.h"
#include "uAux.h"

#include <QLocale>

namespace {
// Keeps Maximo - 1 characters and adds an ellipsis, so a cut text is exactly Maximo long: 75
// characters with Maximo 60 give 59 plus "…".
QString Curto(const QString& Texto, int Maximo) {
    return Texto.size() <= Maximo ? Texto : Texto.left(Maximo - 1) + QChar(0x2026);
}
} // namespace

TAuditoriaListModel::TAuditoriaListModel(DbConnection& Conexao, QObject* Parent)
    : QAbstractTableModel(Parent), FConexao(Conexao), FLeitura(Conexao) {}

void TAuditoriaListModel::Le(TConexaoEmSegundoPlano::TLeitura Leitura,
                             const TConexaoEmSegundoPlano::TFalha& Falha) {
    // A connection that reads off the window's thread gets the work from FLeitura; otherwise it
    // runs here and now.
    if (FConexao.ReadsOffWindowThread()) {
        FLeitura.Pede(std::move(Leitura), Falha);
        return;
    }
    std::function<void()> Entrega;
    try {
        // Only the read is guarded: an error in it goes to Falha and nothing is delivered, while
        // Entrega runs outside the try.
        Entrega = Leitura(FConexao);
    } catch (const std::exception& E) {
        Falha(ExceptionText(E));
        return;
    }
    Entrega();
}

void TAuditoriaListModel::Filtra(const TFiltroAuditoria& Filtro) {
    // A page of the filter before may still come: it is dropped then (FPedido). Other reads, such as
    // the users' names, go on.
    beginResetModel();
    FFiltro = Filtro;
    FLinhas.clear();
    FFim = false;
    FLendo = false;
    // FLendo was cleared above, so the first page of the new filter is asked for at once even
    // while an old read runs; its answer carries the old Pedido and is dropped.
    ++FPedido;
    endResetModel();
    emit Lida();
    fetchMore();
}

bool TAuditoriaListModel::canFetchMore(const QModelIndex& Parent) const {
    return !Parent.isValid() && !FFim && !FLendo;
}

void TAuditoriaListModel::fetchMore(const QModelIndex& Parent) {
    if (!canFetchMore(Parent)) return;
    FLendo = true;
    const quint64 Pedido = FPedido;
    // The Idc of the last row shown, or 0 before any, tells PaginaAuditoria where the next page
    // starts.
    const qint64 Apos = FLinhas.empty() ? 0 : FLinhas.back().Idc;
    Le(
        [this, Pedido, Apos, Filtro = FFiltro](DbConnection& Conexao) -> std::function<void()> {
            return [this, Pedido, Linhas = PaginaAuditoria(Conexao, Filtro, Apos, TamanhoPagina)]() mutable {
                Recebe(Pedido, std::move(Linhas));
            };
        },
        [this, Pedido](const QString& Erro) {
            // The failure of a listing that has been replaced is ignored and leaves its state
            // alone.
            if (Pedido != FPedido) return;
            FLendo = false;
            FFim = true; // scrolling does not ask again; "Filtrar" does
            AdicionaLog(Erro);
            emit Falhou(Erro);
        });
}

void TAuditoriaListModel::Recebe(quint64 Pedido, std::vector<TLinhaAuditoria> Linhas) {
    // A page from an older listing is dropped whole, so FLendo and FFim stay as the newer listing
    // set them.
    if (Pedido != FPedido) return;
    FLendo = false;
    // A short page ends the listing: 137 rows below 200 set FFim. A full page of 200 lets one more
    // page be asked for, which may come back empty.
    FFim = int(Linhas.size()) < TamanhoPagina;
    if (!Linhas.empty()) {
        const int Primeira = int(FLinhas.size());
        // The last index is inclusive: 200 rows appended after 400 are rows 400 to 599.
        beginInsertRows({}, Primeira, Primeira + int(Linhas.size()) - 1);
        for (TLinhaAuditoria& L : Linhas)
            FLinhas.push_back(std::move(L));
        endInsertRows();
    }
    emit Lida();
}

int TAuditoriaListModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : int(FLinhas.size());
}

int TAuditoriaListModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : TotalColunas;
}

QVariant TAuditoriaListModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Index.row() >= rowCount()) return {};
    const TLinhaAuditoria& L = Linha(Index.row());
    QString Texto;
    switch (TColuna(Index.column())) {
    case ColDataHora:
        // The date uses the locale's short format, but the time is always 24-hour with seconds.
        Texto = QLocale().toString(L.DataHora.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                L.DataHora.time().toString(QStringLiteral("HH:mm:ss"));
        break;
    case ColEstacao:
        Texto = L.Estacao;
        break;
    case ColUsuario:
        Texto = L.Usuario;
        break;
    case ColAcao:
        Texto = NomeAcaoGravada(L.Acao);
        break;
    case ColTabela:
        Texto = L.Tabela;
        break;
    case ColChave:
        Texto = L.Chave;
        break;
    case ColPesagem:
        if (L.NumeroPesagem) Texto = QString::number(*L.NumeroPesagem);
        // Only the weighing number is right-aligned, and it stays empty when the row has none.
        if (Role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case ColAntes:
        Texto = L.Antes;
        break;
    case ColDepois:
        Texto = L.Depois;
        break;
    case ColMotivo:
        Texto = L.Motivo;
        break;
    case TotalColunas:
        break;
    }
    // The tooltip appears only when the cell shows a cut text.
    if (Role == Qt::DisplayRole) return Curto(Texto, TextoNaCelula);
    if (Role == Qt::ToolTipRole && Texto.size() > TextoNaCelula) return Texto;
    return {};
}

QVariant TAuditoriaListModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole) return {};
    // The titles are built once, on the first call, and kept for the program's life; a section
    // outside them gives an empty title.
    static const QStringList Titulos = TitulosAuditoria();
    return Titulos.value(Section);
}
