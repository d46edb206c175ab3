#pragma once

#include <QString>

// The postal code (CEP), the phone and the e-mail of an address, as the registers of the company, drivers and
// customers share them.

// A CEP of 8 digits, as typed, written 00000-000; any other text comes back trimmed, as typed.
QString FormataCep(const QString& Texto);

// A CEP as the table's integer column keeps it, its leading zeros dropped (01310-100 is kept as
// 1310100), written 00000-000; a value of no digits or of too many comes back trimmed.
QString CepGuardado(const QString& Valor);

// A Brazilian phone, area code and number, written (44) 3333-4444 for 10 digits or (44) 99999-8888
// for 11; any other text comes back trimmed, as typed (an area code never starts with 0: 0800
// numbers stay as typed).
QString FormataTelefone(const QString& Texto);

// Whether the text has the form of an e-mail address: a name, "@", and a domain with a dot inside.
bool EmailValido(const QString& Texto);
