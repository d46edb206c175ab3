/*
 * Reads and stores the backup settings through TConfiguracao. LeConfiguracaoBackup starts from
 * TConfiguracaoBackup's initialisers and replaces each one only with a usable stored value.
 * GravaConfiguracaoBackup writes all three keys in a single Grava call.
 */
#include "ConfiguracaoBackup.h"

#include "Configuracao.h"

namespace {
// The stored number, when it is one within Minimo and Maximo; Padrao otherwise.
int Numero(const TConfiguracao& Configuracao, const QString& Chave, int Padrao, int Minimo, int Maximo) {
    bool Ok = false;
    // A missing key reads as an empty text, which toInt refuses, so Padrao comes back. With a
    // range of 0 to 720, "48" gives 48, while "abc" or "-1" give Padrao.
    const int Valor = Configuracao.Valor(Chave, QString()).toInt(&Ok);
    return Ok && Valor >= Minimo && Valor <= Maximo ? Valor : Padrao;
}
} // namespace

TConfiguracaoBackup LeConfiguracaoBackup(const TConfiguracao& Configuracao) {
    TConfiguracaoBackup Backup;
    const QString Pasta = Configuracao.Valor(ChaveConfig::BackupPasta, QString()).trimmed();
    if (!Pasta.isEmpty()) Backup.Pasta = Pasta;
    // 24 * 30 caps the interval at 720 hours. 0 is accepted.
    Backup.IntervaloH = Numero(Configuracao, ChaveConfig::BackupIntervaloH, Backup.IntervaloH, 0, 24 * 30);
    Backup.Manter = Numero(Configuracao, ChaveConfig::BackupManter, Backup.Manter, 1, 1000);
    return Backup;
}

void GravaConfiguracaoBackup(TConfiguracao& Configuracao, const TConfiguracaoBackup& Backup) {
    Configuracao.Grava({{ChaveConfig::BackupPasta, Backup.Pasta},
                        {ChaveConfig::BackupIntervaloH, QString::number(Backup.IntervaloH)},
                        {ChaveConfig::BackupManter, QString::number(Backup.Manter)}});
}
