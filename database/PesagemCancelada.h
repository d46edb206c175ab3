#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <unordered_set>

class DbConnection;

// A voided weighing keeps every row it had; its void (PESAGEM_CANCELAMENTO) says when, by whom and
// why, and is never changed or undone.
struct TCancelamento {
    QDateTime DataHora;
    qint64 IdcUsuario = 0;
    QString Motivo;
};

// What the card and the ticket of a voided weighing show.
inline const QString MarcaCancelada = QStringLiteral("CANCELADA");

// The void of the weighing with key IdcPesagem; none while it stands.
std::optional<TCancelamento> CancelamentoDe(DbConnection& Conexao, qint64 IdcPesagem);

// The keys of every voided weighing: few, however many weighings there are.
std::unordered_set<qint64> ChavesCanceladas(DbConnection& Conexao);

// An SQL condition true when the weighing whose key is the expression Chave ("p.IDC_PESAGEM") was
// voided: one look-up by key, cheap in a page's or an open weighings' read.
QString CondicaoCancelada(const QString& Chave);
