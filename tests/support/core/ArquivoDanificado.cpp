/*
 * Damages a file in place in one of three ways: it overwrites a block at the file's midpoint, cuts
 * the file to a third of its size, or replaces its content with a line of text.
 */
#include "ArquivoDanificado.h"

#include <QFile>

void Danifica(const QString& Arquivo, TDano Dano) {
    QFile Arq(Arquivo);
    if (!Arq.open(QIODevice::ReadWrite)) qFatal("cannot open %s", qPrintable(Arquivo));
    const qint64 Tamanho = Arq.size();
    switch (Dano) {
    case TDano::Meio:
        // Past the header, into the tables' pages.
        Arq.seek(Tamanho / 2);
        Arq.write(QByteArray(4096, '\xA5'));
        break;
    case TDano::Truncado:
        Arq.resize(Tamanho / 3);
        break;
    case TDano::Texto:
        Arq.resize(0);
        Arq.write("Relatório de pesagens\n");
        break;
    }
}
