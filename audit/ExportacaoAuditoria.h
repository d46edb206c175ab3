#pragma once

#include "ConsultaAuditoria.h"

#include <functional>

class QIODevice;

// Told the rows written of how many there are; false stops the export where it is.
using TProgressoExportacao = std::function<bool(qint64 Feitas, qint64 Total)>;

// Writes every row of the trail matching Filtro to Destino, newest first, as Brazilian Excel opens a
// file by a double click: UTF-8 with a byte-order mark (as the program's own import reads it), ';'
// between fields, lines ended by CR LF, the header in Portuguese, dates as dd/MM/aaaa hh:mm:ss, a
// field holding ';', a quote or a line break in quotes. Read a page at a time. Returns the rows
// written; raises EVtmError when the file cannot be written or the database fails.
qint64 ExportaAuditoriaCsv(DbConnection& Conexao, const TFiltroAuditoria& Filtro, QIODevice& Destino,
                           const TProgressoExportacao& Progresso = {});
