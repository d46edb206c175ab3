#pragma once

#include "ListaCadastro.h"

#include <QAbstractTableModel>

#include <vector>

// A register's list for a table view: the rows the search leaves, in list order, one column per
// listed field; an inactive driver's row in grey.
class TCadastroListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TCadastroListModel(TListaCadastro& Lista, QObject* Parent = nullptr);

    // Reads the register anew and applies the search again.
    void Recarrega();
    void Filtra(const QString& Procurado);
    qint64 Chave(int Row) const { return FLista.Chave(FLinhas[std::size_t(Row)]); }
    // The row showing the key, -1 when the search hides it.
    int RowDaChave(qint64 Chave) const;

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

private:
    TListaCadastro& FLista;
    QString FProcurado;
    std::vector<int> FLinhas;
};
