#pragma once

#include <QString>

// Where the station's copies are, kept beside its file (BACKUP.ini in the file's folder) as well as
// in its settings: a file that is lost or damaged can no longer say where its copies went.

// Records Pasta as the folder of the copies of the database file ArquivoBase.
void RegistraPastaCopias(const QString& ArquivoBase, const QString& Pasta);

// The folder of the copies of ArquivoBase as last recorded, or the default folder (Base/Backup) when
// none was; a relative folder is taken from the program's folder, as the settings take it.
QString PastaCopiasRegistrada(const QString& ArquivoBase);
