#pragma once

#include <QByteArray>
#include <QString>

// Control bytes of the scale protocols.
namespace VtmBytes {
inline constexpr char SOH = 0x01;
inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;
inline constexpr char ENQ = 0x05;
inline constexpr char TAB = 0x09;
inline constexpr char LF = 0x0A;
inline constexpr char CR = 0x0D;
} // namespace VtmBytes

// Bytes as readable text: control bytes by name ("[STX]"), other unprintable ones by value ("[200]").
QByteArray TranslateUnprintable(const QByteArray& Bytes);

// How large a log grows before it is moved aside (Balanca.txt to Balanca.1.txt, the older ones one
// number up), and how many moved-aside files are kept. Bytes of 0 or less: no limit.
struct TLimiteLog {
    qint64 Bytes = 10LL * 1024 * 1024;
    int Arquivos = 5;
};

// Appends the bytes and a line break to a log file, moving it aside first when the entry would take
// it past Limite. Never creates folders and never fails outward: an entry that cannot be written is
// lost.
void WriteLog(const QString& ArqTXT, const QByteArray& ABinaryString, bool Traduz,
              const TLimiteLog& Limite = {});

// Bytes without the leading and trailing ones of code 0 to 32 (blanks and control bytes).
QByteArray TrimControl(const QByteArray& Bytes);
QString TrimControl(const QString& Text);

// A weight result as the shortest decimal text, with the locale's decimal separator.
QString FormatShortest(double Value);
