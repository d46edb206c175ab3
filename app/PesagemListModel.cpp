#include "PesagemListModel.h"

#include "DbConnection.h"
#include "PesagemCancelada.h"
#include "PesoDigitado.h"
#include "PreparoBusca.h"
#include "uAux.h"

#include <algorithm>

namespace {
// Cards read at a time, and pages kept: a screen shows about fifteen cards.
constexpr int TamanhoPagina = 64;
constexpr std::size_t PaginasGuardadas = 24;

int ColumnOf(const QueryResult& Result, const char* Name) {
    const auto& Fields = Result.Fields();
    for (int Column = 0; Column < Fields.size(); ++Column)
        if (Fields[Column].Name.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0) return Column;
    return -1;
}

// The grid view's rows of the weighings Chaves, at most a page of them, in key order; raises when
// they cannot be read. Runs on any thread, on the connection given.
std::shared_ptr<const QueryResult> LeCartoes(DbConnection& Conexao, const std::vector<qint64>& Chaves) {
    // A parameter for each card of a page, after the weight marks' own; those of a shorter page are
    // null, and match nothing.
    const QVariantList Marcas = ParametrosPesoDigitado();
    const int PrimeiraChave = int(Marcas.size()) + 1;
    static const QString Sql = [PrimeiraChave] {
        QStringList Parametros;
        for (int Parametro = PrimeiraChave; Parametro < PrimeiraChave + TamanhoPagina; ++Parametro)
            Parametros << QLatin1Char('?') + QString::number(Parametro);
        // Whether each was voided, looked up by its key.
        return QStringLiteral("SELECT sel.*, CASE WHEN %1 THEN 1 ELSE 0 END AS CANCELADA FROM (%2) sel"
                              " ORDER BY sel.IDC_PESAGEM;")
            .arg(CondicaoCancelada(QStringLiteral("sel.IDC_PESAGEM")),
                 SelectComPesoDigitado(QStringLiteral("VW_GRID_PESAGEM grd WHERE grd.IDC_PESAGEM IN (%1)")
                                           .arg(Parametros.join(QStringLiteral(", ")))));
    }();
    StatementPtr Statement = Conexao.Prepare(Sql);
    for (int Indice = 0; Indice < Marcas.size(); ++Indice)
        Statement->Bind(Indice + 1, Marcas[Indice].toString());
    for (int Indice = 0; Indice < TamanhoPagina; ++Indice)
        Statement->Bind(PrimeiraChave + Indice, std::size_t(Indice) < Chaves.size()
                                                    ? QVariant(Chaves[std::size_t(Indice)])
                                                    : QVariant());
    return QueryResult::Read(*Statement);
}
} // namespace

TPesagemListModel::TPesagemListModel(DbConnection& Conexao, TPreparoBusca& Preparo, QObject* Parent)
    : QAbstractListModel(Parent), FConexao(Conexao), FPreparo(Preparo), FBusca(Conexao), FLeitura(Conexao) {
    connect(&FBusca, &TBuscaEmSegundoPlano::Respondida, this, &TPesagemListModel::Respondida);
    connect(&FBusca, &TBuscaEmSegundoPlano::Falhou, this, &TPesagemListModel::Falhou);
}

void TPesagemListModel::Carrega(const TFiltroPesagem& Filtro, qint64 ChaveAtual) {
    // Whatever was asked before is superseded: its answer never shows.
    FBusca.Cancela();
    FPesquisa.reset();
    // Only a text is looked for in the index; it never answers from a partial one.
    if (!Filtro.Texto.isEmpty()) FPreparo.Inicia();
    const bool Aguarda = !Filtro.Texto.isEmpty() && FPreparo.EmAndamento();
    if (!Aguarda && BuscaVarreTudo(FConexao, Filtro)) {
        // The list goes on showing what it showed (nothing, when it waited for the index).
        FPesquisa = Filtro;
        FChavePedida = ChaveAtual;
        FAguardando = false;
        FBusca.Busca(Filtro);
        emit ListaMudou();
        return;
    }
    // The keys are read before the list changes: a read that fails leaves it as it was.
    qint64 Primeira = 0;
    int Quantidade = 0;
    std::vector<qint64> Chaves;
    const bool Faixa = !Aguarda && Filtro.Vazio() && LeFaixa(Primeira, Quantidade);
    if (!Faixa && !Aguarda) Chaves = ChavesPesagem(FConexao, Filtro);
    Mostra(Filtro, Aguarda, Faixa, Primeira, Quantidade, std::move(Chaves), ChaveAtual);
}

void TPesagemListModel::Mostra(const TFiltroPesagem& Filtro, bool Aguarda, bool Faixa, qint64 Primeira,
                               int Quantidade, std::vector<qint64> Chaves, qint64 ChaveAtual) {
    beginResetModel();
    FFiltro = Filtro;
    FAguardando = Aguarda;
    FPaginas.clear();
    // Pages of the list shown before are not read, and those on their way are dropped.
    FLeitura.Cancela();
    FLendo.clear();
    FFaixa = Faixa;
    FPrimeira = Primeira;
    FQuantidade = Quantidade;
    FChaves = std::move(Chaves);
    FChaveAtual = Linha(ChaveAtual) >= 0 ? ChaveAtual : 0;
    endResetModel();
    emit ListaMudou();
}

void TPesagemListModel::Respondida(const std::vector<qint64>& Chaves) {
    if (!FPesquisa) return;
    const TFiltroPesagem Filtro = *FPesquisa;
    FPesquisa.reset();
    Mostra(Filtro, false, false, 0, 0, Chaves, FChavePedida);
}

void TPesagemListModel::Falhou(const QString& Erro) {
    FPesquisa.reset();
    emit BuscaFalhou(Erro);
}

bool TPesagemListModel::LeFaixa(qint64& Primeira, int& Quantidade) const {
    // Apart, each is answered from an index alone (together they would read every key); the count
    // from the database's own view of it (LocalWeighingCountStatement). Without that view, the
    // keys are read one by one.
    StatementPtr Faixa;
    try {
        Faixa = FConexao.Prepare(QStringLiteral("SELECT (SELECT min(IDC_PESAGEM) FROM PESAGEM),"
                                                " (SELECT max(IDC_PESAGEM) FROM PESAGEM),"
                                                " (SELECT QUANTIDADE FROM VW_QUANTIDADE_PESAGEM);"));
        Faixa->Step();
    } catch (const EVtmError& E) {
        AdicionaLog(E.Message());
        return false;
    }
    const qint64 Menor = Faixa->Int64(0), Maior = Faixa->Int64(1), Total = Faixa->Int64(2);
    if (Total > 0 && Maior - Menor + 1 != Total) return false;
    Primeira = Menor;
    Quantidade = int(Total);
    return true;
}

qint64 TPesagemListModel::Chave(int Row) const {
    if (Row < 0 || Row >= Quantidade()) return 0;
    return FFaixa ? FPrimeira + Row : FChaves[std::size_t(Row)];
}

int TPesagemListModel::Linha(qint64 Chave) const {
    if (FFaixa) return Chave >= FPrimeira && Chave < FPrimeira + FQuantidade ? int(Chave - FPrimeira) : -1;
    const auto Found = std::lower_bound(FChaves.begin(), FChaves.end(), Chave);
    return Found != FChaves.end() && *Found == Chave ? int(Found - FChaves.begin()) : -1;
}

void TPesagemListModel::Acrescenta(qint64 Chave) {
    if (FFaixa && (FQuantidade == 0 || Chave == FPrimeira + FQuantidade)) {
        if (FQuantidade == 0) FPrimeira = Chave;
        ++FQuantidade;
        return;
    }
    if (FFaixa) {
        FChaves.resize(std::size_t(FQuantidade));
        for (int Row = 0; Row < FQuantidade; ++Row)
            FChaves[std::size_t(Row)] = FPrimeira + Row;
        FFaixa = false;
    }
    FChaves.push_back(Chave);
}

int TPesagemListModel::AtualizaPesagem(qint64 Chave) {
    if (!FFiltro.Vazio() || Pesquisando()) {
        // Whether it is still listed depends on the filter: the filter is asked again.
        Carrega(FPesquisa.value_or(FFiltro), Chave);
        return Pesquisando() ? -1 : CurrentCard();
    }
    int Row = Linha(Chave);
    if (Row >= 0) {
        Esquece(Row / TamanhoPagina);
        emit dataChanged(index(Row), index(Row));
    } else if (Quantidade() == 0 || Chave > this->Chave(Quantidade() - 1)) {
        // Keys grow: a new weighing goes at the end.
        Row = Quantidade();
        beginInsertRows({}, Row, Row);
        Esquece(Row / TamanhoPagina);
        Acrescenta(Chave);
        endInsertRows();
    } else {
        Carrega({}, Chave);
        return CurrentCard();
    }
    SetCurrentCard(Row);
    return Row;
}

bool TPesagemListModel::EmAberto(int Row) const {
    // The columns are known once a page was read; a card still being read is not taken for open.
    if (!PaginaDe(Row)) return false;
    return Value(Row, FColumns.Tipo).toLongLong() == 1 && Value(Row, FColumns.EntradaPeso).isValid() &&
           !Value(Row, FColumns.SaidaPeso).isValid() && !Cancelada(Row);
}

bool TPesagemListModel::Cancelada(int Row) const {
    return PaginaDe(Row) && Value(Row, FColumns.Cancelada).toLongLong() == 1;
}

void TPesagemListModel::SetCurrentCard(int Row) {
    const int Previous = CurrentCard();
    FChaveAtual = Chave(Row);
    for (int Changed : {Previous, CurrentCard()})
        if (Changed >= 0) emit dataChanged(index(Changed), index(Changed), {CurrentCardRole});
}

std::vector<qint64> TPesagemListModel::ChavesDaPagina(int Numero) const {
    const int Primeira = Numero * TamanhoPagina;
    const int Ultima = std::min(Quantidade(), Primeira + TamanhoPagina) - 1;
    std::vector<qint64> Chaves;
    for (int Row = Primeira; Row <= Ultima; ++Row)
        Chaves.push_back(Chave(Row));
    return Chaves;
}

TPesagemListModel::Pagina TPesagemListModel::LePagina(int Numero) const {
    const std::vector<qint64> Chaves = ChavesDaPagina(Numero);
    try {
        return Monta(Chaves, LeCartoes(FConexao, Chaves));
    } catch (const std::exception& E) {
        // A page that cannot be read shows empty cards.
        AdicionaLog(ExceptionText(E));
        Pagina Vazia;
        Vazia.Linhas.assign(Chaves.size(), -1);
        return Vazia;
    }
}

TPesagemListModel::Pagina TPesagemListModel::Monta(const std::vector<qint64>& Chaves,
                                                   std::shared_ptr<const QueryResult> Result) const {
    Pagina Lida;
    Lida.Result = std::move(Result);
    Lida.Linhas.assign(Chaves.size(), -1);
    const QueryResult& R = *Lida.Result;
    if (!FColunasLidas) {
        FColumns = {
            ColumnOf(R, "IDC_PESAGEM"),    ColumnOf(R, "DATAHORA"),         ColumnOf(R, "NUMERO"),
            ColumnOf(R, "TIPO"),           ColumnOf(R, "ENTRADA_DATAHORA"), ColumnOf(R, "ENTRADA_PESO"),
            ColumnOf(R, "SAIDA_DATAHORA"), ColumnOf(R, "SAIDA_PESO"),       ColumnOf(R, "PESO_LIQUIDO"),
            ColumnOf(R, "PESO_LIQCORR"),   ColumnOf(R, "VEIC_PLACA"),       ColumnOf(R, "VEIC_UF"),
            ColumnOf(R, "MOT_NOME"),       ColumnOf(R, "MOT_CPF"),          ColumnOf(R, "PES_NOME"),
            ColumnOf(R, "PRD_NOME"),       ColumnOf(R, "ENTRADA_DIGITADA"), ColumnOf(R, "SAIDA_DIGITADA"),
            ColumnOf(R, "CANCELADA")};
        FCampos = R.Fields();
        FColunasLidas = true;
    }
    // One card per weighing: where the view has two rows of one weighing, the first is shown.
    int Linha = 0;
    for (std::size_t Indice = 0; Indice < Chaves.size(); ++Indice) {
        const qint64 Procurada = Chaves[Indice];
        while (Linha < R.RowCount() && R.Value(Linha, FColumns.IdcPesagem).toLongLong() < Procurada)
            ++Linha;
        if (Linha < R.RowCount() && R.Value(Linha, FColumns.IdcPesagem).toLongLong() == Procurada)
            Lida.Linhas[Indice] = Linha;
    }
    return Lida;
}

TPesagemListModel::Pagina& TPesagemListModel::Guarda(int Numero, Pagina Lida) const {
    if (FPaginas.size() >= PaginasGuardadas)
        FPaginas.erase(std::min_element(FPaginas.begin(), FPaginas.end(), [](const auto& A, const auto& B) {
            return A.second.Uso < B.second.Uso;
        }));
    return FPaginas.insert_or_assign(Numero, std::move(Lida)).first->second;
}

const TPesagemListModel::Pagina* TPesagemListModel::PaginaDe(int Row) const {
    const int Numero = Row / TamanhoPagina;
    const auto Found = FPaginas.find(Numero);
    Pagina* Lida = nullptr;
    if (Found != FPaginas.end())
        Lida = &Found->second;
    else if (FConexao.ReadsOffWindowThread())
        PedePagina(Numero);
    else
        Lida = &Guarda(Numero, LePagina(Numero));
    if (Lida) Lida->Uso = ++FUso;
    return Lida;
}

void TPesagemListModel::PedePagina(int Numero) const {
    if (FLendo.count(Numero)) return;
    const quint64 Pedido = ++FPedidos;
    FLendo[Numero] = Pedido;
    // Asked while painting, answered to the model itself once read.
    auto* Modelo = const_cast<TPesagemListModel*>(this);
    FLeitura.Pede(
        [Modelo, Numero, Pedido,
         Chaves = ChavesDaPagina(Numero)](DbConnection& Conexao) -> std::function<void()> {
            return [Modelo, Numero, Pedido, Chaves, Result = LeCartoes(Conexao, Chaves)] {
                Modelo->PaginaLida(Numero, Pedido, Chaves, Result);
            };
        },
        [Modelo, Numero, Pedido](const QString& Erro) { Modelo->PaginaFalhou(Numero, Pedido, Erro); });
}

void TPesagemListModel::PaginaLida(int Numero, quint64 Pedido, const std::vector<qint64>& Chaves,
                                   std::shared_ptr<const QueryResult> Result) {
    const auto Found = FLendo.find(Numero);
    if (Found == FLendo.end() || Found->second != Pedido) return;
    FLendo.erase(Found);
    Guarda(Numero, Monta(Chaves, std::move(Result)));
    const int Primeira = Numero * TamanhoPagina;
    emit dataChanged(index(Primeira), index(Primeira + int(Chaves.size()) - 1));
}

void TPesagemListModel::PaginaFalhou(int Numero, quint64 Pedido, const QString& Erro) {
    const auto Found = FLendo.find(Numero);
    if (Found == FLendo.end() || Found->second != Pedido) return;
    // Its cards stay as they are; the next paint asks again.
    FLendo.erase(Found);
    AdicionaLog(Erro);
}

void TPesagemListModel::Esquece(int Numero) {
    FPaginas.erase(Numero);
    FLendo.erase(Numero);
}

QVariant TPesagemListModel::Value(int Row, int Column) const {
    const Pagina* Lida = PaginaDe(Row);
    const std::size_t Indice = std::size_t(Row % TamanhoPagina);
    if (!Lida || !Lida->Result || Column < 0 || Indice >= Lida->Linhas.size()) return {};
    const int Linha = Lida->Linhas[Indice];
    if (Linha < 0) return {};
    return Lida->Result->Value(Linha, Column);
}

QString TPesagemListModel::Text(int Row, int Column) const {
    const QVariant Valor = Value(Row, Column); // a value read means the columns are known
    return Valor.isValid() ? FormatValueAsText(Valor, FCampos[Column].Kind) : QString();
}

TCardPesagem TPesagemListModel::Card(int Row) const {
    TCardPesagem Card;
    // The columns are known once a page was read.
    if (!PaginaDe(Row)) {
        Card.VeicPlaca = QStringLiteral("carregando…");
        Card.Carregando = true;
        return Card;
    }
    const Columns& C = FColumns;
    Card.PsgNumero = QStringLiteral("Nº ") + NumeroPesagem(Value(Row, C.Numero).toLongLong());
    const QVariant Tipo = Value(Row, C.Tipo);
    switch (Tipo.toLongLong()) {
    case 0:
        Card.PsgTipo = QStringLiteral("Tipo: 0 - Pesagem única;");
        break;
    case 1:
        Card.PsgTipo = QStringLiteral("Tipo: 1 - Entrada/Saída;");
        break;
    default:
        Card.PsgTipo = QStringLiteral("1 - Entrada/Saída");
        break;
    }
    Card.PsgDataHora = Text(Row, C.DataHora);
    const QString Uf = Text(Row, C.VeicUf);
    Card.VeicPlaca = Text(Row, C.VeicPlaca) + (Uf.isEmpty() ? QString() : QStringLiteral(" - ") + Uf);
    Card.MotNome = Text(Row, C.MotNome); // under the column's caption "Motorista"
    const QString Cpf = Text(Row, C.MotCpf);
    Card.MotCPF = Cpf.isEmpty() ? QString() : QStringLiteral("CPF: ") + Cpf;
    Card.PesNome = Text(Row, C.PesNome);
    Card.PrdNome = Text(Row, C.PrdNome);
    // A missing weight shows nothing rather than the unit alone.
    auto ComKg = [](const QString& Numero) {
        return Numero.isEmpty() ? QString() : Numero + QStringLiteral(" Kg");
    };
    Card.EntradaData = Text(Row, C.EntradaDataHora);
    // A typed weight shows its mark beside it.
    auto Peso = [&](int Coluna, int Marca) {
        const QString Numero = Text(Row, Coluna), Digitado = Text(Row, Marca);
        return (Digitado.isEmpty() || Numero.isEmpty() ? QString() : Digitado + QLatin1Char(' ')) +
               ComKg(Numero);
    };
    Card.EntradaPeso = Peso(C.EntradaPeso, C.EntradaDigitada);
    Card.SaidaData = Text(Row, C.SaidaDataHora);
    Card.SaidaPeso = Peso(C.SaidaPeso, C.SaidaDigitada);
    // The net weights read as the load carried: stored as exit less entry, a truck that unloaded has
    // them negative.
    auto Carga = [&](int Coluna) {
        const QVariant Valor = Value(Row, Coluna);
        return ComKg(Valor.isValid() ? FormatValueAsText(AbsoluteValue(Valor), FCampos[Coluna].Kind)
                                     : QString());
    };
    Card.LiquidoPeso = Carga(C.PesoLiquido);
    Card.LiquidoCorrigido = Carga(C.PesoLiqCorr);
    Card.Cancelada = Value(Row, C.Cancelada).toLongLong() == 1;
    const bool TipoEntradaSaida = Tipo.isValid() && !Tipo.isNull() && Tipo.toLongLong() == 1;
    if (TipoEntradaSaida)
        Card.Foto =
            Value(Row, C.SaidaPeso).isValid() ? TCardPesagem::FotoCompleta : TCardPesagem::FotoEntradaVazio;
    return Card;
}

int TPesagemListModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : Quantidade();
}

QVariant TPesagemListModel::data(const QModelIndex& Index, int Role) const {
    if (!checkIndex(Index, CheckIndexOption::IndexIsValid)) return {};
    switch (Role) {
    case Qt::DisplayRole: {
        const TCardPesagem Card = this->Card(Index.row());
        QStringList Partes{Card.PsgNumero, Card.Cancelada ? MarcaCancelada : QString(),
                           Card.PsgTipo,   Card.VeicPlaca,
                           Card.PesNome,   Card.PrdNome};
        Partes.removeAll(QString());
        return Partes.join(QLatin1Char(' '));
    }
    case Qt::ToolTipRole: // the card shows the type by its picture
        return Card(Index.row()).PsgTipo;
    case TagRole:
        return Tag(Index.row());
    case CurrentCardRole:
        return Index.row() == CurrentCard();
    default:
        return {};
    }
}
