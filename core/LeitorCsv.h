#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// A CSV file as spreadsheets save it: the first record names the columns; fields are separated by
// ';' or ',' (whichever the first line uses more) and may be quoted, a quoted field holding
// separators, doubled quotes and line breaks; the text is UTF-8, with or without its byte-order
// mark, or else Windows-1252. Blank lines are skipped.
struct TArquivoCsv {
    struct Registro {
        int Linha; // the file's line the record starts on, the header being line 1
        QStringList Campos;
    };
    QStringList Cabecalho;
    QList<Registro> Registros;
    QChar Separador = QLatin1Char(';');
    bool Utf8 = true;

    static TArquivoCsv Le(const QByteArray& Conteudo);
};
