/*
 * Forces what was written to a file onto the physical disk: FlushFileBuffers on Windows, fsync
 * elsewhere, through a freshly opened read-write handle.
 */
#include "GravacaoNoDisco.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

bool GravaNoDisco(const QString& Arquivo) {
    QFile Arq(Arquivo);
    if (!Arq.open(QIODevice::ReadWrite)) return false;
#ifdef Q_OS_WIN
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(Arq.handle()))) != 0;
#else
    return ::fsync(Arq.handle()) == 0;
#endif
}
