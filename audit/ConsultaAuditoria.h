#pragma once

#include "Auditoria.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class DbConnection;

// Which of the trail's rows the office looks at: a period of days (either end open), a user, an
// action, a weighing's number; each left empty takes every row.
struct TFiltroAuditoria {
    QDate De, Ate;
    qint64 Usuario = 0;
    std::optional<TAcaoAuditoria> Acao;
    std::optional<qint64> NumeroPesagem;
};

// A row of the trail as stored; ANTES and DEPOIS are JSON texts.
struct TLinhaAuditoria {
    qint64 Idc = 0;
    QDateTime DataHora;
    QString Estacao;
    QString Usuario; // the log-in of the moment
    QString Acao;    // the stored code (CodigoAcao)
    QString Tabela, Chave;
    std::optional<qint64> NumeroPesagem;
    QString Antes, Depois, Motivo;
};

// The row's columns as the office reads them, in the window and in the CSV's header.
QStringList TitulosAuditoria();

// The action's name for the office, or the stored code of one this program does not know.
QString NomeAcaoGravada(const QString& Codigo);

// The rows matching Filtro, newest first, from the one after Apos (the key of the previous page's last
// row; 0 for the first page), Tamanho at most. Read by key, so that a page far down costs what the
// first does.
std::vector<TLinhaAuditoria> PaginaAuditoria(DbConnection& Conexao, const TFiltroAuditoria& Filtro,
                                             qint64 Apos, int Tamanho);

// How many rows match Filtro.
qint64 ContaAuditoria(DbConnection& Conexao, const TFiltroAuditoria& Filtro);

// Someone the trail may name, for the filter's list.
struct TUsuarioAuditoria {
    qint64 IdcPessoa = 0;
    QString Login;
};
// The users who have access data, by log-in.
std::vector<TUsuarioAuditoria> UsuariosAuditoria(DbConnection& Conexao);
