#include "LeitorCsv.h"

#include "Windows1252.h"

#include <QStringDecoder>

namespace {
// The text of the file: UTF-8 when it decodes as such, Windows-1252 otherwise.
QString Texto(QByteArrayView Bytes, bool& Utf8) {
    if (Bytes.startsWith("\xEF\xBB\xBF")) Bytes = Bytes.sliced(3);
    QStringDecoder Decodificador(QStringDecoder::Utf8);
    QString Decodificado = Decodificador.decode(Bytes);
    Utf8 = !Decodificador.hasError();
    return Utf8 ? Decodificado : DeWindows1252(Bytes);
}

// The separator the first line uses more, quoted parts left out; ';' on a tie.
QChar SeparadorUsado(const QString& Texto) {
    qsizetype PontoEVirgula = 0, Virgula = 0;
    bool Aspas = false;
    for (const QChar C : Texto) {
        if (C == QLatin1Char('"'))
            Aspas = !Aspas;
        else if (!Aspas && (C == QLatin1Char('\n') || C == QLatin1Char('\r')))
            break;
        else if (!Aspas && C == QLatin1Char(';'))
            ++PontoEVirgula;
        else if (!Aspas && C == QLatin1Char(','))
            ++Virgula;
    }
    return Virgula > PontoEVirgula ? QLatin1Char(',') : QLatin1Char(';');
}
} // namespace

TLeitorCsv::TLeitorCsv(const QByteArray& Conteudo) : FTexto(Texto(Conteudo, FUtf8)) {
    FSeparador = SeparadorUsado(FTexto);
    TRegistro Cabecalho;
    if (Proximo(Cabecalho)) FCabecalho = Cabecalho.Campos;
    for (QString& Nome : FCabecalho)
        Nome = Nome.trimmed();
}

bool TLeitorCsv::Proximo(TRegistro& Registro) {
    Registro.Campos.clear();
    Registro.Linha = FLinha;
    QString Campo;
    bool Aspas = false;
    const qsizetype Tamanho = FTexto.size();
    auto Seguinte = [&](qsizetype I) { return I + 1 < Tamanho ? FTexto[I + 1] : QChar(); };
    while (FPosicao < Tamanho) {
        const qsizetype I = FPosicao++;
        const QChar C = FTexto[I];
        if (C == QLatin1Char('\r') && Seguinte(I) == QLatin1Char('\n')) continue; // CRLF is one break
        if (Aspas) {
            if (C != QLatin1Char('"')) {
                if (C == QLatin1Char('\n')) ++FLinha;
                Campo += C;
            } else if (Seguinte(I) == QLatin1Char('"')) {
                Campo += C;
                ++FPosicao;
            } else {
                Aspas = false;
            }
        } else if (C == QLatin1Char('"') && Campo.isEmpty()) {
            Aspas = true;
        } else if (C == FSeparador) {
            Registro.Campos << Campo;
            Campo.clear();
        } else if (C == QLatin1Char('\n') || C == QLatin1Char('\r')) {
            ++FLinha;
            if (Registro.Campos.isEmpty() && Campo.isEmpty()) { // a blank line is no record
                Registro.Linha = FLinha;
                continue;
            }
            Registro.Campos << Campo;
            return true;
        } else {
            Campo += C;
        }
    }
    // The last record, when no line break ends the file.
    if (Registro.Campos.isEmpty() && Campo.isEmpty()) return false;
    Registro.Campos << Campo;
    return true;
}
