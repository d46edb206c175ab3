/*
 * Opens the database a tool works on, either a station's file or the company's server, and refuses
 * it with an EVtmError unless it holds both the PESAGEM and PESSOA tables.
 */
#include "ArquivoEstacao.h"

#include "DbConnection.h"
#include "LocalSchema.h"
#include "ServidorIni.h"
#include "UnitDataLocal.h"
#include "uAux.h"

#include <QFileInfo>

TUsoArquivo AbreArquivoEstacao(DbConnection& Conexao, const QString& Caminho) {
    if (!QFileInfo(Caminho).isFile())
        throw EVtmError(QStringLiteral("Banco de dados não encontrado: %1").arg(Caminho));
    TUsoArquivo Uso = TUsoArquivo::Compartilhado(Caminho);
    Conexao.Database = Caminho;
    Conexao.Open();
    if (!Conexao.HasTable(QStringLiteral("PESAGEM")) || !Conexao.HasTable(QStringLiteral("PESSOA")))
        throw EVtmError(QStringLiteral("%1 não é um banco de dados do VortimBalanca: informe o arquivo "
                                       "Base/LOCAL.DB da estação.")
                            .arg(Caminho));
    // Runs only after the table check, so these statements are never applied to another program's
    // database.
    ExecutaTolerante(Conexao, LocalIndexStatements());
    // What the tool changes goes in the trail, which a file from before it lacks.
    ExecutaTolerante(Conexao, LocalAuditStatements());
    return Uso;
}

void AbreServidorDaEmpresa(DbConnection& Conexao, const QString& Servidor) {
    // The connection string is checked before it is stored or used, so a refused one never opens a
    // connection.
    ConfereConexaoDeComando(Servidor);
    Conexao.Server = Servidor;
    Conexao.Open();
    if (!Conexao.HasTable(QStringLiteral("PESAGEM")) || !Conexao.HasTable(QStringLiteral("PESSOA")))
        throw EVtmError(
            QStringLiteral("O banco de dados da conexão informada não é do VortimBalanca: informe o "
                           "banco de dados que as estações usam."));
}
