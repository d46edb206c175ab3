#include "PesagemListModel.h"

namespace {
int ColumnOf(const QueryResult& Result, const char* Name) {
    const auto& Fields = Result.Fields();
    for (int Column = 0; Column < Fields.size(); ++Column)
        if (Fields[Column].Name.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0) return Column;
    return -1;
}

// "000000000": at least nine digits, zero-filled.
QString NineDigits(qint64 Number) {
    const QString Digits = QStringLiteral("%1").arg(qAbs(Number), 9, 10, QLatin1Char('0'));
    return Number < 0 ? QLatin1Char('-') + Digits : Digits;
}
} // namespace

void TPesagemListModel::BeginUpdate() {
    FUpdating = true;
    beginResetModel();
}

void TPesagemListModel::EndUpdate() {
    FUpdating = false;
    endResetModel();
}

void TPesagemListModel::Clear() {
    if (!FUpdating) beginResetModel();
    FRows.clear();
    FResult.reset();
    FCurrentCard = -1;
    if (!FUpdating) endResetModel();
}

void TPesagemListModel::Append(const std::shared_ptr<const QueryResult>& Result, int Row) {
    if (Result != FResult) {
        FResult = Result;
        const QueryResult& R = *Result;
        FColumns = {
            ColumnOf(R, "IDC_PESAGEM"),    ColumnOf(R, "DATAHORA"),         ColumnOf(R, "NUMERO"),
            ColumnOf(R, "TIPO"),           ColumnOf(R, "ENTRADA_DATAHORA"), ColumnOf(R, "ENTRADA_PESO"),
            ColumnOf(R, "SAIDA_DATAHORA"), ColumnOf(R, "SAIDA_PESO"),       ColumnOf(R, "PESO_LIQUIDO"),
            ColumnOf(R, "PESO_LIQCORR"),   ColumnOf(R, "VEIC_PLACA"),       ColumnOf(R, "VEIC_UF"),
            ColumnOf(R, "MOT_NOME"),       ColumnOf(R, "MOT_CPF")};
        FRows.reserve(std::size_t(Result->RowCount()));
    }
    if (!FUpdating) beginInsertRows({}, int(FRows.size()), int(FRows.size()));
    FRows.push_back(Row);
    if (!FUpdating) endInsertRows();
}

void TPesagemListModel::SetCurrentCard(int Row) {
    const int Previous = FCurrentCard;
    FCurrentCard = Row >= 0 && Row < int(FRows.size()) ? Row : -1;
    for (int Changed : {Previous, FCurrentCard})
        if (Changed >= 0) emit dataChanged(index(Changed), index(Changed), {CurrentCardRole});
}

QVariant TPesagemListModel::Value(int Row, int Column) const {
    if (Column < 0) return {};
    return FResult->Value(FRows[std::size_t(Row)], Column);
}

QString TPesagemListModel::Text(int Row, int Column) const {
    if (Column < 0) return {};
    return FormatValueAsText(Value(Row, Column), FResult->Fields()[Column].Kind);
}

int TPesagemListModel::Tag(int Row) const { return Value(Row, FColumns.IdcPesagem).toInt(); }

TCardPesagem TPesagemListModel::Card(int Row) const {
    TCardPesagem Card;
    const Columns& C = FColumns;
    Card.PsgNumero = QStringLiteral("Nº ") + NineDigits(Value(Row, C.Numero).toLongLong());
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
    Card.PsgDataHora = QStringLiteral("Data/Hora: ") + Text(Row, C.DataHora);
    Card.VeicPlaca = Text(Row, C.VeicPlaca) + Text(Row, C.VeicUf);
    Card.MotNome = QStringLiteral("Nome: ") + Text(Row, C.MotNome);
    Card.MotCPF = QStringLiteral("CPF: ") + Text(Row, C.MotCpf);
    const QString Kg = QStringLiteral(" Kg");
    Card.EntradaData = Text(Row, C.EntradaDataHora);
    Card.EntradaPeso = Text(Row, C.EntradaPeso) + Kg;
    Card.SaidaData = Text(Row, C.SaidaDataHora);
    Card.SaidaPeso = Text(Row, C.SaidaPeso) + Kg;
    Card.LiquidoPeso = Text(Row, C.PesoLiquido) + Kg;
    Card.LiquidoCorrigido = Text(Row, C.PesoLiqCorr) + Kg;
    const bool TipoEntradaSaida = Tipo.isValid() && !Tipo.isNull() && Tipo.toLongLong() == 1;
    if (TipoEntradaSaida)
        Card.Foto =
            Value(Row, C.SaidaPeso).isValid() ? TCardPesagem::FotoCompleta : TCardPesagem::FotoEntradaVazio;
    return Card;
}

int TPesagemListModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : int(FRows.size());
}

QVariant TPesagemListModel::data(const QModelIndex& Index, int Role) const {
    if (!checkIndex(Index, CheckIndexOption::IndexIsValid)) return {};
    switch (Role) {
    case Qt::DisplayRole: {
        const TCardPesagem Card = this->Card(Index.row());
        return QStringList{Card.PsgNumero, Card.PsgTipo, Card.VeicPlaca}.join(QLatin1Char(' '));
    }
    case TagRole:
        return Tag(Index.row());
    case CurrentCardRole:
        return Index.row() == FCurrentCard;
    default:
        return {};
    }
}
