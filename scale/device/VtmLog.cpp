/*
 * Writes the scale's log. Each entry is appended as one CRLF-ended line, with unprintable bytes
 * optionally shown as names or numbers. The file is rotated by renaming once the next entry would
 * pass the limit. WriteLog reports how each write ended, and TArquivoLog passes that result
 * through a bit set so that each kind of failure reaches OnAviso, worded by Aviso, only once per
 * file name. The trimming and number-formatting helpers stand apart from the log.
 */
#include "VtmLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {
// The log's N-th moved-aside file: Balanca.txt gives Balanca.1.txt.
QString ArquivoAntigo(const QFileInfo& Log, int N) {
    // A name with no extension gives "Balanca.1"; for "a.b.txt" the base is "a.b", giving
    // "a.b.1.txt".
    const QString Sufixo = Log.suffix().isEmpty() ? QString() : QLatin1Char('.') + Log.suffix();
    return Log.dir().filePath(QStringLiteral("%1.%2%3").arg(Log.completeBaseName()).arg(N).arg(Sufixo));
}

// Moves the log aside, the older files one number up; false when the log is still there (a file
// held open elsewhere, a folder that refuses renaming).
bool MoveLog(const QString& ArqTXT, int Arquivos) {
    const QFileInfo Log(ArqTXT);
    // When no files are to be kept, the log is deleted rather than renamed.
    if (Arquivos < 1) return QFile::remove(ArqTXT);
    QFile::remove(ArquivoAntigo(Log, Arquivos));
    // Highest number first, so no rename lands on a file not yet moved. With 5 kept, .5 is
    // deleted, .4 becomes .5, and so on down to the log becoming .1. Failures of these renames are
    // ignored; only the log's own move decides the result.
    for (int N = Arquivos - 1; N >= 1; --N)
        QFile::rename(ArquivoAntigo(Log, N), ArquivoAntigo(Log, N + 1));
    return QFile::rename(ArqTXT, ArquivoAntigo(Log, 1));
}

QString Aviso(TGravacaoLog Gravacao, const QString& ArqTXT) {
    const QString Arquivo = QDir::toNativeSeparators(QFileInfo(ArqTXT).absoluteFilePath());
    const QString Pasta = QDir::toNativeSeparators(QFileInfo(ArqTXT).absolutePath());
    switch (Gravacao) {
    case TGravacaoLog::SemPasta:
        return QStringLiteral(
                   "O log da balança não é gravado: a pasta %1 não existe. Crie-a para guardar o log.")
            .arg(Pasta);
    case TGravacaoLog::SemAcesso:
        return QStringLiteral("O log da balança não é gravado: não foi possível gravar em %1. Verifique se a "
                              "pasta permite gravação e se há espaço no disco.")
            .arg(Arquivo);
    case TGravacaoLog::Recomecada:
        return QStringLiteral("O log da balança chegou ao limite e não pôde ser renomeado: foi esvaziado e "
                              "recomeçado. Feche o programa que mantém %1 aberto, ou permita renomear na "
                              "pasta, para guardar os logs anteriores.")
            .arg(Arquivo);
    case TGravacaoLog::Parada:
        return QStringLiteral(
                   "O log da balança chegou ao limite e não pôde ser renomeado nem esvaziado: deixou "
                   "de ser gravado. Feche o programa que mantém %1 aberto ou verifique as "
                   "permissões da pasta.")
            .arg(Arquivo);
    case TGravacaoLog::Gravada:
        break;
    }
    // Gravada needs no warning, so its text is empty.
    return {};
}
} // namespace

QByteArray TranslateUnprintable(const QByteArray& Bytes) {
    static const char* const Names[32] = {
        "NUL",   "SOH",   "STX",   "ETX",   nullptr, "ENQ",   "ACK", nullptr, "BS",    "TAB",   "LF",
        nullptr, "FF",    "CR",    nullptr, nullptr, nullptr, "WAK", nullptr, nullptr, nullptr, "NAK",
        nullptr, nullptr, nullptr, nullptr, nullptr, "ESC",   "FS",  "GS",    nullptr, nullptr};
    QByteArray Text;
    // A printable byte takes one character and a bracketed one several, so twice the size is only
    // a starting guess.
    Text.reserve(Bytes.size() * 2);
    for (const char Char : Bytes) {
        const auto Code = static_cast<unsigned char>(Char);
        if (Code >= 32 && Code <= 126) {
            Text.append(Char);
        } else {
            Text.append('[');
            // Codes below 32 whose table entry is null, and codes 127 to 255, are written as their
            // decimal value: byte 200 gives "[200]".
            Text.append(Code < 32 && Names[Code] ? QByteArray(Names[Code]) : QByteArray::number(Code));
            Text.append(']');
        }
    }
    return Text;
}

TGravacaoLog WriteLog(const QString& ArqTXT, const QByteArray& ABinaryString, bool Traduz,
                      const TLimiteLog& Limite) {
    // No log file set: nothing is written and nothing is warned.
    if (ArqTXT.isEmpty()) return TGravacaoLog::Gravada;
    const QByteArray Bytes = Traduz ? TranslateUnprintable(ABinaryString) : ABinaryString;
    QFile File(ArqTXT);
    // An empty entry is skipped for an existing log; a missing log is still created, holding just
    // a line break.
    if (File.exists() && Bytes.isEmpty()) return TGravacaoLog::Gravada;
    TGravacaoLog Gravacao = TGravacaoLog::Gravada;
    // QFile::size is 0 for a missing file.
    const qint64 Tamanho = File.size();
    // The 2 counts the CRLF. With the default limit of 10485760, a 10485700-byte log and a
    // 100-byte entry give 10485802, so the log is moved first. An empty log is never full, so a
    // single entry larger than the limit is still written.
    const bool Cheio = Limite.Bytes > 0 && Tamanho > 0 && Tamanho + Bytes.size() + 2 > Limite.Bytes;
    if (Cheio && !MoveLog(ArqTXT, Limite.Arquivos)) {
        // Started over rather than grown without limit; not written at all when even that fails.
        if (!File.resize(0)) return TGravacaoLog::Parada;
        Gravacao = TGravacaoLog::Recomecada;
    }
    // QFile creates a missing file but never its folder, which is what the log wants.
    if (!File.open(QIODevice::ReadWrite | QIODevice::Append))
        return QFileInfo(ArqTXT).absoluteDir().exists() ? TGravacaoLog::SemAcesso : TGravacaoLog::SemPasta;
    const QByteArray Linha = Bytes + "\r\n";
    // A partial write counts as not written.
    if (File.write(Linha) != Linha.size()) return TGravacaoLog::SemAcesso;
    return Gravacao;
}

void TArquivoLog::SetArquivo(const QString& Value) {
    // Setting the same name again keeps the warnings already told.
    if (Value == FArquivo) return;
    FArquivo = Value;
    FAvisados = 0;
}

void TArquivoLog::Grava(const QByteArray& AString, bool Traduz) {
    const TGravacaoLog Gravacao = WriteLog(FArquivo, AString, Traduz, Limite);
    // One bit per result: Recomecada, enum value 3, is bit 8.
    const unsigned Bit = 1u << unsigned(Gravacao);
    if (Gravacao == TGravacaoLog::Gravada || (FAvisados & Bit)) return;
    // The bit is set even when OnAviso is empty, so that failure is not told later either.
    FAvisados |= Bit;
    if (OnAviso) OnAviso(Aviso(Gravacao, FArquivo));
}

QByteArray TrimControl(const QByteArray& Bytes) {
    qsizetype Start = 0, End = Bytes.size();
    // Bytes of code 32 or less are cut at both ends; input made only of them gives an empty array.
    while (Start < End && static_cast<unsigned char>(Bytes[Start]) <= 32)
        ++Start;
    while (End > Start && static_cast<unsigned char>(Bytes[End - 1]) <= 32)
        --End;
    return Bytes.mid(Start, End - Start);
}

QString TrimControl(const QString& Text) {
    qsizetype Start = 0, End = Text.size();
    // Only code points of 32 or less are cut; characters above 126 stay.
    while (Start < End && Text[Start].unicode() <= 32)
        ++Start;
    while (End > Start && Text[End - 1].unicode() <= 32)
        --End;
    return Text.mid(Start, End - Start);
}

QString FormatShortest(double Value) {
    QLocale Locale;
    Locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Gives the shortest digits that read back as the same double, in the default locale and
    // without grouping. So 1234.5 gives "1234,5" where the separator is a comma, and 0.1 never
    // shows as 0.100000.
    return Locale.toString(Value, 'f', QLocale::FloatingPointShortest);
}
