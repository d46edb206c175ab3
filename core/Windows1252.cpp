/*
 * Maps Windows-1252 bytes to UTF-16 one byte per character, so a converted text always has as many
 * characters as the input had bytes.
 */
#include "Windows1252.h"

char16_t Windows1252(unsigned char Byte) {
    static const char16_t Faixa80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Byte 0x85 reads Faixa80[5]; bytes such as 0x41 or 0xE9 pass through unchanged as their own
    // code point.
    return Byte >= 0x80 && Byte <= 0x9F ? Faixa80[Byte - 0x80] : char16_t(Byte);
}

QString DeWindows1252(QByteArrayView Bytes) {
    QString Texto(Bytes.size(), Qt::Uninitialized);
    QChar* Destino = Texto.data();
    for (const char Byte : Bytes)
        *Destino++ = QChar(Windows1252(static_cast<unsigned char>(Byte)));
    return Texto;
}
