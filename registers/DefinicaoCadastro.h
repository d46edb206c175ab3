#pragma once

#include <QString>

#include <vector>

// The station's own registers, kept in the tables the weighings copy from.
enum class TTipoCadastro { Motoristas, Pessoas, Veiculos, Produtos, Locais };

// How a field is stored.
enum class TTipoCampo { Texto, Inteiro, Decimal };

// What a field's text must be beyond its kind, and the form it is stored in.
enum class TFormato {
    Livre,     // any text up to the column's size
    Cpf,       // a CPF with valid check digits, stored as 000.000.000-00
    CpfCnpj,   // a CPF or a CNPJ with valid check digits, stored formatted
    Placa,     // AAA9999 or AAA9A99, stored upper case without hyphen
    Uf,        // one of the 27 state codes, stored upper case
    Cep,       // 8 digits, typed with or without the hyphen
    Municipio, // the 7 digits of the municipality's IBGE code
    Email,     // name@domain
    Digitos,   // digits only, stored without punctuation (RENAVAM)
    Positivo,  // a number not below zero
    Codigo     // one of the field's named codes, stored as the list writes it
};

// One of a field's named codes, as the transport manifest lists them.
struct TCodigoCampo {
    const char* Codigo;
    const char* Nome;
    // How a list shows it: "01 - Truck".
    QString Texto() const;
};

struct TCampoCadastro {
    QString Coluna;
    QString Rotulo; // the field's name for the operator
    TTipoCampo Tipo;
    int Tamanho; // the column's size, for texts
    bool Obrigatorio;
    TFormato Formato;
    bool NaLista;                           // shown in the register's list and searched there
    std::vector<TCodigoCampo> Codigos = {}; // the choices of a Codigo field
};

// A weighing snapshot that names a register's rows.
struct TUsoCadastro {
    const char* Tabela;
    const char* Coluna;
};

// One register: where its rows are, its fields and how a row is told from another.
//
// Drivers are the persons with a PESSOA_MOTORISTA row. Customers and suppliers are the other
// persons: neither a driver, nor the company (a PESSOA_EMPRESA row, or person 1), nor a user of the
// program (PESSOA_USUARIO). Each person is thus in one register at most; a driver also picked as a
// customer in a weighing stays in the drivers' register.
struct TCadastro {
    TTipoCadastro Tipo;
    const char* Comando; // its name on the command line
    const char* Titulo;
    const char* Singular; // "O motorista", for sentences about one row
    const char* Tabela;
    const char* Chave;
    // The role table whose row makes a person a driver (same key; its INATIVO column makes the
    // driver inactive), or null.
    const char* Papel;
    // Which of the table's rows are this register's, on the table aliased t; empty for all.
    const char* Condicao;
    const char* ColunaNome;    // names a row in lists and messages, and orders the list
    const char* ColunaNatural; // tells one row from another: never two rows with the same value
    // The sentence for a second row with the same natural key: %1 the value, %2 the existing
    // row's key, %3 its name.
    const char* Duplicado;
    std::vector<TCampoCadastro> Campos;
    std::vector<TUsoCadastro> Usos;
    // Other names an imported file's header may give a column: {name, column}.
    std::vector<std::pair<const char*, const char*>> Sinonimos;

    const TCampoCadastro* Campo(const QString& Coluna) const;
    const TCampoCadastro& CampoNatural() const { return *Campo(QLatin1String(ColunaNatural)); }
    QString NomeTabela() const { return QLatin1String(Tabela); }
    QString NomeChave() const { return QLatin1String(Chave); }
    QString NomeTitulo() const { return QString::fromUtf8(Titulo); }
};

const TCadastro& Cadastro(TTipoCadastro Tipo);
// The five registers, in the menu's order.
const std::vector<TTipoCadastro>& TiposCadastro();
// The register a command-line name ("motoristas") stands for, or null.
const TCadastro* CadastroDoComando(const QString& Comando);
