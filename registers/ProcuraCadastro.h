#pragma once

#include "DefinicaoCadastro.h"

#include "DbConnection.h"

#include <QVariant>

#include <optional>

// A register's row found by its natural key.
struct TLinhaCadastro {
    qint64 Chave;
    QString Nome;
};

// Finds a register's row by its natural key (the CPF/CNPJ, the plate, the name), as it is stored
// (ValidaCampo) and also as older rows may hold it: a CPF/CNPJ bare of its punctuation, a plate with a
// hyphen or in lower case, a name in another letter case. Prepared once, for looking up every
// line of an import.
class TProcuraCadastro {
public:
    TProcuraCadastro(DbConnection& Conexao, const TCadastro& Cadastro);
    std::optional<TLinhaCadastro> Procura(const QVariant& ValorNatural);

private:
    const TCadastro& FCadastro;
    StatementPtr FConsulta;
};
