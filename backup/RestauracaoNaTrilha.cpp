/*
 * Carries a restore's details from the run that made it to the restored file's next start, through
 * a JSON mark beside the file. MarcaRestauracaoFeita writes the mark in one piece;
 * RegistraRestauracaoMarcada, given a connection to the restored file, turns it into one audit row
 * and then deletes it.
 */
#include "RestauracaoNaTrilha.h"

#include "Auditoria.h"
#include "DbConnection.h"
#include "uAux.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QScopeGuard>

namespace {
const QString FormatoData = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

QString MarcaRestauracao(const QString& ArquivoBase) { return ArquivoBase + QStringLiteral(".restaurada"); }

void MarcaRestauracaoFeita(const QString& ArquivoBase, const TRestauracaoFeita& Feita) {
    const QJsonObject Marca{{"COPIA", QDir::toNativeSeparators(Feita.Copia)},
                            {"SUBSTITUIDO", QDir::toNativeSeparators(Feita.DeLado)},
                            {"PESAGENS", Feita.Pesagens},
                            {"USUARIO", Feita.Usuario},
                            {"MOTIVO", Feita.Motivo},
                            {"RESTAURADA_EM", Feita.Quando.toString(FormatoData)}};
    QSaveFile Arquivo(MarcaRestauracao(ArquivoBase));
    // The mark is replaced whole on commit or not at all, so a half-written mark is never read
    // later.
    if (!Arquivo.open(QIODevice::WriteOnly) || Arquivo.write(QJsonDocument(Marca).toJson()) < 0 ||
        !Arquivo.commit())
        AdicionaLog(QStringLiteral("A restauração da cópia %1 não será registrada na auditoria: %2")
                        .arg(QDir::toNativeSeparators(Feita.Copia), Arquivo.errorString()));
}

void RegistraRestauracaoMarcada(DbConnection& Conexao) {
    QFile Arquivo(MarcaRestauracao(Conexao.Database));
    if (!Arquivo.exists() || !Arquivo.open(QIODevice::ReadOnly)) return;
    // A document that cannot be parsed, or is not an object, gives an empty object, and the row is
    // written with empty values.
    const QJsonObject Marca = QJsonDocument::fromJson(Arquivo.readAll()).object();
    Arquivo.close();
    QJsonObject Depois{{"ARQUIVO", Marca.value(QLatin1String("COPIA"))},
                       {"PESAGENS", Marca.value(QLatin1String("PESAGENS"))},
                       {"RESTAURADA_EM", Marca.value(QLatin1String("RESTAURADA_EM"))}};
    if (const QString DeLado = Marca.value(QLatin1String("SUBSTITUIDO")).toString(); !DeLado.isEmpty())
        Depois.insert(QLatin1String("SUBSTITUIDO"), DeLado);
    // The row names who asked for the restore, not who happens to start the program after it.
    const qint64 Atual = Conexao.Usuario;
    // The guard puts the current user back even when RegistraAuditoria throws.
    const auto Volta = qScopeGuard([&] { Conexao.Usuario = Atual; });
    Conexao.Usuario = Marca.value(QLatin1String("USUARIO")).toInteger();
    // If this throws, the removal below is skipped and the mark stays for the next start.
    RegistraAuditoria(Conexao, {TAcaoAuditoria::CopiaRestaurada,
                                {},
                                {},
                                std::nullopt,
                                {},
                                Depois,
                                Marca.value(QLatin1String("MOTIVO")).toString()});
    // The row stands either way; a mark left here is read again at the next call.
    if (!Arquivo.remove())
        AdicionaLog(QStringLiteral("A marca %1 não pôde ser apagada: %2")
                        .arg(QDir::toNativeSeparators(Arquivo.fileName()), Arquivo.errorString()));
}
