// Imports a CSV file into one of the station's registers.
//   vortim-importa --base Base/LOCAL.DB --cadastro motoristas|pessoas|veiculos|produtos|locais ARQUIVO
// Each line left out goes to standard error as "linha <n>: <reason>", after what concerns the whole
// file; the last line on standard output is "importados=<added> atualizados=<updated> rejeitados=<n>".
// Exits 0 when the file was read, even with lines left out; 2 on a usage error; 1 when the file or
// the database cannot be used. It never creates a database.
#include "DbConnection.h"
#include "DbQuery.h"
#include "ImportacaoCadastro.h"
#include "LocalSchema.h"
#include "UnitDataLocal.h"
#include "uAux.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
void Erro(const QString& Texto) { std::fprintf(stderr, "%s\n", qPrintable(Texto)); }

// Opens the file at Caminho, refusing one that is not a database of this program.
void Abre(DbConnection& Conexao, const QString& Caminho) {
    // Opening a missing file would create it.
    if (!QFileInfo(Caminho).isFile())
        throw EVtmError(QStringLiteral("Banco de dados não encontrado: %1").arg(Caminho));
    Conexao.Database = Caminho;
    Conexao.Open();
    DbQuery Tabelas(&Conexao);
    Tabelas.SQL = QStringList{QStringLiteral(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('PESAGEM', 'PESSOA')")};
    Tabelas.Open();
    if (Tabelas.Fields(0).AsInteger() != 2)
        throw EVtmError(QStringLiteral("%1 não é um banco de dados do VortimBalanca: informe o arquivo "
                                       "Base/LOCAL.DB da estação.")
                            .arg(Caminho));
    // The lookups of the import go through the indexes the program makes at its start.
    ExecutaTolerante(Conexao, LocalIndexStatements());
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vortim-importa"));
    QCommandLineParser Parser;
    Parser.setApplicationDescription(QStringLiteral("Importa um arquivo CSV para um cadastro da estação."));
    const QCommandLineOption Ajuda = Parser.addHelpOption();
    const QCommandLineOption Base(QStringLiteral("base"),
                                  QStringLiteral("Banco de dados da estação (Base/LOCAL.DB)."),
                                  QStringLiteral("arquivo"));
    const QCommandLineOption Cadastro(
        QStringLiteral("cadastro"),
        QStringLiteral("Cadastro que recebe o arquivo: motoristas, pessoas, veiculos, produtos ou locais."),
        QStringLiteral("nome"));
    Parser.addOptions({Base, Cadastro});
    Parser.addPositionalArgument(QStringLiteral("arquivo"), QStringLiteral("Arquivo CSV a importar."));
    const QString Uso = QStringLiteral("Uso: vortim-importa --base Base/LOCAL.DB --cadastro "
                                       "motoristas|pessoas|veiculos|produtos|locais ARQUIVO");
    if (!Parser.parse(QCoreApplication::arguments())) {
        Erro(Parser.errorText() + QLatin1Char('\n') + Uso);
        return 2;
    }
    if (Parser.isSet(Ajuda)) Parser.showHelp(0);
    const TCadastro* Definicao = CadastroDoComando(Parser.value(Cadastro));
    if (!Parser.isSet(Base) || !Parser.isSet(Cadastro) || Parser.positionalArguments().size() != 1) {
        Erro(Uso);
        return 2;
    }
    if (!Definicao) {
        Erro(QStringLiteral(
                 "Cadastro desconhecido: \"%1\". Use motoristas, pessoas, veiculos, produtos ou locais.")
                 .arg(Parser.value(Cadastro)));
        return 2;
    }

    const QString Caminho = Parser.positionalArguments().constFirst();
    QFile Arquivo(Caminho);
    if (!Arquivo.open(QIODevice::ReadOnly)) {
        Erro(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(Caminho, Arquivo.errorString()));
        return 1;
    }
    const QByteArray Conteudo = Arquivo.readAll();
    TResultadoImportacao Resultado;
    try {
        DbConnection Conexao;
        Abre(Conexao, Parser.value(Base));
        Resultado = ImportaCadastro(Conexao, Definicao->Tipo, Conteudo);
    } catch (const std::exception& E) {
        Erro(QStringLiteral("Nada foi importado: %1").arg(ExceptionText(E)));
        return 1;
    }
    for (const QString& Aviso : Resultado.Avisos)
        Erro(Aviso);
    for (const TLinhaRejeitada& Linha : Resultado.Rejeitadas)
        Erro(QStringLiteral("linha %1: %2").arg(Linha.Linha).arg(Linha.Motivo));
    std::printf("importados=%d atualizados=%d rejeitados=%d\n", Resultado.Adicionados, Resultado.Atualizados,
                int(Resultado.Rejeitadas.size()));
    return 0;
}
