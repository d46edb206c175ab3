/*
 * Runs a tool as a child process, kills it if it passes the time limit, and returns its exit code
 * along with its non-empty output and error lines.
 */
#include "Ferramenta.h"

#include <QProcess>

TExecucao ExecutaFerramenta(const QString& Programa, const QStringList& Argumentos, int LimiteMs) {
    QProcess Processo;
    Processo.start(Programa, Argumentos);
    if (!Processo.waitForFinished(LimiteMs)) Processo.kill();
    // A crash or a kill after the limit is not a normal exit, so the status is -1 then.
    return {Processo.exitStatus() == QProcess::NormalExit ? Processo.exitCode() : -1,
            QString::fromUtf8(Processo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QString::fromUtf8(Processo.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
}
