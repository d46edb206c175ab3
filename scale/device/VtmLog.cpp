#include "VtmLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {
// The log's N-th moved-aside file: Balanca.txt gives Balanca.1.txt.
QString ArquivoAntigo(const QFileInfo& Log, int N) {
    const QString Sufixo = Log.suffix().isEmpty() ? QString() : QLatin1Char('.') + Log.suffix();
    return Log.dir().filePath(QStringLiteral("%1.%2%3").arg(Log.completeBaseName()).arg(N).arg(Sufixo));
}

// Renames that fail (a file held open elsewhere) leave the log growing; writing goes on.
void MoveLog(const QString& ArqTXT, int Arquivos) {
    const QFileInfo Log(ArqTXT);
    if (Arquivos < 1) {
        QFile::remove(ArqTXT);
        return;
    }
    QFile::remove(ArquivoAntigo(Log, Arquivos));
    for (int N = Arquivos - 1; N >= 1; --N)
        QFile::rename(ArquivoAntigo(Log, N), ArquivoAntigo(Log, N + 1));
    QFile::rename(ArqTXT, ArquivoAntigo(Log, 1));
}
} // namespace

QByteArray TranslateUnprintable(const QByteArray& Bytes) {
    static const char* const Names[32] = {
        "NUL",   "SOH",   "STX",   "ETX",   nullptr, "ENQ",   "ACK", nullptr, "BS",    "TAB",   "LF",
        nullptr, "FF",    "CR",    nullptr, nullptr, nullptr, "WAK", nullptr, nullptr, nullptr, "NAK",
        nullptr, nullptr, nullptr, nullptr, nullptr, "ESC",   "FS",  "GS",    nullptr, nullptr};
    QByteArray Text;
    Text.reserve(Bytes.size() * 2);
    for (const char Char : Bytes) {
        const auto Code = static_cast<unsigned char>(Char);
        if (Code >= 32 && Code <= 126) {
            Text.append(Char);
        } else {
            Text.append('[');
            Text.append(Code < 32 && Names[Code] ? QByteArray(Names[Code]) : QByteArray::number(Code));
            Text.append(']');
        }
    }
    return Text;
}

void WriteLog(const QString& ArqTXT, const QByteArray& ABinaryString, bool Traduz, const TLimiteLog& Limite) {
    if (ArqTXT.isEmpty()) return;
    const QByteArray Bytes = Traduz ? TranslateUnprintable(ABinaryString) : ABinaryString;
    QFile File(ArqTXT);
    if (File.exists() && Bytes.isEmpty()) return;
    if (const qint64 Tamanho = File.size();
        Limite.Bytes > 0 && Tamanho > 0 && Tamanho + Bytes.size() + 2 > Limite.Bytes)
        MoveLog(ArqTXT, Limite.Arquivos);
    // QFile creates a missing file but never its folder, which is what the log wants.
    if (!File.open(QIODevice::ReadWrite | QIODevice::Append)) return;
    File.write(Bytes + "\r\n");
}

QByteArray TrimControl(const QByteArray& Bytes) {
    qsizetype Start = 0, End = Bytes.size();
    while (Start < End && static_cast<unsigned char>(Bytes[Start]) <= 32)
        ++Start;
    while (End > Start && static_cast<unsigned char>(Bytes[End - 1]) <= 32)
        --End;
    return Bytes.mid(Start, End - Start);
}

QString TrimControl(const QString& Text) {
    qsizetype Start = 0, End = Text.size();
    while (Start < End && Text[Start].unicode() <= 32)
        ++Start;
    while (End > Start && Text[End - 1].unicode() <= 32)
        --End;
    return Text.mid(Start, End - Start);
}

QString FormatShortest(double Value) {
    QLocale Locale;
    Locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return Locale.toString(Value, 'f', QLocale::FloatingPointShortest);
}
