#pragma once

#include <QString>

// The CPF (a person's tax number, 11 digits) and the CNPJ (a firm's: 12 characters, digits or, since
// July 2026, capital letters, then 2 check digits): their check digits and the way they are written.
// The registers of the company, drivers and customers share them.

// The digits of a number as typed, its punctuation and spaces left out; empty when it holds anything
// else, such as a letter.
QString DigitosDoNumero(const QString& Texto);

// The characters of a CPF or CNPJ as typed, letters in capitals, its own punctuation (".", "-", "/")
// and spaces left out; empty when it holds anything else, such as "_".
QString CpfCnpjSemPontuacao(const QString& Texto);

// What an edit of a CPF or CNPJ lets the operator type or paste.
inline constexpr const char* DigitacaoCpfCnpj = R"([0-9A-Za-z./\- ]*)";

// Whether the text is a CPF / a CNPJ whose two check digits match. A number of one repeated digit
// matches them too, and is no CPF or CNPJ.
bool CpfValido(const QString& Texto);
bool CnpjValido(const QString& Texto);

// The number written as a CPF (000.000.000-00) or a CNPJ (00.000.000/0000-00, its letters in
// capitals: 12.ABC.345/01DE-35), by how many characters it has; any other text comes back trimmed,
// as typed.
QString FormataCpfCnpj(const QString& Texto);
