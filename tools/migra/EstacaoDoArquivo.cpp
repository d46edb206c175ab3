/*
 * Recognizes a file by its lowest-keyed weighing that has a date-time, then asks the server for a
 * station other than Estacao with a PESAGEM mapping of that same file key whose server weighing
 * has that same date-time.
 */
#include "EstacaoDoArquivo.h"

#include "DbConnection.h"

QString EstacaoDoArquivo(DbConnection& Arquivo, DbConnection& Servidor, const QString& Estacao) {
    StatementPtr Primeira = Arquivo.Prepare(QStringLiteral(
        "SELECT IDC_PESAGEM, DATAHORA FROM PESAGEM WHERE DATAHORA IS NOT NULL ORDER BY IDC_PESAGEM LIMIT 1"));
    // A file with no dated weighing cannot be recognized, so it counts as never copied.
    if (!Primeira->Step()) return {};
    StatementPtr Copiada = Servidor.Prepare(QStringLiteral(
        "SELECT m.ESTACAO FROM MIGRACAO_CHAVE m JOIN PESAGEM p ON p.IDC_PESAGEM = m.CHAVE_SERVIDOR"
        " WHERE m.TABELA = 'PESAGEM' AND m.CHAVE_ARQUIVO = ?1 AND m.ESTACAO <> ?2"
        " AND p.DATAHORA = CAST(?3 AS timestamp(3)) ORDER BY m.ESTACAO"));
    Copiada->Bind(1, Primeira->Int64(0));
    Copiada->Bind(2, Estacao);
    // The date-time is passed as the file's text and cast on the server to timestamp(3).
    Copiada->Bind(3, Primeira->Text(1));
    return Copiada->Step() ? Copiada->Text(0) : QString();
}
