/*
 * Creates and removes empty marker files beside the station's file. Only their existence counts,
 * through PedeExameCompleto, so what they hold never matters.
 */
#include "MarcasArquivo.h"

#include "uAux.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
void Deixa(const QString& Marca) {
    QFile Arquivo(Marca);
    // Opening for writing creates the file empty, or empties one already there; closing is left to
    // QFile's destructor.
    if (!Arquivo.open(QIODevice::WriteOnly))
        AdicionaLog(QStringLiteral("Não foi possível criar %1: %2")
                        .arg(QDir::toNativeSeparators(Marca), Arquivo.errorString()));
}
} // namespace

QString MarcaEmUso(const QString& ArquivoBase) { return ArquivoBase + QStringLiteral(".em-uso"); }

QString MarcaDano(const QString& ArquivoBase) { return ArquivoBase + QStringLiteral(".verificar"); }

bool PedeExameCompleto(const QString& ArquivoBase) {
    return QFileInfo::exists(MarcaEmUso(ArquivoBase)) || QFileInfo::exists(MarcaDano(ArquivoBase));
}

void MarcaDanoRelatado(const QString& ArquivoBase) { Deixa(MarcaDano(ArquivoBase)); }

void LimpaMarcas(const QString& ArquivoBase) {
    // A missing mark makes its removal fail quietly, so clearing twice does no harm.
    QFile::remove(MarcaEmUso(ArquivoBase));
    QFile::remove(MarcaDano(ArquivoBase));
}

TMarcaEmUso::TMarcaEmUso(QString ArquivoBase) : FArquivoBase(std::move(ArquivoBase)) {
    Deixa(MarcaEmUso(FArquivoBase));
}

TMarcaEmUso::~TMarcaEmUso() { QFile::remove(MarcaEmUso(FArquivoBase)); }
