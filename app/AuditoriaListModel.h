#pragma once

#include "ConexaoEmSegundoPlano.h"
#include "ConsultaAuditoria.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

class DbConnection;

// The trail's rows matching a filter, newest first, read a page at a time as the view scrolls down
// to them (canFetchMore/fetchMore), each page by key. The station's file is read in place; a server,
// which may be slow to answer, on a connection of its own off the window's thread, the rows coming
// in when read. Long JSON texts show cut short, whole in their tooltip.
class TAuditoriaListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColuna {
        ColDataHora,
        ColEstacao,
        ColUsuario,
        ColAcao,
        ColTabela,
        ColChave,
        ColPesagem,
        ColAntes,
        ColDepois,
        ColMotivo,
        TotalColunas
    };
    static constexpr int TamanhoPagina = 200;
    // The characters of a text shown in its cell; the rest in its tooltip.
    static constexpr int TextoNaCelula = 60;

    explicit TAuditoriaListModel(DbConnection& Conexao, QObject* Parent = nullptr);

    // Lists the rows of Filtro from the newest, dropping what was listed and any read still running.
    void Filtra(const TFiltroAuditoria& Filtro);
    const TFiltroAuditoria& Filtro() const { return FFiltro; }
    const TLinhaAuditoria& Linha(int Row) const { return FLinhas.at(size_t(Row)); }
    // A page asked for and not yet answered.
    bool Lendo() const { return FLendo; }
    // Every row matching the filter is listed.
    bool Completa() const { return FFim; }

    // Runs Leitura where this model reads (in place, or off the window's thread on a server); what it
    // returns runs on the window's thread, Falha instead when it raised.
    void Le(TConexaoEmSegundoPlano::TLeitura Leitura, const TConexaoEmSegundoPlano::TFalha& Falha);

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& Parent = {}) const override;
    void fetchMore(const QModelIndex& Parent = {}) override;

signals:
    // A page came in (maybe empty), or the listing started anew.
    void Lida();
    // A page could not be read: the error's text, for the operator.
    void Falhou(const QString& Erro);

private:
    void Recebe(quint64 Pedido, std::vector<TLinhaAuditoria> Linhas);

    DbConnection& FConexao;
    TConexaoEmSegundoPlano FLeitura;
    TFiltroAuditoria FFiltro;
    std::vector<TLinhaAuditoria> FLinhas;
    bool FFim = false;
    bool FLendo = false;
    quint64 FPedido = 0; // the listing a page answers: an answer to an older one is dropped
};
