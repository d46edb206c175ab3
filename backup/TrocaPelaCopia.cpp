/*
 * Replaces the station's file with a checked copy while holding the file exclusively. The copy is
 * verified first, then any existing file is put aside under a name built from "substituido" and
 * the time, and the copy is restored in its place. If restoring fails, the file put aside is moved
 * back and both messages are joined into one EVtmError.
 */
#include "TrocaPelaCopia.h"

#include "RestauracaoCopia.h"
#include "UsoArquivo.h"
#include "uAux.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString Motivo = QStringLiteral("substituido");
} // namespace

QString NomeDoSubstituido(const QString& ArquivoBase, const QDateTime& Agora) {
    return NomeDeLado(ArquivoBase, Motivo, Agora);
}

TRestauracao TrocaPelaCopia(const QString& Copia, const QString& ArquivoBase, const QDateTime& Agora) {
    // The exclusive hold lives in this local, so it spans every step below until the function
    // returns or throws.
    const TUsoArquivo Exclusivo = TUsoArquivo::Exclusivo(ArquivoBase);
    TRestauracao Restauracao;
    Restauracao.Restaurada = VerificaCopia(Copia);
    if (!Restauracao.Restaurada.Ok)
        throw EVtmError(QStringLiteral("A cópia %1 não pode ser restaurada: %2 O arquivo %3 continua como "
                                       "estava; escolha outra cópia.")
                            .arg(QDir::toNativeSeparators(Copia), Restauracao.Restaurada.Erro,
                                 QDir::toNativeSeparators(ArquivoBase)));
    // A file lost altogether has nothing to put aside.
    if (QFileInfo::exists(ArquivoBase)) Restauracao.DeLado = PoeArquivoDeLado(ArquivoBase, Motivo, Agora);
    try {
        RestauraCopia(Copia, Restauracao.Restaurada, ArquivoBase);
    } catch (const EVtmError& Falha) {
        QString Texto = Falha.Message();
        // With nothing put aside there is nothing to put back, so the restore's own error is
        // rethrown unchanged.
        if (Restauracao.DeLado.isEmpty()) throw;
        try {
            VoltaArquivoDeLado(Restauracao.DeLado, ArquivoBase);
            Texto += QStringLiteral(" O arquivo %1 continua como estava.")
                         .arg(QDir::toNativeSeparators(ArquivoBase));
        } catch (const EVtmError& Volta) {
            // When putting the file back also fails, the operator gets both failures in one
            // message instead of being told the file is unchanged.
            Texto += QLatin1Char(' ') + Volta.Message();
        }
        throw EVtmError(Texto);
    }
    return Restauracao;
}
