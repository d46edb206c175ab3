#pragma once

#include "TestSupport.h"

// Every row of the weighings' tables in the file (the weighing, its snapshots, its readings and
// the vehicle-driver links), each column as SQL gives it, for comparing byte for byte.
inline QStringList LinhasPesagem(const QString& Arquivo) {
    QStringList Linhas;
    for (const char* Tabela : {"PESAGEM", "PESAGEM_EMPRESA", "PESAGEM_USUARIO", "PESAGEM_OPERADOR",
                               "PESAGEM_VEICULO", "PESAGEM_MOTORISTA", "PESAGEM_PESSOA", "PESAGEM_LOCAL",
                               "PESAGEM_PRODUTO", "PESAGEM_LEITURA", "PESAGEM_VEICULO_MOTORISTA"})
        Linhas << QLatin1String(Tabela) + QLatin1Char(':')
               << RowsFromFile(Arquivo,
                               QStringLiteral("SELECT * FROM %1 ORDER BY ROWID").arg(QLatin1String(Tabela)));
    return Linhas;
}
