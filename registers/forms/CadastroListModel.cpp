#include "CadastroListModel.h"

#include "Estilo.h"

#include <QColor>

TCadastroListModel::TCadastroListModel(TListaCadastro& Lista, QObject* Parent)
    : QAbstractTableModel(Parent), FLista(Lista) {}

void TCadastroListModel::Recarrega() {
    FLista.Carrega();
    Filtra(FProcurado);
}

void TCadastroListModel::Filtra(const QString& Procurado) {
    beginResetModel();
    FProcurado = Procurado;
    FLinhas = FLista.Filtra(Procurado);
    endResetModel();
}

int TCadastroListModel::RowDaChave(qint64 Chave) const {
    const int Linha = FLista.LinhaDaChave(Chave);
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
