#pragma once

#include "QueryResult.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

// What one card shows, as texts ready to paint.
struct TCardPesagem {
    enum TFoto { FotoCaixaLaranja, FotoCompleta, FotoEntradaVazio };
    QString PsgNumero, PsgTipo, PsgDataHora;
    QString VeicPlaca;
    QString MotNome, MotCPF;
    QString EntradaData, EntradaPeso;
    QString SaidaData, SaidaPeso;
    QString LiquidoPeso, LiquidoCorrigido;
    TFoto Foto = FotoCaixaLaranja;
};

// The weighings list: one row per row of the list query, kept as the query loaded them (the
// rows are shared, not copied) and turned into card texts only when a card is painted.
class TPesagemListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { TagRole = Qt::UserRole, CurrentCardRole };

    using QAbstractListModel::QAbstractListModel;

    // Rebuilding: BeginUpdate, Append each row, EndUpdate; views see one reset.
    void BeginUpdate();
    void Clear();
    void Append(const std::shared_ptr<const QueryResult>& Result, int Row);
    void EndUpdate();

    // The card the operator clicked last; -1 when none.
    int CurrentCard() const { return FCurrentCard; }
    void SetCurrentCard(int Row);
    int Tag(int Row) const;

    TCardPesagem Card(int Row) const;

    int rowCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;

private:
    struct Columns {
        int IdcPesagem = -1, DataHora = -1, Numero = -1, Tipo = -1, EntradaDataHora = -1, EntradaPeso = -1,
            SaidaDataHora = -1, SaidaPeso = -1, PesoLiquido = -1, PesoLiqCorr = -1, VeicPlaca = -1,
            VeicUf = -1, MotNome = -1, MotCpf = -1;
    };
    QString Text(int Row, int Column) const;
    QVariant Value(int Row, int Column) const;

    std::shared_ptr<const QueryResult> FResult;
    Columns FColumns;
    std::vector<int> FRows;
    int FCurrentCard = -1;
    bool FUpdating = false;
};
