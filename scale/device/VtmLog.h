#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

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

// What became of a log entry.
enum class TGravacaoLog {
    Gravada,
    SemPasta,   // the log's folder is missing: not written
    SemAcesso,  // the file could not be opened or written (a folder that refuses writing): not written
    Recomecada, // full and could not be moved aside: the log was emptied, then written
    Parada,     // full and could neither be moved aside nor emptied: not written
};

// Appends the bytes and a line break to a log file, moving it aside first when the entry would take
// it past Limite; a log that cannot be moved aside is emptied instead, and one that cannot be emptied
// either is not written, so that it never grows past Limite by more than one entry. Never creates
// folders and never fails outward: an entry that cannot be written is lost, and the result says why.
TGravacaoLog WriteLog(const QString& ArqTXT, const QByteArray& ABinaryString, bool Traduz,
                      const TLimiteLog& Limite = {});

// A log file that tells each way it fails once, through OnAviso, in words for the operator: a log
// that is not kept must not go unnoticed, nor be told at every entry.
class TArquivoLog {
public:
    const QString& Arquivo() const { return FArquivo; }
    // Another file: its troubles are told anew.
    void SetArquivo(const QString& Value);
    TLimiteLog Limite;
    std::function<void(const QString& Aviso)> OnAviso;

    void Grava(const QByteArray& AString, bool Traduz);

private:
    QString FArquivo;
    unsigned FAvisados = 0; // one bit for each TGravacaoLog told
};

// Bytes without the leading and trailing ones of code 0 to 32 (blanks and control bytes).
QByteArray TrimControl(const QByteArray& Bytes);
QString TrimControl(const QString& Text);

// A weight result as the shortest decimal text, with the locale's decimal separator.
QString FormatShortest(double Value);
