/*
 * Keeps the highest ticket number ever issued in a text file in the copies' folder and reconciles
 * it with the file's PESAGEM table. ConfereNumeracao runs at the start on the program's
 * connection; TNumeroEmitido::Anota runs after each save, reading the maximum on the caller's
 * thread and writing on a single-thread pool. Every write goes through GravaNumeroEmitido, which
 * only ever raises the kept number.
 */
#include "NumeroEmitido.h"

#include "DbConnection.h"
#include "uAux.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString ArquivoNumero(const QString& Pasta) {
    return QDir(Pasta).filePath(QStringLiteral("ULTIMO-NUMERO.txt"));
}

qint64 Maximo(DbConnection& Conexao, const QString& Select) {
    StatementPtr Consulta = Conexao.Prepare(Select);
    Consulta->Step();
    // max() over an empty table gives one NULL row, read here as 0.
    return Consulta->IsNull(0) ? 0 : Consulta->Int64(0);
}

qint64 MaiorNumero(DbConnection& Conexao) {
    return Maximo(Conexao, QStringLiteral("SELECT max(NUMERO) FROM PESAGEM"));
}
} // namespace

qint64 LeNumeroEmitido(const QString& Pasta) {
    QFile Arquivo(ArquivoNumero(Pasta));
    if (!Arquivo.open(QIODevice::ReadOnly)) return 0;
    // Only the first line is read; text that is not a number converts to 0, the same as a missing
    // file.
    return Arquivo.readLine(32).trimmed().toLongLong();
}

bool GravaNumeroEmitido(const QString& Pasta, qint64 Numero) {
    // An equal or lower number counts as success without writing, so a late or repeated write
    // never lowers the kept number.
    if (Numero <= LeNumeroEmitido(Pasta)) return true;
    // As a copy does, the folder is made when where it goes is there.
    if (!QFileInfo::exists(Pasta)) QDir().mkdir(Pasta);
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves the previous number whole.
    QSaveFile Arquivo(ArquivoNumero(Pasta));
    return Arquivo.open(QIODevice::WriteOnly) && Arquivo.write(QByteArray::number(Numero) + '\n') > 0 &&
           Arquivo.commit();
}

void ConfereNumeracao(DbConnection& Conexao, const QString& Pasta) {
    const qint64 Emitido = LeNumeroEmitido(Pasta);
    const qint64 NoArquivo = MaiorNumero(Conexao);
    const qint64 Piso = Conexao.HasTable(QStringLiteral("NUMERACAO_PISO"))
                            ? Maximo(Conexao, QStringLiteral("SELECT max(MINIMO) FROM NUMERACAO_PISO"))
                            : -1;
    // Piso is -1 without the NUMERACAO_PISO table, skipping this branch. Example: file max 120,
    // floor 0, kept 150: 150 is inserted as the floor, and the log reports 121 to 150 and
    // continuing at 151.
    if (Piso >= 0 && Emitido > qMax(NoArquivo, Piso)) {
        StatementPtr Insere =
            Conexao.Prepare(QStringLiteral("INSERT INTO NUMERACAO_PISO (MINIMO) VALUES (?)"));
        Insere->Bind(1, Emitido);
        Insere->StepToEnd();
        AdicionaLog(
            QStringLiteral("Os tickets de número %1 a %2 foram emitidos antes de o banco de dados ser "
                           "restaurado e não estão nele; a numeração continua em %3.")
                .arg(qMax(NoArquivo, Piso) + 1)
                .arg(Emitido)
                .arg(Emitido + 1));
    } else if (NoArquivo > Emitido && !GravaNumeroEmitido(Pasta, NoArquivo)) {
        AdicionaLog(
            QStringLiteral("Não foi possível guardar o último número de ticket na pasta de backup %1.")
                .arg(QDir::toNativeSeparators(Pasta)));
    }
}

TNumeroEmitido::TNumeroEmitido(DbConnection& Conexao, std::function<QString()> Pasta, QObject* Parent)
    : QObject(Parent), FConexao(Conexao), FPasta(std::move(Pasta)) {
    // One write at a time; each only raises the number kept, so their order does not matter.
    FEscrita.setMaxThreadCount(1);
}

TNumeroEmitido::~TNumeroEmitido() { FEscrita.waitForDone(); }

void TNumeroEmitido::Anota() {
    const qint64 Numero = MaiorNumero(FConexao);
    // The folder is asked for now, on the caller's thread, so the task holds only plain values.
    FEscrita.start([Pasta = FPasta(), Numero] {
        if (!GravaNumeroEmitido(Pasta, Numero))
            AdicionaLog(QStringLiteral("Não foi possível guardar o último número de ticket (%1) na pasta de "
                                       "backup %2.")
                            .arg(Numero)
                            .arg(QDir::toNativeSeparators(Pasta)));
    });
}
