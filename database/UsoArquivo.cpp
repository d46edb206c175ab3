#include "UsoArquivo.h"

#include "uAux.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

namespace {
// How long a start waits for another one's moment on the exclusive lock.
constexpr int EsperaMs = 3000;

QString PastaUsos(const QString& ArquivoBase) { return ArquivoBase + QStringLiteral(".uso"); }

// A lock that is stale only when its process is gone: a user works on the file for hours.
std::unique_ptr<QLockFile> Trava(const QString& Caminho) {
    auto Lock = std::make_unique<QLockFile>(Caminho);
    Lock->setStaleLockTime(0);
    return Lock;
}

QString Nativo(const QString& Caminho) { return QDir::toNativeSeparators(Caminho); }

// Who holds the lock Lock could not take, for the operator.
QString Quem(const QLockFile& Lock) {
    qint64 Processo = 0;
    QString Maquina, Programa;
    if (!Lock.getLockInfo(&Processo, &Maquina, &Programa)) return QStringLiteral("outro programa");
    return QStringLiteral("%1 (processo %2 em %3)")
        .arg(QFileInfo(Programa).completeBaseName(), QString::number(Processo), Maquina);
}
} // namespace

TUsoArquivo::TUsoArquivo() = default;
TUsoArquivo::TUsoArquivo(std::unique_ptr<QLockFile> Lock) : FTrava(std::move(Lock)) {}
TUsoArquivo::TUsoArquivo(TUsoArquivo&&) noexcept = default;
TUsoArquivo& TUsoArquivo::operator=(TUsoArquivo&&) noexcept = default;
TUsoArquivo::~TUsoArquivo() = default;

TUsoArquivo TUsoArquivo::Compartilhado(const QString& ArquivoBase) {
    const QString Pasta = PastaUsos(ArquivoBase);
    // The exclusive lock, held for a moment, keeps a restore from starting in between.
    const auto Geral = Trava(Pasta + QStringLiteral(".lock"));
    if (!Geral->tryLock(EsperaMs)) {
        if (Geral->error() == QLockFile::LockFailedError)
            throw EVtmError(QStringLiteral("Uma cópia de segurança está sendo restaurada em %1 por %2. "
                                           "Aguarde o fim da restauração e tente de novo.")
                                .arg(Nativo(ArquivoBase), Quem(*Geral)));
        AdicionaLog(QStringLiteral("Não foi possível marcar o uso de %1: a pasta não permite gravar.")
                        .arg(Nativo(ArquivoBase)));
        return {};
    }
    auto Uso = Trava(QDir(Pasta).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    if (!QDir().mkpath(Pasta) || !Uso->tryLock(0)) {
        AdicionaLog(QStringLiteral("Não foi possível marcar o uso de %1 em %2.")
                        .arg(Nativo(ArquivoBase), Nativo(Pasta)));
        return {};
    }
    return TUsoArquivo(std::move(Uso));
}

TUsoArquivo TUsoArquivo::Exclusivo(const QString& ArquivoBase) {
    const QString Pasta = PastaUsos(ArquivoBase);
    auto Geral = Trava(Pasta + QStringLiteral(".lock"));
    if (!Geral->tryLock(EsperaMs)) {
        if (Geral->error() == QLockFile::LockFailedError)
            throw EArquivoEmUso(QStringLiteral("Uma cópia de segurança está sendo restaurada em %1 por %2. "
                                               "Aguarde o fim da restauração e tente de novo.")
                                    .arg(Nativo(ArquivoBase), Quem(*Geral)));
        throw EVtmError(QStringLiteral("Não foi possível reservar o arquivo %1: verifique se o usuário pode "
                                       "gravar na pasta %2.")
                            .arg(Nativo(ArquivoBase), Nativo(QFileInfo(ArquivoBase).absolutePath())));
    }
    // A mark whose lock can be taken is of a process that died: taking it removes it.
    for (const QString& Nome : QDir(Pasta).entryList(QDir::Files | QDir::Hidden)) {
        if (Nome.endsWith(QLatin1String(".rmlock"))) continue;
        const auto Uso = Trava(QDir(Pasta).filePath(Nome));
        if (Uso->tryLock(0)) continue;
        if (Uso->error() == QLockFile::LockFailedError)
            throw EArquivoEmUso(QStringLiteral("O arquivo %1 está em uso por %2. Feche o programa e as "
                                               "ferramentas que o usam e tente de novo.")
                                    .arg(Nativo(ArquivoBase), Quem(*Uso)));
    }
    return TUsoArquivo(std::move(Geral));
}
