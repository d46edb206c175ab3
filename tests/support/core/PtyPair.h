#pragma once

#include "PeerThread.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Two pseudo-terminals joined by socat: the program opens Balanca() as its serial port and the
// peer plays the indicator on Indicador(). socat is part of the setup, so its absence is an error.
class PtyPair : public PeerThread {
public:
    PtyPair();
    ~PtyPair();

    // Empty once both ends are there and the indicator's end is open.
    const QString& Erro() const { return FErro; }
    QString Balanca() const { return FDir.filePath(QStringLiteral("balanca")); }
    QString Indicador() const { return FDir.filePath(QStringLiteral("indicador")); }
    // The cable pulled: the indicator's end closes and socat goes, leaving the program's end dead.
    void Desliga();

private:
    QTemporaryDir FDir;
    QProcess FSocat;
    QString FErro;
};
