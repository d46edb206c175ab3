#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class DbConnection;
class DbStatement;

// A row read from a station's file: its values by column, as the file holds them.
struct TLinha {
    std::shared_ptr<const QStringList> Colunas;
    std::vector<QVariant> Valores;
    QVariant& operator[](const QString& Coluna);
    QVariant Valor(const QString& Coluna) const;
};

// One table copied from a station's file into the server: the columns both have, except the key the
// server generates, which the server gives anew (never a key taken from the file). Condicao (may be
// empty) is what picks the rows read, with one parameter ?1.
class TTabelaCopiada {
public:
    TTabelaCopiada(DbConnection& Arquivo, DbConnection& Servidor, const QString& Tabela,
                   const QString& ChaveGerada, const QString& Condicao);
    ~TTabelaCopiada();
    TTabelaCopiada(const TTabelaCopiada&) = delete;
    TTabelaCopiada& operator=(const TTabelaCopiada&) = delete;

    const QString& Tabela() const { return FTabela; }
    // The file's rows, in the order of its key (all of them when there is no condition).
    std::vector<TLinha> Le(const QVariant& Parametro = {});
    // Inserts Linha on the server; the key the server gave it (0 for a table without one).
    qint64 Insere(const TLinha& Linha);

private:
    DbConnection& FServidor;
    QString FTabela, FChave;
    std::shared_ptr<const QStringList> FColunas;
    std::unique_ptr<DbStatement> FLe, FInsere;
};
