#pragma once

#include "DefinicaoCadastro.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class DbConnection;
class QueryResult;

// A register's rows as its window lists them, ordered by name: the key, the list's fields and, for
// drivers, whether each is inactive; and the search for a text contained in any listed field,
// letter case and accents ignored. Read a slice at a time, each slice a short query that goes on
// after the last row read, so that the first screen shows at once and no lock is held between
// slices; the rows read are kept compact and searched in memory as fast as the operator types.
class TListaCadastro {
public:
    TListaCadastro(DbConnection& Conexao, TTipoCadastro Tipo);
    const TCadastro& Definicao() const { return FCadastro; }
    // The listed fields, in column order.
    const QList<const TCampoCadastro*>& Colunas() const { return FColunas; }

    // Forgets the rows read: the next slice starts from the top of the list.
    void Recomeca();
    // Reads up to Quantas more rows; returns how many came.
    int Carrega(int Quantas);
    // Every row has been read.
    bool Completa() const { return FFase == TFase::Completa; }

    int Linhas() const { return int(FChaves.size()); }
    qint64 Chave(int Linha) const { return FChaves[std::size_t(Linha)]; }
    QString Texto(int Linha, int Coluna) const;
    bool Inativo(int Linha) const;
    // The row of the key among those read, -1 when there is none.
    int LinhaDaChave(qint64 Chave) const;
    // The rows from Primeira on whose listed fields contain Procurado, in list order; every one for
    // an empty text.
    std::vector<int> Filtra(const QString& Procurado, int Primeira = 0) const;

private:
    // Rows without a name sort first, then the named ones.
    enum class TFase { SemNome, ComNome, Completa };

    // The next slice's query, of up to Quantas rows; its values go to Parametros.
    QString Consulta(TFase Fase, int Quantas, QVariantList& Parametros) const;
    void Acrescenta(const QueryResult& Resultado, int Linha);

    DbConnection& FConexao;
    const TCadastro& FCadastro;
    QList<const TCampoCadastro*> FColunas;
    // Where the next slice starts: after this name and key; at the phase's first row without a key.
    TFase FFase = TFase::SemNome;
    QVariant FUltimoNome;
    std::optional<qint64> FUltimaChave;

    std::vector<qint64> FChaves;
    std::vector<bool> FInativos;
    // Every row's listed fields as shown, and folded for the search, one row after another; and
    // where each row ends in them (at the mark that closes it).
    QString FExibidos, FTextos;
    std::vector<qsizetype> FFinsExibidos, FFins;
};
