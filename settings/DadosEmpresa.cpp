/*
 * Reads, checks and stores the company's record in PESSOA, and writes what changed to the audit
 * trail. Le selects the row by IdcPessoa and gives an empty record when there is none. Grava runs
 * Problemas, then upserts PESSOA and PESSOA_EMPRESA, in the caller's transaction or its own. It
 * then rereads the row and records each column whose stored text changed. Problemas and
 * SemDadosProprios look only at the fields in memory.
 */
#include "DadosEmpresa.h"

#include "Auditoria.h"
#include "CpfCnpj.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "Endereco.h"
#include "uAux.h"

#include <algorithm>
#include <optional>

namespace {
// A text column's value: trimmed, null when empty.
QVariant Texto(const QString& Valor) {
    const QString Aparado = Valor.trimmed();
    // Whitespace alone becomes NULL, so blank fields are stored as NULL and not as empty texts.
    return Aparado.isEmpty() ? QVariant() : QVariant(Aparado);
}

// An integer column's value from the digits typed, null when none.
QVariant Inteiro(const QString& Valor) {
    const QString Digitos = DigitosDoNumero(Valor);
    // Only the digits are kept and stored as an integer, so "01001-000" becomes 1001000 and its
    // leading zero is not stored. Le reads the CEP back through CepGuardado.
    return Digitos.isEmpty() ? QVariant() : QVariant(Digitos.toLongLong());
}

void ConfereCpfCnpj(const QString& CpfCnpj, QStringList& Problemas) {
    // Empty is accepted, and so is any valid CPF or CNPJ. Otherwise the message depends on the
    // shape: 11 digits get the CPF check-digit message, 14 characters after removing punctuation
    // get the CNPJ one, and anything else gets the length message.
    if (CpfCnpj.trimmed().isEmpty() || CpfValido(CpfCnpj) || CnpjValido(CpfCnpj)) return;
    const QString Numero = CpfCnpjSemPontuacao(CpfCnpj);
    const bool SoDigitos = std::all_of(Numero.begin(), Numero.end(), [](QChar C) { return C.isDigit(); });
    if (Numero.size() == 11 && SoDigitos)
        Problemas << QStringLiteral("O CPF %1 não é válido: os dígitos verificadores não conferem. Confira o "
                                    "número.")
                         .arg(FormataCpfCnpj(CpfCnpj));
    else if (Numero.size() == 14)
        Problemas << QStringLiteral(
                         "O CNPJ %1 não é válido: os dígitos verificadores não conferem. Confira o "
                         "número.")
                         .arg(FormataCpfCnpj(CpfCnpj));
    else
        Problemas << QStringLiteral("O CPF/CNPJ \"%1\" não é válido: informe os 11 dígitos do CPF ou os 14 "
                                    "caracteres do CNPJ.")
                         .arg(CpfCnpj.trimmed());
}

// An optional number of a fixed count of digits.
void ConfereDigitos(const QString& Valor, qsizetype Quantos, const QString& Problema,
                    QStringList& Problemas) {
    // Only digits are counted, so "74000-000" has 8 and passes, while "7400" is refused. An empty
    // value is accepted.
    if (!Valor.trimmed().isEmpty() && DigitosDoNumero(Valor).size() != Quantos)
        Problemas << Problema.arg(Valor.trimmed());
}

// The record's texts by the columns that hold them, for the trail.
QList<std::pair<const char*, QString>> PorColuna(const TDadosEmpresa& Dados) {
    // Grava compares Antes and Depois by index, so both lists must come from this one function in
    // the same order.
    return {{"NOME", Dados.Nome},         {"CPFCNPJ", Dados.CpfCnpj}, {"INSCRICAO", Dados.Inscricao},
            {"RUA", Dados.Rua},           {"NRO", Dados.Numero},      {"CPL", Dados.Complemento},
            {"BAIRRO", Dados.Bairro},     {"CEP", Dados.Cep},         {"CMUN", Dados.Municipio},
            {"TELEFONE", Dados.Telefone}, {"EMAIL", Dados.Email}};
}
} // namespace

TDadosEmpresa TDadosEmpresa::Le(DbConnection& Conexao, int IdcPessoa) {
    DbQuery Qry(&Conexao);
    Qry.SQL = QStringList{QStringLiteral("SELECT NOME, CPFCNPJ, INSCRICAO, RUA, NRO, CPL, BAIRRO, CEP, CMUN, "
                                         "TELEFONE, EMAIL FROM PESSOA WHERE IDC_PESSOA = ?;")};
    Qry.Params = {IdcPessoa};
    Qry.Open();
    TDadosEmpresa Dados;
    // No row gives the default-constructed record, with every field empty.
    if (Qry.Eof()) return Dados;
    auto Campo = [&](const char* Nome) { return Qry.FieldByName(QLatin1String(Nome)).AsString(); };
    Dados.Nome = Campo("NOME");
    Dados.CpfCnpj = Campo("CPFCNPJ");
    Dados.Inscricao = Campo("INSCRICAO");
    Dados.Rua = Campo("RUA");
    Dados.Numero = Campo("NRO");
    Dados.Complemento = Campo("CPL");
    Dados.Bairro = Campo("BAIRRO");
    Dados.Cep = CepGuardado(Campo("CEP"));
    Dados.Municipio = Campo("CMUN");
    Dados.Telefone = Campo("TELEFONE");
    Dados.Email = Campo("EMAIL");
    return Dados;
}

void TDadosEmpresa::Grava(DbConnection& Conexao, int IdcPessoa) const {
    // Checked before any transaction is opened, so a refused record writes nothing.
    const QStringList Erros = Problemas();
    if (!Erros.isEmpty())
        throw EVtmError(QStringLiteral("Os dados da empresa não foram gravados:\n") +
                        Erros.join(QLatin1Char('\n')));
    // Stored with whatever the caller stores in the same transaction, when it opened one.
    std::optional<TransactionGuard> Transacao;
    // The guard exists only when this call opened the transaction itself.
    if (!Conexao.InTransaction()) Transacao.emplace(Conexao);
    // Read inside the transaction, so it is the state the upsert replaces.
    const TDadosEmpresa Antes = Le(Conexao, IdcPessoa);
    DbQuery Pessoa(&Conexao);
    Pessoa.SQL = QStringList{QStringLiteral(
        "INSERT INTO PESSOA (IDC_PESSOA, NOME, CPFCNPJ, INSCRICAO, RUA, NRO, CPL, BAIRRO, CEP, CMUN, "
        "TELEFONE, "
        "EMAIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (IDC_PESSOA) DO UPDATE SET "
        "NOME = excluded.NOME, CPFCNPJ = excluded.CPFCNPJ, INSCRICAO = excluded.INSCRICAO, RUA = "
        "excluded.RUA, "
        "NRO = excluded.NRO, CPL = excluded.CPL, BAIRRO = excluded.BAIRRO, CEP = excluded.CEP, "
        "CMUN = excluded.CMUN, TELEFONE = excluded.TELEFONE, EMAIL = excluded.EMAIL;")};
    // The CPF/CNPJ is stored formatted by FormataCpfCnpj. CEP and municipality are stored as
    // integers built from their digits.
    Pessoa.Params = {IdcPessoa,          Texto(Nome),     Texto(FormataCpfCnpj(CpfCnpj)),
                     Texto(Inscricao),   Texto(Rua),      Texto(Numero),
                     Texto(Complemento), Texto(Bairro),   Inteiro(Cep),
                     Inteiro(Municipio), Texto(Telefone), Texto(Email)};
    // The upsert rewrites every column, so a field left blank clears the stored value to NULL.
    Pessoa.Open();
    DbQuery Empresa(&Conexao);
    Empresa.SQL = QStringList{QStringLiteral(
        "INSERT INTO PESSOA_EMPRESA (IDC_PESSOA) VALUES (?) ON CONFLICT (IDC_PESSOA) DO NOTHING;")};
    Empresa.Params = {IdcPessoa};
    // DO NOTHING: marking a person who is already a company changes nothing.
    Empresa.Open();
    // The person may be new, with the key the caller gave.
    Conexao.FollowGivenKeys(QStringLiteral("PESSOA"));
    // Compared as stored, so that a CPF typed without its punctuation is no change.
    TRegistroAuditoria Registro{TAcaoAuditoria::CadastroAlterado, QStringLiteral("PESSOA"),
                                QString::number(IdcPessoa)};
    const auto Eram = PorColuna(Antes), Ficaram = PorColuna(Le(Conexao, IdcPessoa));
    // An empty text is written to the trail as JSON null.
    auto Json = [](const QString& Texto) { return Texto.isEmpty() ? QJsonValue() : QJsonValue(Texto); };
    for (qsizetype Indice = 0; Indice < Eram.size(); ++Indice)
        if (Eram[Indice].second != Ficaram[Indice].second) {
            Registro.Antes.insert(QLatin1String(Eram[Indice].first), Json(Eram[Indice].second));
            Registro.Depois.insert(QLatin1String(Ficaram[Indice].first), Json(Ficaram[Indice].second));
        }
    // Antes and Depois always get the same keys, so checking Depois is enough. Nothing is recorded
    // when no column changed.
    if (!Registro.Depois.isEmpty()) RegistraAuditoria(Conexao, Registro);
    // Commits only a transaction this call opened. Otherwise the caller decides.
    if (Transacao) Transacao->Commit();
}

// True only when the trimmed name is empty or exactly "EMPRESA" (case-sensitive), and street,
// number, district, CEP and phone are all blank. CPF/CNPJ, registration, complement, municipality
// and e-mail are not looked at.
bool TDadosEmpresa::SemDadosProprios() const {
    const QString Proprio = Nome.trimmed();
    if (!Proprio.isEmpty() && Proprio != QLatin1String("EMPRESA")) return false;
    for (const QString* Campo : {&Rua, &Numero, &Bairro, &Cep, &Telefone})
        if (!Campo->trimmed().isEmpty()) return false;
    return true;
}

QStringList TDadosEmpresa::Problemas() const {
    QStringList Lista;
    if (Nome.trimmed().isEmpty()) Lista << QStringLiteral("Informe o nome da empresa.");
    ConfereCpfCnpj(CpfCnpj, Lista);
    ConfereDigitos(
        Cep, 8, QStringLiteral("O CEP \"%1\" não é válido: informe os 8 dígitos, como em 74000-000."), Lista);
    ConfereDigitos(
        Municipio, 7,
        QStringLiteral("O código do município \"%1\" não é válido: informe o código de 7 dígitos do "
                       "IBGE, como 5208707 (Goiânia)."),
        Lista);
    // Checked after trimming; an empty e-mail is accepted.
    if (!Email.trimmed().isEmpty() && !EmailValido(Email.trimmed()))
        Lista << QStringLiteral("O e-mail \"%1\" não parece um endereço válido: confira-o, como em "
                                "balanca@empresa.com.br.")
                     .arg(Email.trimmed());
    // The lengths of the table's columns.
    for (const auto& [Descricao, Valor, Maximo] : {std::tuple{"O nome", &Nome, 64},
                                                   {"A inscrição estadual", &Inscricao, 18},
                                                   {"A rua", &Rua, 64},
                                                   {"O número", &Numero, 9},
                                                   {"O complemento", &Complemento, 32},
                                                   {"O bairro", &Bairro, 64},
                                                   {"O telefone", &Telefone, 16},
                                                   {"O e-mail", &Email, 128}})
        if (Valor->trimmed().size() > Maximo)
            Lista << QStringLiteral("%1 tem %2 caracteres: use no máximo %3.")
                         .arg(QString::fromUtf8(Descricao))
                         .arg(Valor->trimmed().size())
                         .arg(Maximo);
    return Lista;
}
