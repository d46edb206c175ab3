/*
 * Exports the filtered audit trail as a CSV file. It writes a byte-order mark and the header, then
 * reads pages of LinhasPorPagina rows and writes them. Each page continues from the last key of
 * the page before. After each page it reports progress, and the callback may stop the export.
 */
#include "ExportacaoAuditoria.h"

#include "uAux.h"

#include <QIODevice>

namespace {
constexpr int LinhasPorPagina = 500;

// Quotes only when needed, doubling inner quotes: `a"b` becomes `"a""b"`, while `abc` is written
// as is.
QString Campo(const QString& Texto) {
    if (!Texto.contains(QLatin1Char(';')) && !Texto.contains(QLatin1Char('"')) &&
        !Texto.contains(QLatin1Char('\n')) && !Texto.contains(QLatin1Char('\r')))
        return Texto;
    return QLatin1Char('"') + QString(Texto).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

void Escreve(QIODevice& Destino, const QStringList& Campos) {
    QStringList Citados;
    for (const QString& Texto : Campos)
        Citados << Campo(Texto);
    const QByteArray Linha = (Citados.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8();
    // Any write shorter than the line raises EVtmError with the device's own error text.
    if (Destino.write(Linha) != Linha.size())
        throw EVtmError(
            QStringLiteral("O arquivo não pôde ser gravado (%1): verifique o espaço no disco e se "
                           "ele não está aberto em outro programa.")
                .arg(Destino.errorString()));
}
} // namespace

qint64 ExportaAuditoriaCsv(DbConnection& Conexao, const TFiltroAuditoria& Filtro, QIODevice& Destino,
                           const TProgressoExportacao& Progresso) {
    // The count costs a query, so it is made only when someone watches the progress. Otherwise
    // Total stays 0.
    const qint64 Total = Progresso ? ContaAuditoria(Conexao, Filtro) : 0;
    if (Destino.write("\xEF\xBB\xBF") != 3)
        throw EVtmError(QStringLiteral("O arquivo não pôde ser gravado (%1): escolha outra pasta.")
                            .arg(Destino.errorString()));
    Escreve(Destino, TitulosAuditoria());
    qint64 Feitas = 0, Apos = 0;
    for (;;) {
        const std::vector<TLinhaAuditoria> Pagina = PaginaAuditoria(Conexao, Filtro, Apos, LinhasPorPagina);
        for (const TLinhaAuditoria& L : Pagina)
            Escreve(Destino, {L.DataHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), L.Estacao,
                              L.Usuario, NomeAcaoGravada(L.Acao), L.Tabela, L.Chave,
                              L.NumeroPesagem ? QString::number(*L.NumeroPesagem) : QString(), L.Antes,
                              L.Depois, L.Motivo});
        Feitas += qint64(Pagina.size());
        // qMax keeps Total from falling below Feitas when rows arrive after the count: counted
        // 1000, written 1003, reported as 1003 of 1003.
        if (Progresso && !Progresso(Feitas, qMax(Total, Feitas))) break;
        // A short page is the last one. A last page of exactly 500 rows costs one more query,
        // which returns nothing and ends the loop here.
        if (int(Pagina.size()) < LinhasPorPagina) break;
        Apos = Pagina.back().Idc;
    }
    return Feitas;
}
