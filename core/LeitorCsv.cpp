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

TArquivoCsv TArquivoCsv::Le(const QByteArray& Conteudo) {
    TArquivoCsv Arquivo;
    const QString Dados = Texto(Conteudo, Arquivo.Utf8);
    Arquivo.Separador = SeparadorUsado(Dados);
    QList<Registro> Todos;
    QStringList Campos;
    QString Campo;
    bool Aspas = false;
    int Linha = 1, Inicio = 1;
    auto FimDeLinha = [&] {
        if (!Campos.isEmpty() || !Campo.isEmpty()) { // a blank line is no record
            Campos << Campo;
            Todos.append({Inicio, Campos});
        }
        Campos.clear();
        Campo.clear();
        Inicio = ++Linha;
    };
    const qsizetype Tamanho = Dados.size();
    auto Proximo = [&](qsizetype I) { return I + 1 < Tamanho ? Dados[I + 1] : QChar(); };
    for (qsizetype I = 0; I < Tamanho; ++I) {
        const QChar C = Dados[I];
        if (C == QLatin1Char('\r') && Proximo(I) == QLatin1Char('\n')) continue; // CRLF is one break
        if (Aspas) {
            if (C != QLatin1Char('"')) {
                if (C == QLatin1Char('\n')) ++Linha;
                Campo += C;
            } else if (Proximo(I) == QLatin1Char('"')) {
                Campo += C;
                ++I;
            } else {
                Aspas = false;
            }
        } else if (C == QLatin1Char('"') && Campo.isEmpty()) {
            Aspas = true;
        } else if (C == Arquivo.Separador) {
            Campos << Campo;
            Campo.clear();
        } else if (C == QLatin1Char('\n') || C == QLatin1Char('\r')) {
            FimDeLinha();
        } else {
            Campo += C;
        }
    }
    FimDeLinha();
    if (!Todos.isEmpty()) {
        Arquivo.Cabecalho = Todos.takeFirst().Campos;
        for (QString& Nome : Arquivo.Cabecalho)
            Nome = Nome.trimmed();
    }
    Arquivo.Registros = std::move(Todos);
    return Arquivo;
}
