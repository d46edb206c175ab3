// The command-line import as a station's technician runs it: exit status, the summary line, the
// lines left out, and the files it refuses.
#include "BancoDeTeste.h"

#include <QFile>
#include <QProcess>

namespace {
struct Execucao {
    int Status;
    QStringList Saida, Erros;
};

Execucao Importa(const QStringList& Argumentos) {
    QProcess Processo;
    Processo.start(QStringLiteral(VTM_IMPORTA), Argumentos);
    Processo.waitForFinished(60000);
    return {Processo.exitCode(),
            QString::fromUtf8(Processo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QString::fromUtf8(Processo.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
}

void Grava(const QString& Caminho, const QByteArray& Conteudo) {
    QFile Arquivo(Caminho);
    QVERIFY(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.write(Conteudo);
}
} // namespace

class TestImporta : public QObject {
    Q_OBJECT
private slots:
    // @base is the station's database, @arquivo the CSV file, @texto a text file; the expected
    // lines of standard error are whole, or their beginning when they end in "...".
    void Runs_data() {
        QTest::addColumn<QStringList>("Argumentos");
        QTest::addColumn<int>("Status");
        QTest::addColumn<QStringList>("Saida");
        QTest::addColumn<QStringList>("Erros");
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
        QTest::newRow("no arguments")
            << QStringList() << 2 << QStringList() << QStringList{QStringLiteral("Uso: ...")};
        QTest::newRow("no file") << QStringList{Base, Db, Cadastro, Veiculos} << 2 << QStringList()
                                 << QStringList{QStringLiteral("Uso: ...")};
        QTest::newRow("two files") << QStringList{Base, Db, Cadastro, Veiculos, Arquivo, Arquivo} << 2
                                   << QStringList() << QStringList{QStringLiteral("Uso: ...")};
        QTest::newRow("no database") << QStringList{Cadastro, Veiculos, Arquivo} << 2 << QStringList()
                                     << QStringList{QStringLiteral("Uso: ...")};
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--rapido"), Base, Db, Cadastro, Veiculos, Arquivo} << 2
            << QStringList() << QStringList{QStringLiteral("Unknown option ..."), QStringLiteral("Uso: ...")};
        QTest::newRow("unknown register")
            << QStringList{Base, Db, Cadastro, QStringLiteral("clientes"), Arquivo} << 2 << QStringList()
            << QStringList{QStringLiteral("Cadastro desconhecido: \"clientes\". Use motoristas, pessoas, "
                                          "veiculos, produtos ou locais.")};
        QTest::newRow("missing file")
            << QStringList{Base, Db, Cadastro, Veiculos, QStringLiteral("nenhum.csv")} << 1 << QStringList()
            << QStringList{QStringLiteral("Não foi possível ler o arquivo nenhum.csv: ...")};
        QTest::newRow("missing database")
            << QStringList{Base, QStringLiteral("Base/OUTRO.DB"), Cadastro, Veiculos, Arquivo} << 1
            << QStringList()
            << QStringList{
                   QStringLiteral("Nada foi importado: Banco de dados não encontrado: Base/OUTRO.DB")};
        QTest::newRow("a text file for the database")
            << QStringList{Base, Arquivo, Cadastro, Veiculos, Arquivo} << 1 << QStringList()
            << QStringList{
                   QStringLiteral("Nada foi importado: O arquivo ... não é um banco de dados válido ...")};
        QTest::newRow("another program's database")
            << QStringList{Base, QStringLiteral("OUTRO.DB"), Cadastro, Veiculos, Arquivo} << 1
            << QStringList()
            << QStringList{
                   QStringLiteral("Nada foi importado: OUTRO.DB não é um banco de dados do VortimBalanca: "
                                  "informe o arquivo Base/LOCAL.DB da estação.")};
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
        BancoDeTeste B;
        const QByteArray Csv("PLACA;UF;COR\nABC1234;GO;AZUL\nXYZ;GO;\nabc1d23;sp;\n");
        Grava(QStringLiteral("veiculos.csv"), Csv);
        ExecOnFile(QStringLiteral("OUTRO.DB"), QStringLiteral("CREATE TABLE PESSOA (NOME TEXT)"));
        for (QString& Argumento : Argumentos) {
            if (Argumento == QLatin1String("@base")) Argumento = B.Folder.DatabasePath();
            if (Argumento == QLatin1String("@arquivo")) Argumento = QStringLiteral("veiculos.csv");
        }
        const Execucao Resultado = Importa(Argumentos);
        QCOMPARE(Resultado.Status, Status);
        QCOMPARE(Resultado.Saida, Saida);
        QCOMPARE(Resultado.Erros.size(), Erros.size());
        for (int Linha = 0; Linha < Erros.size(); ++Linha) {
            QStringList Partes = Erros[Linha].split(QStringLiteral("..."));
            qsizetype Desde = 0;
            for (const QString& Parte : Partes) {
                Desde = Resultado.Erros[Linha].indexOf(Parte, Desde);
                QVERIFY2(Desde >= 0, qPrintable(Resultado.Erros[Linha]));
                Desde += Parte.size();
            }
            if (!Erros[Linha].endsWith(QStringLiteral("..."))) QCOMPARE(Desde, Resultado.Erros[Linha].size());
        }
        // Nothing is created, and a file taken for a database is left as it was.
        QVERIFY(!QFile::exists(QStringLiteral("Base/OUTRO.DB")));
        QFile Lido(QStringLiteral("veiculos.csv"));
        QVERIFY(Lido.open(QIODevice::ReadOnly));
        QCOMPARE(Lido.readAll(), Csv);
        QCOMPARE(B.Valor(QStringLiteral("SELECT count(*) FROM VEICULO")),
                 QString::number(Status == 0 ? 2 : 0));
    }

    // Run again, the same file updates what it added.
    void SecondRunUpdates() {
        BancoDeTeste B;
        Grava(QStringLiteral("locais.csv"), "NOME;LOCALIZACAO\nPÁTIO;RIO VERDE\n");
        const QStringList Argumentos = {QStringLiteral("--base"), B.Folder.DatabasePath(),
                                        QStringLiteral("--cadastro"), QStringLiteral("locais"),
                                        QStringLiteral("locais.csv")};
        QCOMPARE(Importa(Argumentos).Saida,
                 QStringList{QStringLiteral("importados=1 atualizados=0 rejeitados=0")});
        const Execucao Segunda = Importa(Argumentos);
        QCOMPARE(Segunda.Saida, QStringList{QStringLiteral("importados=0 atualizados=1 rejeitados=0")});
        QCOMPARE(Segunda.Erros, QStringList());
        QCOMPARE(B.Linhas(QStringLiteral("SELECT NOME, LOCALIZACAO FROM LOCAL")),
                 QStringList{QStringLiteral("'PÁTIO'|'RIO VERDE'")});
    }
};

QTEST_GUILESS_MAIN(TestImporta)
#include "tst_importa.moc"
