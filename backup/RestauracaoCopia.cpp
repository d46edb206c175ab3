/*
 * Moves the station's file aside, brings it back, or writes a checked copy in its place, and finds
 * the newest copy that passes VerificaCopia. Files are only renamed, never deleted, and the
 * engine's side files travel with the database they belong to. Failures the operator must act on
 * raise EVtmError; moving the side files only logs.
 */
#include "RestauracaoCopia.h"

#include "uAux.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// What the engine may leave beside a database file: a rollback journal, or a log and its index.
const char* const SufixosDoMotor[] = {"-journal", "-wal", "-shm"};

QString Nativo(const QString& Caminho) { return QDir::toNativeSeparators(Caminho); }

// A journal goes with its file: it belongs to that file and to no other.
void MoveDiarios(const QString& De, const QString& Para) {
    // Each suffix is tried on its own; one that cannot move is logged and the others still move.
    for (const char* Sufixo : SufixosDoMotor) {
        const QString Diario = De + QLatin1String(Sufixo);
        if (QFileInfo::exists(Diario) && !QFile::rename(Diario, Para + QLatin1String(Sufixo)))
            AdicionaLog(QStringLiteral("Não foi possível mover %1 para junto de %2.")
                            .arg(Nativo(Diario), Nativo(Para)));
    }
}
} // namespace

QString NomeDeLado(const QString& ArquivoBase, const QString& Motivo, const QDateTime& Agora) {
    const QFileInfo Info(ArquivoBase);
    QString DeLado = Info.dir().filePath(
        QStringLiteral("%1-%2-%3.DB")
            .arg(Info.completeBaseName(), Motivo, Agora.toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    // Never over another file put aside: a second one in the same second gets a number.
    for (int Numero = 2; QFileInfo::exists(DeLado); ++Numero)
        DeLado = Info.dir().filePath(
            QStringLiteral("%1-%2-%3-%4.DB")
                .arg(Info.completeBaseName(), Motivo, Agora.toString(QStringLiteral("yyyyMMdd-HHmmss")))
                .arg(Numero));
    return DeLado;
}

QString PoeArquivoDeLado(const QString& ArquivoBase, const QString& Motivo, const QDateTime& Agora) {
    const QFileInfo Info(ArquivoBase);
    const QString DeLado = NomeDeLado(ArquivoBase, Motivo, Agora);
    // QFile::rename refuses an existing target, and NomeDeLado chose a free name; on failure
    // nothing has moved yet.
    if (!QFile::rename(ArquivoBase, DeLado))
        throw EVtmError(
            QStringLiteral("Não foi possível mover o arquivo %1 para %2. Feche outros programas que "
                           "o estejam usando e verifique se o usuário pode gravar na pasta %3.")
                .arg(Nativo(ArquivoBase), Nativo(DeLado), Nativo(Info.absolutePath())));
    // Side files follow only once the database has moved, so they are never parted from a file
    // still in place.
    MoveDiarios(ArquivoBase, DeLado);
    AdicionaLog(QStringLiteral("Arquivo %1 posto de lado como %2.").arg(Nativo(ArquivoBase), Nativo(DeLado)));
    return DeLado;
}

void VoltaArquivoDeLado(const QString& DeLado, const QString& ArquivoBase) {
    // Fails when ArquivoBase already exists, since QFile::rename never overwrites; DeLado then
    // stays where it was.
    if (!QFile::rename(DeLado, ArquivoBase))
        throw EVtmError(QStringLiteral("O arquivo %1 não pôde voltar ao seu lugar. Feche outros programas "
                                       "que o estejam usando e renomeie-o para %2.")
                            .arg(Nativo(DeLado), Nativo(ArquivoBase)));
    MoveDiarios(DeLado, ArquivoBase);
    AdicionaLog(QStringLiteral("Arquivo %1 de volta como %2.").arg(Nativo(DeLado), Nativo(ArquivoBase)));
}

void RestauraCopia(const QString& Copia, const TCopiaVerificada& Verificacao, const QString& ArquivoBase) {
    if (!Verificacao.Ok)
        throw EVtmError(
            QStringLiteral("A cópia %1 não pode ser restaurada: %2").arg(Nativo(Copia), Verificacao.Erro));
    QFile Origem(Copia);
    QSaveFile Destino(ArquivoBase);
    // The file's name appears only once the whole copy is on the disk.
    bool Copiou = Origem.open(QIODevice::ReadOnly) && Destino.open(QIODevice::WriteOnly);
    // Copied in 1 MiB blocks; an empty read before the end, or a short write, stops the loop as a
    // failure.
    while (Copiou && !Origem.atEnd()) {
        const QByteArray Bloco = Origem.read(1 << 20);
        Copiou = !Bloco.isEmpty() && Destino.write(Bloco) == Bloco.size();
    }
    // Without commit, QSaveFile discards its temporary file, so ArquivoBase never appears half
    // written.
    if (!Copiou || !Destino.commit())
        throw EVtmError(
            QStringLiteral("Não foi possível gravar %1 a partir da cópia %2: %3. Verifique o espaço "
                           "livre no disco.")
                .arg(Nativo(ArquivoBase), Nativo(Copia),
                     Destino.error() != QFileDevice::NoError ? Destino.errorString() : Origem.errorString()));
    AdicionaLog(QStringLiteral("Cópia %1 restaurada em %2 (%3 pesagens).")
                    .arg(Nativo(Copia), Nativo(ArquivoBase))
                    .arg(Verificacao.Pesagens));
}

std::optional<TCopiaBoa> CopiaBoaMaisNova(const QString& Pasta, const std::function<bool()>& Interrompe) {
    // CopiasNaPasta gives newest first, so the first copy that passes is the newest good one; each
    // failing copy is logged and the next older one tried.
    for (const TCopiaNaPasta& Copia : CopiasNaPasta(Pasta)) {
        // An interruption ends the search with no copy, as if none passed.
        if (Interrompe && Interrompe()) break;
        TCopiaVerificada Verificacao = VerificaCopia(Copia.Arquivo, Interrompe);
        if (Verificacao.Ok) return TCopiaBoa{Copia, std::move(Verificacao)};
        AdicionaLog(QStringLiteral("Cópia %1 recusada: %2").arg(Nativo(Copia.Arquivo), Verificacao.Erro));
    }
    return std::nullopt;
}
