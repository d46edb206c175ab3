#include "LeitorCsv.h"

#include "Windows1252.h"
#include "uAux.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
constexpr qsizetype TamanhoBloco = 64 * 1024;

// The separator the header's line uses more, quoted parts left out; ';' on a tie. The bytes are
// enough: the separators, quotes and line breaks are the same in UTF-8 and Windows-1252.
QChar SeparadorUsado(QByteArrayView Inicio) {
    qsizetype PontoEVirgula = 0, Virgula = 0;
    bool Aspas = false;
    for (const char C : Inicio) {
        if (C == '"')
            Aspas = !Aspas;
        else if (!Aspas && (C == '\n' || C == '\r'))
            break;
        else if (!Aspas && C == ';')
            ++PontoEVirgula;
        else if (!Aspas && C == ',')
            ++Virgula;
    }
    return Virgula > PontoEVirgula ? QLatin1Char(',') : QLatin1Char(';');
}

// With its byte-order mark, or the zero bytes that ASCII letters bring in it.
bool Utf16(QByteArrayView Inicio) {
    if (Inicio.startsWith("\xFF\xFE") || Inicio.startsWith("\xFE\xFF")) return true;
    if (Inicio.size() < 4) return false;
    const auto Zero = [&](qsizetype I) { return Inicio[I] == '\0'; };
    return (!Zero(0) && Zero(1) && !Zero(2) && Zero(3)) || (Zero(0) && !Zero(1) && Zero(2) && !Zero(3));
}
} // namespace

TLeitorCsv::TLeitorCsv(QIODevice& Arquivo) : FArquivo(Arquivo), FTamanho(Arquivo.size()) {
    EncheBloco();
    if (Utf16(FBloco))
        throw EVtmError(QStringLiteral("O arquivo está em UTF-16, que a importação não lê: salve o arquivo "
                                       "como UTF-8 ou Windows-1252."));
    if (FBloco.startsWith("\xEF\xBB\xBF")) FNoBloco = FPosicao = 3;
    FSeparador = SeparadorUsado(QByteArrayView(FBloco).sliced(FNoBloco));
    TRegistro Cabecalho;
    if (!Proximo(Cabecalho)) return;
    if (!Cabecalho.Recusa.isEmpty())
        throw EVtmError(
            QStringLiteral("O cabeçalho do arquivo tem mais de 1 MB: confira se o arquivo é mesmo "
                           "um CSV de cadastro."));
    FCabecalho = Cabecalho.Campos;
    for (QString& Nome : FCabecalho)
        Nome = Nome.trimmed();
}

bool TLeitorCsv::EncheBloco() {
    FBloco.resize(TamanhoBloco);
    const qint64 Lidos = FArquivo.read(FBloco.data(), TamanhoBloco);
    if (Lidos < 0)
        throw EVtmError(
            QStringLiteral(
                "Não foi possível ler o arquivo: %1. Confira se ele está acessível e tente de novo.")
                .arg(FArquivo.errorString()));
    FBloco.resize(Lidos);
    FNoBloco = 0;
    return Lidos > 0;
}

TLeitorCsv::TFim TLeitorCsv::LeTrecho(QByteArray& Trecho) {
    Trecho.clear();
    while (FNoBloco < FBloco.size() || EncheBloco()) {
        const char* Inicio = FBloco.constData() + FNoBloco;
        const char* Fim = Inicio + std::min(FBloco.size() - FNoBloco, TamanhoMaximo - Trecho.size());
        const char* Quebra = std::find_if(Inicio, Fim, [](char C) { return C == '\n' || C == '\r'; });
        Trecho.append(Inicio, Quebra - Inicio);
        const bool Achou = Quebra != Fim;
        const bool Cr = Achou && *Quebra == '\r';
        FNoBloco += Quebra - Inicio + Achou;
        FPosicao += Quebra - Inicio + Achou;
        if (Achou) {
            // CR LF is one line break, though a block may end between them.
            if (Cr && (FNoBloco < FBloco.size() || EncheBloco()) && FBloco[FNoBloco] == '\n') {
                ++FNoBloco;
                ++FPosicao;
            }
            return TFim::Linha;
        }
        if (Trecho.size() == TamanhoMaximo) return TFim::Pedaco;
    }
    return TFim::Arquivo;
}

QString TLeitorCsv::Decodifica(const QByteArray& Bytes) {
    FUtf8.resetState();
    QString Texto = FUtf8.decode(Bytes);
    if (!FUtf8.hasError()) return Texto;
    ++FLinhasWindows1252;
    return DeWindows1252(Bytes);
}

bool TLeitorCsv::Proximo(TRegistro& Registro) {
    Registro = {FLinha, {}, {}};
    QString Campo;
    bool CampoVazio = true;    // no character yet: a quote here opens a quoted field
    bool Aspas = false;        // inside a quoted field
    bool AspaPendente = false; // a quote inside one, closing it unless another follows
    qint64 LinhaDasAspas = 0;
    bool Comecou = false;
    qint64 Bytes = 0; // of the record's lines, their breaks left out
    // Past the limit, the rest of the record is only followed to its end, through its quotes.
    bool Descarta = false;
    const auto Acrescenta = [&](QChar C) {
        CampoVazio = false;
        if (!Descarta) Campo += C;
    };
    const auto FechaCampo = [&] {
        if (!Descarta) Registro.Campos << Campo;
        Campo.clear();
        CampoVazio = true;
    };
    QByteArray Trecho;
    for (;;) {
        const TFim Fim = LeTrecho(Trecho);
        if (!Comecou && Trecho.isEmpty() && Fim != TFim::Pedaco) {
            if (Fim == TFim::Arquivo) return false;
            Registro.Linha = ++FLinha; // a blank line is no record
            continue;
        }
        Comecou = true;
        Bytes += Trecho.size();
        if (!Descarta && Bytes > TamanhoMaximo) {
            Descarta = true;
            Registro.Campos.clear();
            Campo.clear();
            Registro.Recusa = QStringLiteral(
                "A linha tem mais de 1 MB: confira se as aspas se fecham e se os separadores estão certos.");
        }
        const QString Texto = Descarta ? QString::fromLatin1(Trecho) : Decodifica(Trecho);
        for (const QChar C : Texto) {
            if (AspaPendente) {
                AspaPendente = false;
                if (C == QLatin1Char('"')) {
                    Acrescenta(C);
                    continue;
                }
                Aspas = false;
            }
            if (Aspas) {
                if (C == QLatin1Char('"'))
                    AspaPendente = true;
                else
                    Acrescenta(C);
            } else if (C == QLatin1Char('"') && CampoVazio) {
                Aspas = true;
                LinhaDasAspas = FLinha;
            } else if (C == FSeparador) {
                FechaCampo();
            } else {
                Acrescenta(C);
            }
        }
        if (Fim == TFim::Pedaco) continue;
        if (AspaPendente) Aspas = AspaPendente = false;
        if (Fim == TFim::Arquivo) break;
        ++FLinha;
        if (!Aspas) break;
        Acrescenta(QLatin1Char('\n'));
    }
    if (Aspas)
        throw EVtmError(QStringLiteral("As aspas abertas na linha %1 não se fecham até o fim do arquivo: "
                                       "feche-as e importe o arquivo de novo.")
                            .arg(LinhaDasAspas));
    FechaCampo();
    return true;
}

void AbreCsv(QFile& Arquivo) {
    const QFileInfo Info(Arquivo.fileName());
    // Reading a device or a pipe could wait or grow without end; isFile() follows a link.
    if (Info.exists() && !Info.isFile())
        throw EVtmError(QStringLiteral("%1 não é um arquivo comum (é uma pasta, um dispositivo ou um canal): "
                                       "informe o arquivo CSV a importar.")
                            .arg(Arquivo.fileName()));
    if (!Arquivo.open(QIODevice::ReadOnly))
        throw EVtmError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                            .arg(Arquivo.fileName(), Arquivo.errorString()));
}
