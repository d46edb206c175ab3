#pragma once

#include <QString>

class TConfiguracao;

// Where and how often the station's file is copied (backup.*): the folder (relative to the
// program's folder, or another disk), the hours between two automatic copies (0: none) and how many
// copies are kept besides one per month.
struct TConfiguracaoBackup {
    QString Pasta = QStringLiteral("Base/Backup");
    int IntervaloH = 24;
    int Manter = 30;
};

namespace ChaveConfig {
inline const QString BackupPasta = QStringLiteral("backup.pasta");
inline const QString BackupIntervaloH = QStringLiteral("backup.intervalo.h");
inline const QString BackupManter = QStringLiteral("backup.manter");
} // namespace ChaveConfig

// The stored settings; a missing or unreadable value keeps its default.
TConfiguracaoBackup LeConfiguracaoBackup(const TConfiguracao& Configuracao);
// Stores them all, in one go.
void GravaConfiguracaoBackup(TConfiguracao& Configuracao, const TConfiguracaoBackup& Backup);
