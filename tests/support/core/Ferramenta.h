#pragma once

#include <QString>
#include <QStringList>

// One run of one of the program's command-line tools: its exit status and the lines it printed.
struct TExecucao {
    int Status = -1;
    QStringList Saida, Erros;
};

// Runs Programa with Argumentos in the working folder and waits for its end, at most LimiteMs.
TExecucao ExecutaFerramenta(const QString& Programa, const QStringList& Argumentos, int LimiteMs = 120000);
