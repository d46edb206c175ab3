// The command-line import as a station's technician runs it: exit status, the summary line, the
// lines left out, and the files it refuses.
#include "BancoDeTeste.h"
#include "BaseComEsquema.h"
#include "Ferramenta.h"

#include <QFile>

namespace {
// Runs the import tool built at VTM_IMPORTA as its own process. The tests read the result's exit
// code in Status, its standard-output lines in Saida and its standard-error lines in Erros.
TExecucao Importa(const QStringList& Argumentos) {
    return ExecutaFerramenta(QStringLiteral(VTM_IMPORTA), Argumentos);
}

// Writes the bytes to a path relative to the test's working directory, replacing any earlier
// content. The CSV and product files the tool reads are made here.
void Grava(const QString& Caminho, const QByteArray& Conteudo) {
    QFile Arquivo(Caminho);
    QVERIFY(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.write(Conteudo);
}
} // namespace

// Each case runs the real import tool against a fresh test database. The test then checks the
// tool's exit code, both output streams, the CSV file and the VEICULO table.
class TestImporta : public QObject {
    Q_OBJECT
private slots:
    // @base is the station's database, @arquivo the CSV file, @texto a text file; the expected
    // lines of standard error are whole, or their beginning when they end in "...".
    void Runs_data() {
        // Saida is compared line for line and must match exactly. Erros holds patterns that are
        // matched in Runs.
        QTest::addColumn<QStringList>("Argumentos");
        QTest::addColumn<int>("Status");
        QTest::addColumn<QStringList>("Saida");
        QTest::addColumn<QStringList>("Erros");
        // "@base" and "@arquivo" are placeholders that Runs replaces with the test database's path
        // and veiculos.csv. The data function cannot know that path yet.
        const QString Base = QStringLiteral("--base"), Cadastro = QStringLiteral("--cadastro"),
                      Veiculos = QStringLiteral("veiculos"), Db = QStringLiteral("@base"),
                      Arquivo = QStringLiteral("@arquivo");
        QTest::newRow("lines added, refused, a column ignored")
            << QStringList{Base, Db, Cadastro, Veiculos, Arquivo} << 0
            << QStringList{QStringLiteral("importados=2 atualizados=0 rejeitados=1")}
            << QStringList{
                   QStringLiteral("A coluna COR não faz parte do cadastro de veículos e foi ignorada."),
                   QStringLiteral("linha 3: O campo Placa não tem uma placa válida (XYZ): use o formato "
                                  "ABC1234 ou ABC1D23.")};
        // Rows refused while the arguments are checked end with status 2. Rows refused after the
        // tool opens files or a database end with status 1.
        QTest::newRow("no arguments")
            << QStringList() << 2 << QStringList() << QStringList{QStringLiteral("Uso: ...")};
        // Exactly one CSV file is accepted: none, as here, or two, as in the next row, both print
        // the usage line.
        QTest::newRow("no file") << QStringList{Base, Db, Cadastro, Veiculos} << 2 << QStringList()
                                 << QStringList{QStringLiteral("Uso: ...")};
        QTest::newRow("two files") << QStringList{Base, Db, Cadastro, Veiculos, Arquivo, Arquivo} << 2
                                   << QStringList() << QStringList{QStringLiteral("Uso: ...")};
        // A run needs a database, given by --base or by --servidor. Giving neither is a usage
        // error.
        QTest::newRow("no database") << QStringList{Cadastro, Veiculos, Arquivo} << 2 << QStringList()
                                     << QStringList{QStringLiteral("Uso: ...")};
        const QString Servidor = QStringLiteral("--servidor");
        // --base and --servidor name two different databases, so naming both is a usage error.
        QTest::newRow("file and server")
            << QStringList{Base, Db, Servidor, QStringLiteral("dbname=x"), Cadastro, Veiculos, Arquivo} << 2
            << QStringList() << QStringList{QStringLiteral("Uso: ...")};
        // A password on a command line is seen by every user of the PC: refused, never repeated.
        QTest::newRow("server with a password")
            << QStringList{Servidor, QStringLiteral("host=/nenhum dbname=x password=segredo"), Cadastro,
                           Veiculos, Arquivo}
            << 1 << QStringList()
            << QStringList{
                   QStringLiteral("Nada foi importado: A conexão informada contém a senha do servidor: "
                                  "tire-a e guarde-a no arquivo de senhas do PostgreSQL (pgpass.conf) ou "
                                  "em PGPASSWORD.")};
        // Two lines are expected: the option parser's own message, then the usage line.
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--rapido"), Base, Db, Cadastro, Veiculos, Arquivo} << 2
            << QStringList() << QStringList{QStringLiteral("Unknown option ..."), QStringLiteral("Uso: ...")};
        // The message lists the registers the tool accepts.
        QTest::newRow("unknown register")
            << QStringList{Base, Db, Cadastro, QStringLiteral("clientes"), Arquivo} << 2 << QStringList()
            << QStringList{QStringLiteral("Cadastro desconhecido: \"clientes\". Use motoristas, pessoas, "
                                          "veiculos, produtos ou locais.")};
        // The expected line ends in "...", so the system's reason for the failed read, which comes
        // after the colon, is not checked.
        QTest::newRow("missing file")
            << QStringList{Base, Db, Cadastro, Veiculos, QStringLiteral("nenhum.csv")} << 1 << QStringList()
            << QStringList{QStringLiteral("Não foi possível ler o arquivo nenhum.csv: ...")};
        // An unknown name for --decimal is refused as an argument error (status 2) before any file
        // is read.
        QTest::newRow("unknown decimal convention")
            << QStringList{Base,   Db, Cadastro, Veiculos, QStringLiteral("--decimal"), QStringLiteral("x"),
                           Arquivo}
            << 2 << QStringList()
            << QStringList{QStringLiteral("Convenção decimal desconhecida: \"x\". Use virgula ou ponto.")};
        // None of the vehicle columns holds a number, so naming "ponto" leaves the counts and
        // messages the same as in the first row.
        QTest::newRow("the decimal convention named")
            << QStringList{Base,
                           Db,
                           Cadastro,
                           Veiculos,
                           QStringLiteral("--decimal"),
                           QStringLiteral("ponto"),
                           Arquivo}
            << 0 << QStringList{QStringLiteral("importados=2 atualizados=0 rejeitados=1")}
            << QStringList{QStringLiteral("A coluna COR ..."), QStringLiteral("linha 3: ...")};
        // A device would be read without end, a pipe could wait for ever.
        QTest::newRow("a device")
            << QStringList{Base, Db, Cadastro, Veiculos, QStringLiteral("/dev/zero")} << 1 << QStringList()
            << QStringList{
                   QStringLiteral("/dev/zero não é um arquivo comum (é uma pasta, um dispositivo ou um "
                                  "canal): informe o arquivo CSV a importar.")};
        // This relies on a folder named Base existing in the working directory, as the expected
        // message shows.
        QTest::newRow("a folder") << QStringList{Base, Db, Cadastro, Veiculos, QStringLiteral("Base")} << 1
                                  << QStringList()
                                  << QStringList{QStringLiteral("Base não é um arquivo comum ...")};
        // Runs checks afterwards that this missing path was not created by the attempt.
        QTest::newRow("missing database")
            << QStringList{Base, QStringLiteral("Base/OUTRO.DB"), Cadastro, Veiculos, Arquivo} << 1
            << QStringList()
            << QStringList{
                   QStringLiteral("Nada foi importado: Banco de dados não encontrado: Base/OUTRO.DB")};
        // The CSV itself is given as the database. Runs then checks that the CSV's bytes are
        // unchanged.
        QTest::newRow("a text file for the database")
            << QStringList{Base, Arquivo, Cadastro, Veiculos, Arquivo} << 1 << QStringList()
            << QStringList{
                   QStringLiteral("Nada foi importado: O arquivo ... não é um banco de dados válido ...")};
        // OUTRO.DB is a real SQLite file made by Runs with only a PESSOA table, so the file opens
        // but is not taken as the program's database.
        QTest::newRow("another program's database")
            << QStringList{Base, QStringLiteral("OUTRO.DB"), Cadastro, Veiculos, Arquivo} << 1
            << QStringList()
            << QStringList{
                   QStringLiteral("Nada foi importado: OUTRO.DB não é um banco de dados do VortimBalanca: "
                                  "informe o arquivo Base/LOCAL.DB da estação.")};
        // The vehicle CSV has no NOME column. Lines of the produtos register are matched by NOME,
        // so the whole run stops with status 1 and imports nothing.
        QTest::newRow("a file without the register's key")
            << QStringList{Base, Db, Cadastro, QStringLiteral("produtos"), Arquivo} << 1 << QStringList()
            << QStringList{
                   QStringLiteral("Nada foi importado: O arquivo não tem a coluna NOME (Nome), pela qual "
                                  "cada linha é comparada ao cadastro: inclua-a no cabeçalho.")};
    }
    void Runs() {
        QFETCH(QStringList, Argumentos);
        QFETCH(int, Status);
        QFETCH(QStringList, Saida);
        QFETCH(QStringList, Erros);
        // A fresh test database for each row, reached through B.Folder.DatabasePath() and queried
        // with B.Valor.
        BancoDeTeste B;
        // A header and three data lines: one valid plate, one invalid plate (XYZ), and one
        // lowercase plate in the new format with a lowercase state.
        const QByteArray Csv("PLACA;UF;COR\nABC1234;GO;AZUL\nXYZ;GO;\nabc1d23;sp;\n");
        Grava(QStringLiteral("veiculos.csv"), Csv);
        // Made for the "another program's database" row only, but created for every row.
        ExecOnFile(QStringLiteral("OUTRO.DB"), QStringLiteral("CREATE TABLE PESSOA (NOME TEXT)"));
        // The placeholders are replaced in place by reference, so Argumentos is what the tool
        // actually receives.
        for (QString& Argumento : Argumentos) {
            if (Argumento == QLatin1String("@base")) Argumento = B.Folder.DatabasePath();
            if (Argumento == QLatin1String("@arquivo")) Argumento = QStringLiteral("veiculos.csv");
        }
        const TExecucao Resultado = Importa(Argumentos);
        QCOMPARE(Resultado.Status, Status);
        QCOMPARE(Resultado.Saida, Saida);
        // The line counts must match before each line is compared, so an extra or missing warning
        // fails here.
        QCOMPARE(Resultado.Erros.size(), Erros.size());
        for (int Linha = 0; Linha < Erros.size(); ++Linha) {
            // Each expected line is split on "..." and its parts must appear in the actual line in
            // order, each after the end of the one before. For "Uso: ...", the parts are "Uso: "
            // and "". The first is found, the empty part matches where the search stands, and the
            // rest of the line is left free.
            QStringList Partes = Erros[Linha].split(QStringLiteral("..."));
            qsizetype Desde = 0;
            for (const QString& Parte : Partes) {
                Desde = Resultado.Erros[Linha].indexOf(Parte, Desde);
                QVERIFY2(Desde >= 0, qPrintable(Resultado.Erros[Linha]));
                Desde += Parte.size();
            }
            // Without a trailing "...", the last part must end exactly at the end of the line, so
            // nothing may follow it.
            if (!Erros[Linha].endsWith(QStringLiteral("..."))) QCOMPARE(Desde, Resultado.Erros[Linha].size());
        }
        // Nothing is created, and a file taken for a database is left as it was.
        QVERIFY(!QFile::exists(QStringLiteral("Base/OUTRO.DB")));
        QFile Lido(QStringLiteral("veiculos.csv"));
        QVERIFY(Lido.open(QIODevice::ReadOnly));
        // Every run, failed or not, must leave the CSV byte for byte as written.
        QCOMPARE(Lido.readAll(), Csv);
        // Each status-0 row imports the same two vehicles. Every failing row must leave VEICULO
        // empty.
        QCOMPARE(B.Valor(QStringLiteral("SELECT count(*) FROM VEICULO")),
                 QString::number(Status == 0 ? 2 : 0));
    }

    // Numbers with a decimal point, and a line saved in Windows-1252 among UTF-8 ones: the count of
    // those goes to standard error, the summary stays the last line of standard output.
    void DecimalPointAndWindows1252() {
        BancoDeTeste B;
        // The line with FEIJ\xC3O is not valid UTF-8, because 0xC3 is followed by 'O'. The tool
        // reads that one line as Windows-1252, where 0xC3 is Ã. The other lines stay UTF-8.
        Grava(QStringLiteral("produtos.csv"), "NOME;PRC_VENDA\nMILHO;1250.5\nSOJA;1,5\nFEIJ\xC3O;2\n");
        const TExecucao Resultado =
            Importa({QStringLiteral("--base"), B.Folder.DatabasePath(), QStringLiteral("--cadastro"),
                     QStringLiteral("produtos"), QStringLiteral("--decimal"), QStringLiteral("ponto"),
                     QStringLiteral("produtos.csv")});
        // A line refused for its number still lets the run end with status 0.
        QCOMPARE(Resultado.Status, 0);
        // The summary is the only line on standard output, even though other notices were written.
        QCOMPARE(Resultado.Saida, QStringList{QStringLiteral("importados=2 atualizados=0 rejeitados=1")});
        // The encoding notice comes before the per-line errors. SOJA's "1,5" is refused because
        // the run was told the decimal mark is a point.
        QCOMPARE(
            Resultado.Erros,
            (QStringList{QStringLiteral("Linhas lidas como Windows-1252: 1 (as demais, como UTF-8)."),
                         QStringLiteral("linha 3: O campo Preço de venda não tem um número com ponto decimal "
                                        "(1,5): escreva-o como 12500 ou 12500.5, sem separador de milhar, ou "
                                        "importe o arquivo com a vírgula decimal.")}));
        // SOJA is absent. MILHO keeps 1250.5 read with a decimal point, and the Windows-1252 line
        // is stored as FEIJÃO.
        QCOMPARE(B.Linhas(QStringLiteral("SELECT NOME, PRC_VENDA FROM PRODUTO ORDER BY IDC_PRODUTO")),
                 (QStringList{QStringLiteral("'MILHO'|1250.5"), QStringLiteral("'FEIJÃO'|2")}));
    }

    // Run again, the same file updates what it added; on the station's file or the company's server.
    void SecondRunUpdates_data() { LinhasPorMotor(); }
    void SecondRunUpdates() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Recorder Record;
        BaseComEsquema B(Motor);
        Grava(QStringLiteral("locais.csv"), "NOME;LOCALIZACAO\nPÁTIO;RIO VERDE\n");
        // On the station's file the tool gets --base with the file's path. On the server it gets
        // --servidor with the connection string.
        const QStringList Argumentos = {
            Motor == TMotor::Arquivo ? QStringLiteral("--base") : QStringLiteral("--servidor"),
            Motor == TMotor::Arquivo ? B.Folder.DatabasePath() : B.Db.Server, QStringLiteral("--cadastro"),
            QStringLiteral("locais"), QStringLiteral("locais.csv")};
        B.Db.Close(); // the tool alone writes the file
        QCOMPARE(Importa(Argumentos).Saida,
                 QStringList{QStringLiteral("importados=1 atualizados=0 rejeitados=0")});
        // The same NOME is found by the second run, so the line counts as updated instead of being
        // added again. No warnings are written.
        const TExecucao Segunda = Importa(Argumentos);
        QCOMPARE(Segunda.Saida, QStringList{QStringLiteral("importados=0 atualizados=1 rejeitados=0")});
        QCOMPARE(Segunda.Erros, QStringList());
        // There is still exactly one row, so the second run did not make a duplicate.
        QCOMPARE(LinhasDe(B, QStringLiteral("SELECT NOME, LOCALIZACAO FROM LOCAL")),
                 QStringList{QStringLiteral("'PÁTIO'|'RIO VERDE'")});
    }
};

QTEST_GUILESS_MAIN(TestImporta)
#include "tst_importa.moc"
