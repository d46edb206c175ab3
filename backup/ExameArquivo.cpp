#include "ExameArquivo.h"

#include "DbConnection.h"
#include "VerificacaoCopia.h"
#include "uAux.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {
// The database header's fields the check reads (the engine's file format).
constexpr qsizetype TamanhoCabecalho = 100;
constexpr char Assinatura[] = "SQLite format 3"; // and its terminating zero: 16 bytes
constexpr int PosTamanhoPagina = 16, PosMudancas = 24, PosPaginas = 28, PosVersaoValida = 92;

QString Danificado(const QString& Arquivo, const QString& Motivo) {
    return QStringLiteral("O arquivo %1 não é um banco de dados válido ou está danificado: %2.")
        .arg(QDir::toNativeSeparators(Arquivo), Motivo);
}

quint32 Numero32(const QByteArray& Cabecalho, int Pos) {
    return qFromBigEndian<quint32>(Cabecalho.constData() + Pos);
}

// Header and size; empty when both are as a database's.
QString ExameCabecalho(const QString& Arquivo) {
    QFile Arq(Arquivo);
    if (!Arq.open(QIODevice::ReadOnly))
        return QStringLiteral("O arquivo %1 não pode ser lido: %2. Verifique se o usuário pode ler a pasta.")
            .arg(QDir::toNativeSeparators(Arquivo), Arq.errorString());
    const QByteArray Cabecalho = Arq.read(TamanhoCabecalho);
    if (Cabecalho.size() < TamanhoCabecalho ||
        !Cabecalho.startsWith(QByteArray(Assinatura, sizeof Assinatura)))
        return Danificado(Arquivo, QStringLiteral("o seu início não é o de um banco de dados"));
    const quint32 Pagina = qFromBigEndian<quint16>(Cabecalho.constData() + PosTamanhoPagina);
    const qint64 TamanhoPagina = Pagina == 1 ? 65536 : Pagina;
    if (TamanhoPagina < 512 || (TamanhoPagina & (TamanhoPagina - 1)) != 0)
        return Danificado(Arquivo,
                          QStringLiteral("o tamanho de página no cabeçalho (%1) não é válido").arg(Pagina));
    // The page count is trusted only when written by the same change as the header's version.
    if (Numero32(Cabecalho, PosMudancas) != Numero32(Cabecalho, PosVersaoValida)) return {};
    const qint64 Esperado = qint64(Numero32(Cabecalho, PosPaginas)) * TamanhoPagina;
    if (Arq.size() < Esperado)
        return Danificado(Arquivo,
                          QStringLiteral("está truncado, com %1 bytes, quando o seu cabeçalho pede %2")
                              .arg(Arq.size())
                              .arg(Esperado));
    return {};
}

// A journal beside the file is a transaction a stop cut short: the engine puts the file back as it
// was before it, as any opening does, and only a connection that may write can.
void DesfazTransacaoInterrompida(const QString& Arquivo) {
    if (QFileInfo(Arquivo + QStringLiteral("-journal")).size() <= 0) return;
    AdicionaLog(
        QStringLiteral("Desfazendo a transação interrompida em %1.").arg(QDir::toNativeSeparators(Arquivo)));
    DbConnection Conexao;
    Conexao.Database = Arquivo;
    Conexao.Open();
    Conexao.Prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"))->Step();
}
} // namespace

TExameArquivo ExameRapido(const QString& Arquivo) {
    try {
        DesfazTransacaoInterrompida(Arquivo);
        if (const QString Erro = ExameCabecalho(Arquivo); !Erro.isEmpty()) return {Erro};
        DbConnection Conexao;
        Conexao.Database = Arquivo;
        Conexao.ReadOnlyFile = true;
        Conexao.Open();
        Conexao.Prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"))->Step();
    } catch (const std::exception& E) {
        AdicionaLog(ExceptionText(E));
        return {Danificado(Arquivo, QStringLiteral("o seu esquema não pode ser lido"))};
    }
    return {};
}

TExameArquivo ExameCompleto(const QString& Arquivo, const std::function<bool()>& Interrompe) {
    TExameArquivo Exame = ExameRapido(Arquivo);
    if (!Exame.Ok()) return Exame;
    const TCopiaVerificada Verificacao = VerificaCopia(Arquivo, Interrompe);
    if (!Verificacao.Ok) {
        AdicionaLog(Verificacao.Erro);
        Exame.Erro = Danificado(Arquivo, QStringLiteral("a verificação das suas páginas encontrou erros"));
    }
    return Exame;
}
