#pragma once

#include "BuscaEmSegundoPlano.h"
#include "BuscaPesagem.h"
#include "ConexaoEmSegundoPlano.h"
#include "QueryResult.h"

#include <QAbstractListModel>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class DbConnection;
class TPreparoBusca;

// What one card shows, as texts ready to paint.
struct TCardPesagem {
    enum TFoto { FotoCaixaLaranja, FotoCompleta, FotoEntradaVazio };
    QString PsgNumero, PsgTipo, PsgDataHora;
    QString VeicPlaca;
    QString MotNome, MotCPF;
    // The customer or supplier and the product: the search finds by them too.
    QString PesNome, PrdNome;
    QString EntradaData, EntradaPeso;
    QString SaidaData, SaidaPeso;
    QString LiquidoPeso, LiquidoCorrigido;
    TFoto Foto = FotoCaixaLaranja;
    // Voided: painted greyed, with MarcaCancelada where its date would be.
    bool Cancelada = false;
    // Its weighing is still being read (off the window's thread): VeicPlaca says so, nothing else.
    bool Carregando = false;
};

// The weighings list: one card per weighing, in key order, at any number of weighings. The keys
// are known first (as a range when none is missing, which costs nothing to read); the rows of the
// grid view are read a page at a time, only for the cards the view asks for, and a few pages are
// kept. Card texts are made when a card is painted. Where the connection reads off the window's
// thread (a server), a page is read on a connection of its own and its cards are "carregando…" until
// it arrives; a page that could not be read is asked again when painted again. A text asked while
// the search's index catches up is answered once it is done: meanwhile the list is empty and waits.
// A search that reads every weighing (a text of one or two characters) runs off the window's thread:
// meanwhile the list shows what it showed, and only the answer of the search asked last is ever
// shown.
class TPesagemListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { TagRole = Qt::UserRole, CurrentCardRole };

    TPesagemListModel(DbConnection& Conexao, TPreparoBusca& Preparo, QObject* Parent = nullptr);

    // Lists the weighings the filter lets through, as the file holds them now; the card of
    // ChaveAtual is current when listed, no card otherwise. A text waits, with the list empty, while
    // the index catches up (it starts the catch-up when the index lags far behind); Carrega is asked
    // again once it is done. A search that reads every weighing answers later (Pesquisando); one
    // still running is dropped. ListaMudou tells each change.
    void Carrega(const TFiltroPesagem& Filtro = {}, qint64 ChaveAtual = 0);
    bool Aguardando() const { return FAguardando; }
    // What the list was last asked for.
    const TFiltroPesagem& Filtro() const { return FFiltro; }
    bool Pesquisando() const { return FPesquisa.has_value(); }
    // After a weighing was saved: its card is read again, or added when new, and becomes the
    // current card. Returns its row, -1 when it is not listed (yet, while Pesquisando).
    int AtualizaPesagem(qint64 Chave);
    // The row of a weighing; -1 when it is not listed.
    int Linha(qint64 Chave) const;

    // The card the operator chose last; -1 when none.
    int CurrentCard() const { return FChaveAtual ? Linha(FChaveAtual) : -1; }
    void SetCurrentCard(int Row);
    int Tag(int Row) const { return int(Chave(Row)); }
    // An entry/exit weighing with its entry weight and no exit weight yet, not voided.
    bool EmAberto(int Row) const;
    // Its weighing was voided, as its page read it (a card still being read is not).
    bool Cancelada(int Row) const;

    TCardPesagem Card(int Row) const;

    int rowCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;

signals:
    // What the list shows or waits for changed through Carrega: the list was filled anew, waits for
    // the index, or a search began or answered.
    void ListaMudou();
    // A search off the window's thread failed: the error's text, for the operator; the list stays
    // as it was, no longer Pesquisando.
    void BuscaFalhou(const QString& Erro);

private:
    struct Columns {
        int IdcPesagem = -1, DataHora = -1, Numero = -1, Tipo = -1, EntradaDataHora = -1, EntradaPeso = -1,
            SaidaDataHora = -1, SaidaPeso = -1, PesoLiquido = -1, PesoLiqCorr = -1, VeicPlaca = -1,
            VeicUf = -1, MotNome = -1, MotCpf = -1, PesNome = -1, PrdNome = -1, EntradaDigitada = -1,
            SaidaDigitada = -1, Cancelada = -1;
    };
    struct Pagina {
        std::shared_ptr<const QueryResult> Result; // empty when it could not be read
        std::vector<int> Linhas;                   // the result row of each card of the page, -1 if none
        quint64 Uso = 0;                           // when it was last read from, to forget the oldest
    };

    void Mostra(const TFiltroPesagem& Filtro, bool Aguarda, bool Faixa, qint64 Primeira, int Quantidade,
                std::vector<qint64> Chaves, qint64 ChaveAtual);
    void Respondida(const std::vector<qint64>& Chaves);
    void Falhou(const QString& Erro);
    // Every weighing as a range of keys, read from the indexes alone; false when a key is missing.
    bool LeFaixa(qint64& Primeira, int& Quantidade) const;
    qint64 Chave(int Row) const;
    int Quantidade() const { return FFaixa ? FQuantidade : int(FChaves.size()); }
    void Acrescenta(qint64 Chave);
    // The page of Row; null while it is read off the window's thread.
    const Pagina* PaginaDe(int Row) const;
    std::vector<qint64> ChavesDaPagina(int Numero) const;
    Pagina LePagina(int Numero) const;
    Pagina Monta(const std::vector<qint64>& Chaves, std::shared_ptr<const QueryResult> Result) const;
    Pagina& Guarda(int Numero, Pagina Lida) const;
    // Reads a page off the window's thread, once however often it is asked meanwhile.
    void PedePagina(int Numero) const;
    void PaginaLida(int Numero, quint64 Pedido, const std::vector<qint64>& Chaves,
                    std::shared_ptr<const QueryResult> Result);
    void PaginaFalhou(int Numero, quint64 Pedido, const QString& Erro);
    // The page is read again when next painted; a read of it on its way is dropped.
    void Esquece(int Numero);
    QString Text(int Row, int Column) const;
    QVariant Value(int Row, int Column) const;

    DbConnection& FConexao;
    TPreparoBusca& FPreparo;
    // The filter of the list shown; the one whose answer is awaited, and the card it makes current.
    TFiltroPesagem FFiltro;
    std::optional<TFiltroPesagem> FPesquisa;
    qint64 FChavePedida = 0;
    TBuscaEmSegundoPlano FBusca;
    bool FAguardando = false;
    // The keys listed: FPrimeira onwards, FQuantidade of them, while FFaixa; each in FChaves otherwise.
    bool FFaixa = true;
    qint64 FPrimeira = 0;
    int FQuantidade = 0;
    std::vector<qint64> FChaves;
    qint64 FChaveAtual = 0;
    mutable std::unordered_map<int, Pagina> FPaginas;
    mutable quint64 FUso = 0;
    // The pages being read off the window's thread, each with its read's number: an answer whose page
    // was dropped since (the list loaded anew, the page forgotten) finds no number of its own.
    mutable TConexaoEmSegundoPlano FLeitura;
    mutable std::unordered_map<int, quint64> FLendo;
    mutable quint64 FPedidos = 0;
    // The grid view's columns, the same on every page, known once a page was read.
    mutable Columns FColumns;
    mutable QVector<FieldDef> FCampos;
    mutable bool FColunasLidas = false;
};
