/*
 * Holds the definitions of the five registers in one static table built on first use. The rest of
 * the program looks a register up by its kind or its command-line name, and a field by its column.
 * Each entry gives the table and key, an optional role table, the SQL condition that picks the
 * register's rows, the name and natural-key columns, the duplicate sentence, the fields, the
 * weighing columns that name its rows and the import synonyms.
 */
#include "DefinicaoCadastro.h"

#include "uAux.h"

namespace {
using enum TTipoCampo;
using enum TFormato;

// The address and contact fields every person has.
std::vector<TCampoCadastro> Endereco() {
    // Both person registers use this list, appended after their own fields by Juntos; each call
    // builds a new vector.
    return {{"CEP", "CEP", Inteiro, 0, false, Cep, false},
            {"RUA", "Rua", Texto, 64, false, Livre, false},
            {"NRO", "Número", Texto, 9, false, Livre, false},
            {"CPL", "Complemento", Texto, 32, false, Livre, false},
            {"BAIRRO", "Bairro", Texto, 64, false, Livre, false},
            {"CMUN", "Código do município (IBGE)", Inteiro, 0, false, Municipio, false},
            {"TELEFONE", "Telefone", Texto, 16, false, Livre, true},
            {"EMAIL", "E-mail", Texto, 128, false, Email, false}};
}

// Primeiros is taken by value and extended in place: the result lists the fields of Primeiros
// first, then those of Outros.
std::vector<TCampoCadastro> Juntos(std::vector<TCampoCadastro> Primeiros,
                                   const std::vector<TCampoCadastro>& Outros) {
    Primeiros.insert(Primeiros.end(), Outros.begin(), Outros.end());
    return Primeiros;
}

// The sizes are the columns' in the schema (LocalSchema.cpp).
const std::vector<TCadastro>& Cadastros() {
    // A function-local static, initialised once on the first call (thread-safe by the language),
    // so the references and pointers that Cadastro, Campo and CadastroDoComando return stay valid
    // until the program ends. Drivers list PESAGEM_PESSOA as a use as well as PESAGEM_MOTORISTA,
    // since a driver can also be picked as a person in a weighing. Every ColunaNatural here is one
    // of its register's Campos, which CampoNatural relies on when it dereferences without a check.
    static const std::vector<TCadastro> Todos = {
        {TTipoCadastro::Motoristas,
         "motoristas",
         "Motoristas",
         "O motorista",
         "PESSOA",
         "IDC_PESSOA",
         "PESSOA_MOTORISTA",
         "EXISTS (SELECT 1 FROM PESSOA_MOTORISTA r WHERE r.IDC_PESSOA = t.IDC_PESSOA)",
         "NOME",
         "CPFCNPJ",
         "O CPF %1 já está cadastrado para o motorista %3 (código %2): abra esse cadastro para alterá-lo.",
         Juntos({{"NOME", "Nome", Texto, 64, true, Livre, true},
                 {"CPFCNPJ", "CPF", Texto, 18, true, Cpf, true},
                 {"RG", "RG", Texto, 16, false, Livre, true}},
                Endereco()),
         {{"PESAGEM_MOTORISTA", "IDC_MOTORISTA"}, {"PESAGEM_PESSOA", "IDC_PESSOA"}},
         {{"CPF", "CPFCNPJ"}}},
        {TTipoCadastro::Pessoas,
         "pessoas",
         "Clientes/Fornecedores",
         "O cliente ou fornecedor",
         "PESSOA",
         "IDC_PESSOA",
         nullptr,
         "t.IDC_PESSOA <> 1"
         " AND NOT EXISTS (SELECT 1 FROM PESSOA_MOTORISTA r WHERE r.IDC_PESSOA = t.IDC_PESSOA)"
         " AND NOT EXISTS (SELECT 1 FROM PESSOA_EMPRESA r WHERE r.IDC_PESSOA = t.IDC_PESSOA)"
         " AND NOT EXISTS (SELECT 1 FROM PESSOA_USUARIO r WHERE r.IDC_PESSOA = t.IDC_PESSOA)",
         "NOME",
         "CPFCNPJ",
         "O CPF/CNPJ %1 já está cadastrado para %3 (código %2): abra esse cadastro para alterá-lo.",
         Juntos({{"NOME", "Nome", Texto, 64, true, Livre, true},
                 {"CPFCNPJ", "CPF/CNPJ", Texto, 18, true, CpfCnpj, true},
                 {"INSCRICAO", "Inscrição estadual", Texto, 18, false, Livre, true}},
                Endereco()),
         {{"PESAGEM_PESSOA", "IDC_PESSOA"}},
         {{"CPF", "CPFCNPJ"}, {"CNPJ", "CPFCNPJ"}}},
        {TTipoCadastro::Veiculos,
         "veiculos",
         "Veículos",
         "O veículo",
         "VEICULO",
         "IDC_VEICULO",
         nullptr,
         "",
         "PLACA",
         "PLACA",
         "A placa %1 já está cadastrada no veículo %3 (código %2): abra esse cadastro para alterá-lo.",
         {{"PLACA", "Placa", Texto, 10, true, Placa, true},
          {"UF", "UF", Texto, 2, false, Uf, true},
          {"RENAVAM", "RENAVAM", Texto, 16, false, Digitos, true},
          {"TARA", "Tara (kg)", Decimal, 0, false, Positivo, false},
          {"CAPACIDADE_KG", "Capacidade (kg)", Decimal, 0, false, Positivo, false},
          {"CAPACIDADE_M3", "Capacidade (m³)", Decimal, 0, false, Positivo, false},
          {"TIPO", "Tipo", Inteiro, 0, false, Codigo, false, {{"0", "Tração"}, {"1", "Reboque"}}},
          {"TPROD",
           "Rodado",
           Texto,
           2,
           false,
           Codigo,
           false,
           {{"01", "Truck"},
            {"02", "Toco"},
            {"03", "Cavalo mecânico"},
            {"04", "VAN"},
            {"05", "Utilitário"},
            {"06", "Outros"}}},
          {"TPCAR",
           "Carroceria",
           Texto,
           2,
           false,
           Codigo,
           false,
           {{"00", "Não aplicável"},
            {"01", "Aberta"},
            {"02", "Fechada/Baú"},
            {"03", "Graneleira"},
            {"04", "Porta-contêiner"},
            {"05", "Sider"}}}},
         {{"PESAGEM_VEICULO", "IDC_VEICULO"}},
         {}},
        {TTipoCadastro::Produtos,
         "produtos",
         "Produtos",
         "O produto",
         "PRODUTO",
         "IDC_PRODUTO",
         nullptr,
         "",
         "NOME",
         "NOME",
         "O nome %1 já está cadastrado para o produto %3 (código %2): abra esse cadastro para alterá-lo.",
         {{"NOME", "Nome", Texto, 120, true, Livre, true},
          {"DESCRICAO", "Descrição", Texto, 160, false, Livre, true},
          {"UN", "Unidade", Texto, 9, false, Livre, true},
          {"PRC_CUSTO", "Preço de custo", Decimal, 0, false, Positivo, false},
          {"PRC_VENDA", "Preço de venda", Decimal, 0, false, Positivo, false}},
         {{"PESAGEM_PRODUTO", "IDC_PRODUTO"}},
         {}},
        {TTipoCadastro::Locais,
         "locais",
         "Locais",
         "O local",
         "LOCAL",
         "IDC_LOCAL",
         nullptr,
         "",
         "NOME",
         "NOME",
         "O nome %1 já está cadastrado para o local %3 (código %2): abra esse cadastro para alterá-lo.",
         {{"NOME", "Nome", Texto, 128, true, Livre, true},
          {"DESCRICAO", "Descrição", Texto, 128, false, Livre, true},
          {"LOCALIZACAO", "Localização", Texto, 128, false, Livre, true}},
         {{"PESAGEM_LOCAL", "IDC_LOCAL"}},
         {}},
    };
    // Cadastro and CadastroDoComando search by Tipo and by Comando, so the order here only matters
    // if two entries share a key, the first then winning.
    return Todos;
}
} // namespace

// Code first, then the name: {"01", "Truck"} gives "01 - Truck". Nome is read as UTF-8 so names
// such as "Não aplicável" keep their accents.
QString TCodigoCampo::Texto() const {
    return QStringLiteral("%1 - %2").arg(QLatin1String(Codigo), QString::fromUtf8(Nome));
}

// A linear, case-insensitive search, so an import header "nome" finds NOME. Returns the first
// match, or null when the register has no such column.
const TCampoCadastro* TCadastro::Campo(const QString& Coluna) const {
    for (const TCampoCadastro& Campo : Campos)
        if (Coluna.compare(Campo.Coluna, Qt::CaseInsensitive) == 0) return &Campo;
    return nullptr;
}

// Every enumerator has an entry, so this only raises for a value cast into TTipoCadastro from
// outside its range; the message gives that value as a number.
const TCadastro& Cadastro(TTipoCadastro Tipo) {
    for (const TCadastro& Entrada : Cadastros())
        if (Entrada.Tipo == Tipo) return Entrada;
    throw EVtmError(QStringLiteral("Cadastro desconhecido: %1").arg(int(Tipo)));
}

const std::vector<TTipoCadastro>& TiposCadastro() {
    // Kept apart from the table, so a register added there must also be added here to appear in
    // the menu.
    static const std::vector<TTipoCadastro> Tipos = {TTipoCadastro::Motoristas, TTipoCadastro::Pessoas,
                                                     TTipoCadastro::Veiculos, TTipoCadastro::Produtos,
                                                     TTipoCadastro::Locais};
    return Tipos;
}

// Case-sensitive, unlike Campo: "motoristas" finds the drivers, "Motoristas" finds nothing.
const TCadastro* CadastroDoComando(const QString& Comando) {
    for (const TCadastro& Entrada : Cadastros())
        if (Comando == QLatin1String(Entrada.Comando)) return &Entrada;
    return nullptr;
}
