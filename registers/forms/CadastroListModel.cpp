/*
 * Feeds a table view from a register list that is read in slices. Recarrega resets the model and
 * reads a first slice, then a zero-interval timer reads one more slice per turn of the event loop
 * until the list is complete. FLinhas holds the list lines the current search lets through, and
 * each view row maps through it to a list line for its text, colour and key. Filtra rebuilds
 * FLinhas over everything read so far, while each slice filters only the lines it added, and both
 * paths apply the same search.
 */
#include "CadastroListModel.h"

#include "Estilo.h"
#include "Protegido.h"

#include <QColor>

namespace {
// More than a tall window shows, read before the window is drawn.
constexpr int PrimeiraFatia = 200;
// Rows read per turn of the event loop: a few milliseconds, so that typing is never held up.
constexpr int Fatia = 2000;
} // namespace

TCadastroListModel::TCadastroListModel(TListaCadastro& Lista, QObject* Parent)
    : QAbstractTableModel(Parent), FLista(Lista) {
    // A zero interval fires as soon as control is back in the event loop, so pending user events
    // are handled between slices.
    FProximaFatia.setInterval(0);
    connect(&FProximaFatia, &QTimer::timeout, this, Protegido([this] { CarregaFatia(Fatia); }));
}

void TCadastroListModel::Recarrega() {
    // Stopped before the reset, so a queued slice cannot run while the list restarts.
    FProximaFatia.stop();
    beginResetModel();
    FLista.Recomeca();
    FLinhas.clear();
    endResetModel();
    CarregaFatia(PrimeiraFatia);
}

void TCadastroListModel::CarregaAte(qint64 Chave) {
    // Each pass reads a whole slice right away, without returning to the event loop, until the
    // key's line exists or nothing is left to read.
    while (FLista.LinhaDaChave(Chave) < 0 && !FLista.Completa())
        CarregaFatia(Fatia);
}

void TCadastroListModel::CarregaFatia(int Quantas) {
    // Stopped first: a failing read is not tried again on every turn.
    FProximaFatia.stop();
    const int Primeira = FLista.Linhas();
    FLista.Carrega(Quantas);
    const std::vector<int> Novas = FLista.Filtra(FProcurado, Primeira);
    if (!Novas.empty()) {
        // Matches are appended after the last view row: with 150 rows shown and 40 new matches,
        // rows 150 to 189 are inserted.
        beginInsertRows({}, int(FLinhas.size()), int(FLinhas.size() + Novas.size()) - 1);
        FLinhas.insert(FLinhas.end(), Novas.begin(), Novas.end());
        endInsertRows();
    }
    if (!FLista.Completa()) FProximaFatia.start();
    emit Carregou();
}

void TCadastroListModel::Filtra(const QString& Procurado) {
    beginResetModel();
    FProcurado = Procurado;
    FLinhas = FLista.Filtra(Procurado);
    endResetModel();
}

int TCadastroListModel::RowDaChave(qint64 Chave) const {
    const int Linha = FLista.LinhaDaChave(Chave);
    if (Linha < 0) return -1;
    // RowDaChave's binary search relies on FLinhas staying in ascending line order, which holds as
    // long as each slice's lines are appended after the earlier ones.
    const auto Onde = std::lower_bound(FLinhas.begin(), FLinhas.end(), Linha);
    return Onde != FLinhas.end() && *Onde == Linha ? int(Onde - FLinhas.begin()) : -1;
}

int TCadastroListModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : int(FLinhas.size());
}

int TCadastroListModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : int(FLista.Colunas().size());
}

QVariant TCadastroListModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid()) return {};
    const int Linha = FLinhas[std::size_t(Index.row())];
    if (Role == Qt::DisplayRole) return FLista.Texto(Linha, Index.column());
    if (Role == Qt::ForegroundRole && FLista.Inativo(Linha)) return QColor(Cor::DimGray);
    return {};
}

QVariant TCadastroListModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Role != Qt::DisplayRole || Orientation != Qt::Horizontal) return {};
    return FLista.Colunas()[Section]->Rotulo;
}
