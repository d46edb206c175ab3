// Imports a CSV file into one of the registers, of a station's file or of the company's server.
//   vortim-importa --base Base/LOCAL.DB | --servidor "<conexão>"
//                  --cadastro motoristas|pessoas|veiculos|produtos|locais [--decimal virgula|ponto] ARQUIVO
// Each line left out goes to standard error as "linha <n>: <reason>", after what concerns the whole
// file; the last line on standard output is "importados=<added> atualizados=<updated> rejeitados=<n>".
// Exits 0 when the file was read, even with lines left out; 2 on a usage error; 1 when the file or
// the database cannot be used. It never creates a database.
#include "ArquivoEstacao.h"
#include "DbConnection.h"
#include "ImportacaoCadastro.h"
#include "LeitorCsv.h"
#include "uAux.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <optional>

namespace {
void Erro(const QString& Texto) { std::fprintf(stderr, "%s\n", qPrintable(Texto)); }

std::optional<TDecimalCsv> Decimal(const QString& Nome) {
    if (Nome == QLatin1String("virgula") || Nome == QStringLiteral("vírgula")) return TDecimalCsv::Virgula;
    if (Nome == QLatin1String("ponto")) return TDecimalCsv::Ponto;
    return std::nullopt;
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
    const QCommandLineOption Decimais(
        QStringLiteral("decimal"),
        QStringLiteral("Como o arquivo escreve os números, seja qual for o idioma do computador: virgula "
                       "(padrão; 12500, 12.500 e 12.500,5) ou ponto (12500 e 12500.5). Um número fora "
                       "da convenção recusa a sua linha."),
        QStringLiteral("virgula|ponto"), QStringLiteral("virgula"));
    const QCommandLineOption Servidor(
        QStringLiteral("servidor"),
        QStringLiteral("Conexão do servidor da empresa (como em Base/SERVIDOR.ini), no lugar de --base."),
        QStringLiteral("conexão"));
    Parser.addOptions({Base, Servidor, Cadastro, Decimais});
    Parser.addPositionalArgument(QStringLiteral("arquivo"), QStringLiteral("Arquivo CSV a importar."));
    const QString Uso =
        QStringLiteral("Uso: vortim-importa --base Base/LOCAL.DB | --servidor CONEXÃO --cadastro "
                       "motoristas|pessoas|veiculos|produtos|locais [--decimal "
                       "virgula|ponto] ARQUIVO");
    if (!Parser.parse(QCoreApplication::arguments())) {
        Erro(Parser.errorText() + QLatin1Char('\n') + Uso);
        return 2;
    }
    if (Parser.isSet(Ajuda)) Parser.showHelp(0);
    const TCadastro* Definicao = CadastroDoComando(Parser.value(Cadastro));
    if (Parser.isSet(Base) == Parser.isSet(Servidor) || !Parser.isSet(Cadastro) ||
        Parser.positionalArguments().size() != 1) {
        Erro(Uso);
        return 2;
    }
    if (!Definicao) {
        Erro(QStringLiteral(
                 "Cadastro desconhecido: \"%1\". Use motoristas, pessoas, veiculos, produtos ou locais.")
                 .arg(Parser.value(Cadastro)));
        return 2;
    }
    const std::optional<TDecimalCsv> Convencao = Decimal(Parser.value(Decimais));
    if (!Convencao) {
        Erro(QStringLiteral("Convenção decimal desconhecida: \"%1\". Use virgula ou ponto.")
                 .arg(Parser.value(Decimais)));
        return 2;
    }

    QFile Arquivo(Parser.positionalArguments().constFirst());
    try {
        AbreCsv(Arquivo);
    } catch (const EVtmError& E) {
        Erro(E.Message());
        return 1;
    }
    TResultadoImportacao Resultado;
    try {
        TUsoArquivo Uso; // let go of after the file's connection
        DbConnection Conexao;
        if (Parser.isSet(Base))
            Uso = AbreArquivoEstacao(Conexao, Parser.value(Base));
        else
            AbreServidorDaEmpresa(Conexao, Parser.value(Servidor));
        Resultado = ImportaCadastro(Conexao, Definicao->Tipo, Arquivo, *Convencao);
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
