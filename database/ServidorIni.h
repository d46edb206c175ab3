#pragma once

#include <QString>

#include <optional>

// Base/SERVIDOR.ini: a station that works on the company's server instead of its own file.
//   [servidor]
//   conexao=host=servidor dbname=vortim user=portaria   (libpq's form, or service=NAME)
//   estacao=PORTARIA-A                                  (default: this machine's name)
// The password never goes in this file: libpq finds it in its own places (pgpass, PGPASSWORD).
struct TServidorIni {
    QString Conexao;
    QString Estacao;
};

// Base/SERVIDOR.ini under the working folder, as a full path.
QString ArquivoServidorIni();

// The file's settings; nothing when there is no such file. Raises EVtmError, saying what to do, when
// the file cannot be used: no connection, a password in it, a connection libpq cannot read.
std::optional<TServidorIni> LeServidorIni(const QString& Arquivo);

// A server's connection given on a tool's command line, checked before anything connects with it:
// raises EVtmError, saying what to do, when it holds a password (a command line is seen by every
// user of the PC) or libpq cannot read it.
void ConfereConexaoDeComando(const QString& Conexao);

// The name a station goes by when none is given: this machine's name.
QString EstacaoPadrao();
