#pragma once

#include <QHash>
#include <QString>

// The program's SQL speaks SQLite's parameters: ? (the next position), ?N and :name. The server
// takes $N. Quoted texts, quoted names and comments are left as they are, and so is a cast (::).
struct PgPlaceholders {
    QString Sql;                   // the statement with $N in place of each parameter
    int Count = 0;                 // how many positions the statement takes
    QHash<QString, int> Positions; // ":name" -> its position
};

PgPlaceholders TranslatePlaceholders(const QString& Sql);
