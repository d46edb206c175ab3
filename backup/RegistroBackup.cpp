/*
 * Stores and reads the copies' folder in BACKUP.ini beside the database file, through QSettings in
 * INI format.
 */
#include "RegistroBackup.h"

#include "ConfiguracaoBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString ChavePasta = QStringLiteral("backup/pasta");

QString ArquivoRegistro(const QString& ArquivoBase) {
    return QFileInfo(ArquivoBase).dir().filePath(QStringLiteral("BACKUP.ini"));
}
} // namespace

void RegistraPastaCopias(const QString& ArquivoBase, const QString& Pasta) {
    QSettings Registro(ArquivoRegistro(ArquivoBase), QSettings::IniFormat);
    // An unchanged folder is not set again, so the file is left untouched.
    if (Registro.value(ChavePasta).toString() == Pasta) return;
    Registro.setValue(ChavePasta, Pasta);
}

QString PastaCopiasRegistrada(const QString& ArquivoBase) {
    const QSettings Registro(ArquivoRegistro(ArquivoBase), QSettings::IniFormat);
    const QString Pasta = Registro.value(ChavePasta, TConfiguracaoBackup().Pasta).toString();
    // A relative path is resolved against the current directory at the moment of the call.
    return QDir::current().absoluteFilePath(Pasta);
}
