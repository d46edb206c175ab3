/*
 * Copies the rows of one table from a station's file to the server through two statements prepared
 * once. One is a SELECT of the columns both databases share; the other is an INSERT of those
 * columns minus the generated key. Le fills TLinha values in the shared column order, which is the
 * order Insere binds them in, so a row from Le can be edited by column name and inserted.
 */
#include "TabelaCopiada.h"

#include "DbConnection.h"
#include "uAux.h"

namespace {
// The columns of Tabela in the order the database gives them, in capitals.
QStringList ColunasDe(DbConnection& Conexao, const QString& Tabela) {
    // A query that matches no row, run only to get the table's columns.
    StatementPtr Consulta = Conexao.Prepare(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Tabela));
    Consulta->Step();
    QStringList Colunas;
    for (int Coluna = 0; Coluna < Consulta->ColumnCount(); ++Coluna)
        Colunas << Consulta->Column(Coluna).Name.toUpper();
    return Colunas;
}

// The cell as the file holds it: the server converts text to its timestamps and decimals itself.
QVariant Celula(const DbStatement& Consulta, int Coluna) {
    switch (Consulta.Type(Coluna)) {
    case CellType::Null:
        return {};
    case CellType::Integer:
        return Consulta.Int64(Coluna);
    case CellType::Float:
        return Consulta.Double(Coluna);
    case CellType::Text:
        break;
    }
    return Consulta.Text(Coluna);
}
} // namespace

QVariant& TLinha::operator[](const QString& Coluna) {
    const qsizetype Posicao = Colunas->indexOf(Coluna);
    // Writing a column the copy does not carry throws; Valor instead reads such a column as null.
    if (Posicao < 0) throw EVtmError(QStringLiteral("Coluna %1 ausente na cópia").arg(Coluna));
    return Valores[std::size_t(Posicao)];
}

QVariant TLinha::Valor(const QString& Coluna) const {
    const qsizetype Posicao = Colunas->indexOf(Coluna);
    return Posicao < 0 ? QVariant() : Valores[std::size_t(Posicao)];
}

TTabelaCopiada::TTabelaCopiada(DbConnection& Arquivo, DbConnection& Servidor, const QString& Tabela,
                               const QString& ChaveGerada, const QString& Condicao)
    : FServidor(Servidor), FTabela(Tabela), FChave(ChaveGerada) {
    const QStringList DoServidor = ColunasDe(Servidor, Tabela);
    QStringList Colunas;
    for (const QString& Coluna : ColunasDe(Arquivo, Tabela))
        if (DoServidor.contains(Coluna)) Colunas << Coluna;
    FColunas = std::make_shared<const QStringList>(Colunas);
    const QString Ordem = ChaveGerada.isEmpty() ? Colunas.constFirst() : ChaveGerada;
    FLe = Arquivo.Prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                              .arg(Colunas.join(QStringLiteral(", ")), Tabela,
                                   Condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Condicao,
                                   Ordem));
    QStringList Gravadas, Parametros;
    for (const QString& Coluna : Colunas)
        if (Coluna != ChaveGerada) {
            Gravadas << Coluna;
            // Example: the columns IDC_PESAGEM, NUMERO, PESO with key IDC_PESAGEM give INSERT INTO
            // PESAGEM (NUMERO, PESO) VALUES (?1, ?2).
            Parametros << QLatin1Char('?') + QString::number(Gravadas.size());
        }
    FInsere = Servidor.Prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(Tabela, Gravadas.join(QStringLiteral(", ")), Parametros.join(QStringLiteral(", "))));
}

TTabelaCopiada::~TTabelaCopiada() = default;

std::vector<TLinha> TTabelaCopiada::Le(const QVariant& Parametro) {
    // Without a parameter nothing is bound, which suits a statement prepared with no condition.
    if (Parametro.isValid()) FLe->Bind(1, Parametro);
    std::vector<TLinha> Linhas;
    while (FLe->Step()) {
        TLinha Linha{FColunas, {}};
        for (int Coluna = 0; Coluna < int(FColunas->size()); ++Coluna)
            Linha.Valores.push_back(Celula(*FLe, Coluna));
        Linhas.push_back(std::move(Linha));
    }
    // Reset lets the same statement be read again with the next parameter.
    FLe->Reset();
    return Linhas;
}

qint64 TTabelaCopiada::Insere(const TLinha& Linha) {
    int Parametro = 0;
    for (int Coluna = 0; Coluna < int(FColunas->size()); ++Coluna)
        if ((*FColunas)[Coluna] != FChave) FInsere->Bind(++Parametro, Linha.Valores[std::size_t(Coluna)]);
    FInsere->StepToEnd();
    // A table with no generated key has no key to return, so the result is 0.
    return FChave.isEmpty() ? 0 : FServidor.GetLastAutoGenValue();
}
