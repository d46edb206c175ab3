#pragma once

#include <QByteArray>
#include <QStringDecoder>
#include <QStringList>

class QFile;
class QIODevice;

// A CSV file as spreadsheets save it, read a record at a time as a stream: the first record names
// the columns; fields are separated by ';' or ',' (whichever the header's line uses more) and may be
// quoted, a quoted field holding separators, doubled quotes and line breaks. A line is ended by LF,
// CR LF or a lone CR, inside quotes too, as an editor shows it. Each line is read as UTF-8 when it
// is valid UTF-8 (a byte-order mark at the start left out), else as Windows-1252, so that one line
// saved by another program does not garble the rest; a UTF-16 file is refused. Blank lines are
// skipped. No more than one record of the file is held at a time.
class TLeitorCsv {
public:
    // The longest record read: a longer one is refused by itself, the rest of the file still read.
    static constexpr qsizetype TamanhoMaximo = 1024 * 1024;

    struct TRegistro {
        qint64 Linha = 0; // the file's line the record starts on, the header being line 1
        QStringList Campos;
        // Why the record was not read, its fields left out: it is longer than TamanhoMaximo.
        QString Recusa;
    };

    // Reads the header from Arquivo, open for reading. Raises EVtmError for a UTF-16 file, a header
    // longer than TamanhoMaximo and a file that cannot be read.
    explicit TLeitorCsv(QIODevice& Arquivo);

    // The header's names, trimmed; empty for an empty file.
    const QStringList& Cabecalho() const { return FCabecalho; }
    QChar Separador() const { return FSeparador; }
    // How many of the lines read so far were not UTF-8 and were read as Windows-1252.
    qint64 LinhasWindows1252() const { return FLinhasWindows1252; }
    // Reads the next record into Registro; false at the end of the file. Raises EVtmError for a
    // quote the file leaves open, naming its line, and for a file that cannot be read.
    bool Proximo(TRegistro& Registro);
    // How far the reading has come, of how far it goes, in bytes, for a progress bar.
    qint64 Posicao() const { return FPosicao; }
    qint64 Tamanho() const { return FTamanho; }

private:
    enum class TFim { Linha, Pedaco, Arquivo };
    // Reads into Trecho the bytes up to the next line break, which is consumed and left out: TFim::Linha.
    // A longer line than TamanhoMaximo comes in pieces of that size (TFim::Pedaco); TFim::Arquivo is the
    // end of the file, after the last line's bytes when no line break ends it.
    TFim LeTrecho(QByteArray& Trecho);
    bool EncheBloco();
    QString Decodifica(const QByteArray& Bytes);

    QIODevice& FArquivo;
    QByteArray FBloco; // what was read of the file and not yet consumed, from FNoBloco on
    qsizetype FNoBloco = 0;
    qint64 FPosicao = 0;
    qint64 FTamanho = 0;
    QStringDecoder FUtf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    qint64 FLinhasWindows1252 = 0;
    qint64 FLinha = 1;
    QChar FSeparador = QLatin1Char(';');
    QStringList FCabecalho;
};

// Opens the file for TLeitorCsv. Raises EVtmError, saying what to do, for a path that is not a
// regular file (a folder, a device such as /dev/zero, a pipe) or a file that cannot be read.
void AbreCsv(QFile& Arquivo);
