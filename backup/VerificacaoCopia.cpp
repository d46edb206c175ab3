/*
 * Opens a database file read-only to judge whether it can serve as a copy: the engine's
 * quick_check, then the count and newest DATAHORA of PESAGEM. PesagensNoArquivo only counts,
 * without the check. Both report failure as values rather than exceptions: VerificaCopia fills
 * Erro and leaves Ok false, PesagensNoArquivo returns -1 and logs the reason.
 */
#include "VerificacaoCopia.h"

#include "DbConnection.h"
#include "FieldValue.h"
#include "uAux.h"

#include <QDir>
#include <QFileInfo>

TCopiaVerificada VerificaCopia(const QString& Arquivo, const std::function<bool()>& Interrompe) {
    TCopiaVerificada Copia;
    const QString Nome = QDir::toNativeSeparators(Arquivo);
    // Opening a missing file would create it.
    if (!QFileInfo(Arquivo).isFile()) {
        Copia.Erro = QStringLiteral("O arquivo %1 não existe.").arg(Nome);
        return Copia;
    }
    try {
        DbConnection Conexao;
        Conexao.Database = Arquivo;
        // Read-only, so checking a copy never changes it.
        Conexao.ReadOnlyFile = true;
        Conexao.Open();
        if (Interrompe) Conexao.SetInterruptCheck(Interrompe);
        StatementPtr Exame = Conexao.Prepare(QStringLiteral("PRAGMA quick_check"));
        QStringList Problemas;
        // quick_check yields the single row "ok" for a sound file, otherwise one row per problem;
        // every row that is not "ok" is gathered.
        while (Exame->Step())
            if (Exame->Text(0) != QLatin1String("ok")) Problemas << Exame->Text(0);
        if (!Problemas.isEmpty()) {
            // The full list of problems goes to the log; the operator gets only the short message
            // below.
            AdicionaLog(QStringLiteral("%1: %2").arg(Nome, Problemas.join(QStringLiteral("; "))));
            Copia.Erro = QStringLiteral("O arquivo %1 está danificado.").arg(Nome);
            return Copia;
        }
        StatementPtr Pesagens =
            Conexao.Prepare(QStringLiteral("SELECT count(*), max(DATAHORA) FROM PESAGEM"));
        Pesagens->Step();
        Copia.Pesagens = Pesagens->Int64(0);
        // max() over an empty table is NULL, so Ultima stays invalid when the file holds no
        // weighings.
        if (!Pesagens->IsNull(1)) Copia.Ultima = TimestampFromStorage(Pesagens->Text(1));
        Copia.Ok = true;
    } catch (const std::exception& E) {
        // Any exception from opening, checking or counting becomes Erro, with Ok still false.
        Copia.Erro = ExceptionText(E);
    }
    return Copia;
}

qint64 PesagensNoArquivo(const QString& Arquivo) {
    if (!QFileInfo(Arquivo).isFile()) return -1;
    try {
        DbConnection Conexao;
        Conexao.Database = Arquivo;
        Conexao.ReadOnlyFile = true;
        Conexao.Open();
        StatementPtr Pesagens = Conexao.Prepare(QStringLiteral("SELECT count(*) FROM PESAGEM"));
        Pesagens->Step();
        return Pesagens->Int64(0);
    } catch (const std::exception& E) {
        AdicionaLog(ExceptionText(E));
        return -1;
    }
}
