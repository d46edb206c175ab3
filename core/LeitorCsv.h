#pragma once

#include <QByteArray>
#include <QStringList>

// A CSV file as spreadsheets save it, read a record at a time: the first record names the columns;
// fields are separated by ';' or ',' (whichever the first line uses more) and may be quoted, a
// quoted field holding separators, doubled quotes and line breaks; the text is UTF-8, with or
// without its byte-order mark, or else Windows-1252. Blank lines are skipped.
class TLeitorCsv {
public:
    struct TRegistro {
        int Linha = 0; // the file's line the record starts on, the header being line 1
        QStringList Campos;
    };

    explicit TLeitorCsv(const QByteArray& Conteudo);

    // The header's names, trimmed; empty for an empty file.
    const QStringList& Cabecalho() const { return FCabecalho; }
    QChar Separador() const { return FSeparador; }
    bool Utf8() const { return FUtf8; }
    // Reads the next record into Registro; false at the end of the file.
    bool Proximo(TRegistro& Registro);
    // How far the reading has come, of how far it goes, for a progress bar.
    qsizetype Posicao() const { return FPosicao; }
    qsizetype Tamanho() const { return FTexto.size(); }

private:
    bool FUtf8 = true; // before the text, which sets it as it is decoded
    QString FTexto;
    qsizetype FPosicao = 0;
    int FLinha = 1;
    QChar FSeparador = QLatin1Char(';');
    QStringList FCabecalho;
};
