#pragma once

#include "DefinicaoCadastro.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class DbConnection;
class QueryResult;

// A register's rows as its window lists them, ordered by name: the key, the list's fields and, for
// drivers, whether each is inactive; and the search for a text contained in any listed field,
// letter case and accents ignored. Read whole: a hundred thousand rows take a fraction of a second
// to load and are searched in memory as fast as the operator types.
class TListaCadastro {
public:
    TListaCadastro(DbConnection& Conexao, TTipoCadastro Tipo);
    const TCadastro& Definicao() const { return FCadastro; }
    // The listed fields, in column order.
    const QList<const TCampoCadastro*>& Colunas() const { return FColunas; }

    // Reads the rows anew.
    void Carrega();
    int Linhas() const;
    qint64 Chave(int Linha) const;
    QString Texto(int Linha, int Coluna) const;
    bool Inativo(int Linha) const;
    // The row of the key, -1 when there is none.
    int LinhaDaChave(qint64 Chave) const;
    // The rows whose listed fields contain Procurado, in list order; every row for an empty text.
    std::vector<int> Filtra(const QString& Procurado) const;

private:
    DbConnection& FConexao;
    const TCadastro& FCadastro;
    QList<const TCampoCadastro*> FColunas;
    std::shared_ptr<const QueryResult> FLinhas;
    // Every row's listed fields folded for the search, one row after another, and where each row
    // ends in it (at the mark that closes it).
    QString FTextos;
    std::vector<qsizetype> FFins;
};
