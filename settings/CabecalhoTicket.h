#pragma once

#include "DadosEmpresa.h"

#include <QStringList>

class DbConnection;
class TConfiguracao;

// The letterhead the ticket prints above the weighing: the text stored in the settings
// (ticket.cabecalho) or, while none is, the one made from the company's data, so that a company's
// new address reaches the ticket by itself.
namespace CabecalhoTicket {
inline constexpr int MaxLinhas = 4;
inline constexpr int MaxCaracteres = 1024;

// What a new station prints until its company has data of its own.
inline const QString Exemplo = QStringLiteral("BALANÇA MODELO LTDA - FULANO DE TAL\n"
                                              "RODOVIA BR-000, KM 0, ZONA RURAL\n"
                                              "CIDADE MODELO - GO\n"
                                              "(00) 0000-0000");

// The company's name; its street, number and district; its CEP and phone. Parts and lines without
// data are left out; the sample while the company has no data of its own.
QString Padrao(const TDadosEmpresa& Empresa);
// The letterhead in force: the stored one, else the company's default.
QString EmVigor(const TConfiguracao& Configuracao, const TDadosEmpresa& Empresa);
QString EmVigor(DbConnection& Conexao, int IdcEmpresa = IdcEmpresaPadrao);

// The text as it is stored and compared: line ends as \n, each line trimmed, no empty lines at the
// start or the end.
QString Normaliza(const QString& Texto);
// What is wrong with a letterhead, one sentence each; empty when it can be stored.
QStringList Problemas(const QString& Texto);
// Stores the letterhead in the caller's transaction when one is open, after checking it: a refused
// one raises, saying why, and nothing is stored. One equal to the company's default removes the key,
// so that the letterhead goes on following the company's data.
void Grava(TConfiguracao& Configuracao, const QString& Texto, const TDadosEmpresa& Empresa);
} // namespace CabecalhoTicket
