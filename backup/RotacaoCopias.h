#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One of the program's own copies in the backup folder.
struct TCopiaNaPasta {
    QString Arquivo; // full path
    QDateTime Feita; // as its name says
};

// The name of a copy made at Quando: LOCAL-yyyyMMdd-HHmmss.DB.
QString NomeDaCopia(const QDateTime& Quando);

// The program's own copies in Pasta, newest first: only files named as NomeDaCopia names them, so
// that nothing else in the folder is ever taken for one.
std::vector<TCopiaNaPasta> CopiasNaPasta(const QString& Pasta);

// Which of Copias (newest first) go: all but the newest Manter and the newest of each of the last
// 12 months up to Hoje. Never the newest copy holding more weighings than the current file
// (PesagensAtuais), which may be all that is left of weighings lost since: PesagensDe reads a
// copy's weighings (-1 when it cannot), asked only as far as needed.
QStringList CopiasParaApagar(const std::vector<TCopiaNaPasta>& Copias, int Manter, const QDate& Hoje,
                             qint64 PesagensAtuais, const std::function<qint64(const QString&)>& PesagensDe);
