#pragma once

#include "ListaCadastro.h"

#include <QAbstractTableModel>
#include <QTimer>

#include <vector>

// A register's list for a table view: the rows the search leaves, in list order, one column per
// listed field; an inactive driver's row in grey. The first screen of rows is read at once and the
// rest a slice at a time while the window is already in use, each slice adding the rows the search
// lets through.
class TCadastroListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TCadastroListModel(TListaCadastro& Lista, QObject* Parent = nullptr);

    // Reads the register anew from the top and applies the search again.
    void Recarrega();
    // Reads on until the key's row has been read or the register ends.
    void CarregaAte(qint64 Chave);
    bool Carregando() const { return !FLista.Completa(); }
    void Filtra(const QString& Procurado);
    qint64 Chave(int Row) const { return FLista.Chave(FLinhas[std::size_t(Row)]); }
    // The row showing the key, -1 when the search hides it or it has not been read.
    int RowDaChave(qint64 Chave) const;

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

signals:
    // More rows were read, or the last of them.
    void Carregou();

private:
    void CarregaFatia(int Quantas);

    TListaCadastro& FLista;
    QString FProcurado;
    std::vector<int> FLinhas;
    QTimer FProximaFatia;
};
