#pragma once

#include <QByteArrayView>
#include <QString>

// Windows-1252, the code page of Brazilian Windows: what scale indicators answer in and what
// spreadsheets save CSV files in. It differs from Latin-1 only in 0x80 to 0x9F.
char16_t Windows1252(unsigned char Byte);
QString DeWindows1252(QByteArrayView Bytes);
