#pragma once

#include <QStringList>

class DbConnection;

// The person the start-up checks seed as the station's company.
inline constexpr int IdcEmpresaPadrao = 1;

// The company's record (a row of PESSOA with its PESSOA_EMPRESA row), as texts the operator types:
// the postal code (CEP) as 00000-000 and the municipality's IBGE code, which the table holds as
// integers, included.
struct TDadosEmpresa {
    QString Nome;
    QString CpfCnpj;
    QString Inscricao; // state registration
    QString Rua, Numero, Complemento, Bairro;
    QString Cep;
    QString Municipio; // the IBGE code, 7 digits
    QString Telefone;
    QString Email;

    // The stored record; all empty when the person has no row.
    static TDadosEmpresa Le(DbConnection& Conexao, int IdcPessoa = IdcEmpresaPadrao);
    // Stores the record in one transaction, or in the caller's when one is open, after checking it:
    // a refused record raises, saying why, and nothing is stored. The person's row is created when
    // missing, and so is its row as a company.
    void Grava(DbConnection& Conexao, int IdcPessoa = IdcEmpresaPadrao) const;

    // What is wrong with the record, one sentence each; empty when it can be stored.
    QStringList Problemas() const;
    // Still the seed of the start-up checks (or nothing), with no address or phone of its own.
    bool SemDadosProprios() const;

    bool operator==(const TDadosEmpresa&) const = default;
};
