// The backup command as a scheduled task runs it: exit status, the last line, and what it says.
#include "ArquivoDanificado.h"
#include "BancoDeTeste.h"
#include "Ferramenta.h"
#include "UsoArquivo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// Runs the backup tool once per data row against a fresh station database. Each run checks the
// exit status, the last stdout line, stderr, the weighing count left in the file and any file
// moved aside.
class TestBackup : public QObject {
    Q_OBJECT
private slots:
    // @base is the station's file (two weighings), copia.DB a copy of it with a third weighing,
    // danificada.DB one damaged; the expected last line is a pattern. A restore moves the file aside
    // and leaves Depois weighings in its place; one refused leaves it untouched.
    void Runs_data() {
        QTest::addColumn<QStringList>("Argumentos");
        QTest::addColumn<int>("Status");
        QTest::addColumn<QString>("Ultima");
        QTest::addColumn<QString>("Erro");
        QTest::addColumn<bool>("EmUso"); // by the program, as the test process marks it
        QTest::addColumn<int>("Depois");
        const QString Base = QStringLiteral("--base"), Db = QStringLiteral("@base");
        // A check of the untouched station file: two weighings, the later one at 09:15.
        const QString Boa =
            QStringLiteral("^arquivo=.*LOCAL\\.DB pesagens=2 ultima=2026-12-14 09:15:00 ok=1$");
        // The copy's name is LOCAL- followed by eight digits, a dash and six digits, inside the
        // Copias folder.
        QTest::newRow("copy") << QStringList{Base, Db, QStringLiteral("--copiar"), QStringLiteral("Copias")}
                              << 0
                              << QStringLiteral("^arquivo=.*Copias.LOCAL-\\d{8}-\\d{6}\\.DB pesagens=2 "
                                                "ultima=2026-12-14 09:15:00 ok=1$")
                              << QString() << false << 2;
        // Copies are made while the program works.
        QTest::newRow("copy while the program runs")
            << QStringList{Base, Db, QStringLiteral("--copiar"), QStringLiteral("Copias")} << 0
            << QStringLiteral("^arquivo=.*Copias.LOCAL-\\d{8}-\\d{6}\\.DB pesagens=2 ") << QString() << true
            << 2;
        QTest::newRow("check the file") << QStringList{Base, Db, QStringLiteral("--verificar"), Db} << 0
                                        << Boa << QString() << false << 2;
        // A text file fails the check with status 1. The tool still prints a report line, with
        // zero weighings and ok=0.
        QTest::newRow("check a text file")
            << QStringList{Base, Db, QStringLiteral("--verificar"), QStringLiteral("notas.txt")} << 1
            << QStringLiteral("^arquivo=notas.txt pesagens=0 ultima= ok=0$")
            << QStringLiteral("não é um banco de dados válido ou está danificado") << false << 2;
        // The folder is missing, so nothing goes to stdout and only the refusal goes to stderr.
        QTest::newRow("a folder not there")
            << QStringList{Base, Db, QStringLiteral("--copiar"), QStringLiteral("sem-pendrive/Backup")} << 1
            << QString()
            << QStringLiteral("Backup não realizado: a pasta sem-pendrive/Backup não está acessível.")
            << false << 2;
        // --copiar and --verificar together are a usage error: status 2 and the usage text.
        QTest::newRow("both") << QStringList{Base,
                                             Db,
                                             QStringLiteral("--copiar"),
                                             QStringLiteral("Copias"),
                                             QStringLiteral("--verificar"),
                                             Db}
                              << 2 << QString() << QStringLiteral("Uso: vortim-backup") << false << 2;
        QTest::newRow("no database") << QStringList{QStringLiteral("--verificar"), Db} << 2 << QString()
                                     << QStringLiteral("Uso: vortim-backup") << false << 2;
        const QString Restaurar = QStringLiteral("--restaurar");
        // After the restore, the station file holds copia.DB's three weighings, the last at 07:30
        // on the 15th.
        QTest::newRow("restore")
            << QStringList{Base, Db, Restaurar, QStringLiteral("copia.DB")} << 0
            << QStringLiteral("^arquivo=.*Base.LOCAL\\.DB pesagens=3 ultima=2026-12-15 07:30:00 ok=1$")
            << QStringLiteral("O arquivo substituído ficou em ") << false << 3;
        // %1 stays "@base" here and is replaced with the native path in Runs. The process named is
        // this test, which holds the file through TUsoArquivo.
        QTest::newRow("restore while the program runs")
            << QStringList{Base, Db, Restaurar, QStringLiteral("copia.DB")} << 1 << QString()
            << QStringLiteral(
                   "Restauração não realizada: O arquivo %1 está em uso por tst_backup (processo %2")
                   .arg(QStringLiteral("@base"))
                   .arg(QCoreApplication::applicationPid())
            << true << 2;
        QTest::newRow("restore a damaged copy")
            << QStringList{Base, Db, Restaurar, QStringLiteral("danificada.DB")} << 1 << QString()
            << QStringLiteral("danificada.DB está danificado. O arquivo @base continua como estava") << false
            << 2;
        QTest::newRow("restore and copy")
            << QStringList{Base,
                           Db,
                           Restaurar,
                           QStringLiteral("copia.DB"),
                           QStringLiteral("--copiar"),
                           QStringLiteral("Copias")}
            << 2 << QString() << QStringLiteral("Uso: vortim-backup") << false << 2;
    }
    void Runs() {
        QFETCH(QStringList, Argumentos);
        QFETCH(int, Status);
        QFETCH(QString, Ultima);
        QFETCH(QString, Erro);
        QFETCH(bool, EmUso);
        QFETCH(int, Depois);
        // The base starts with two weighings, at 08:00 and 09:15.
        BancoDeTeste B;
        B.Executa(
            QStringLiteral("INSERT INTO PESAGEM (TIPO, DATAHORA) VALUES (1, '2026-12-14 08:00:00.000'), "
                           "(1, '2026-12-14 09:15:00.000')"));
        // B.Local is released before the file is copied and the tool runs. The in-use rows mark
        // the file explicitly through TUsoArquivo.
        B.Local.reset();
        const QString Base = B.Folder.DatabasePath();
        // Both copies start with the base's two weighings. copia.DB then gets a third, and
        // danificada.DB is damaged in the middle.
        for (const QString& Copia : {QStringLiteral("copia.DB"), QStringLiteral("danificada.DB")})
            QVERIFY(QFile::copy(Base, Copia));
        ExecOnFile(
            QStringLiteral("copia.DB"),
            QStringLiteral("INSERT INTO PESAGEM (TIPO, DATAHORA) VALUES (1, '2026-12-15 07:30:00.000')"));
        Danifica(QStringLiteral("danificada.DB"), TDano::Meio);
        // A default TUsoArquivo marks nothing, so the file is free for the tool.
        const TUsoArquivo Programa = EmUso ? TUsoArquivo::Compartilhado(Base) : TUsoArquivo();
        QDir().mkpath(QStringLiteral("Copias"));
        QFile Texto(QStringLiteral("notas.txt"));
        QVERIFY(Texto.open(QIODevice::WriteOnly));
        Texto.write("Pesagens de hoje\n");
        Texto.close();
        // "@base" becomes the real path in the arguments. The expected error uses native
        // separators, matching the path as the tool prints it.
        for (QString& Argumento : Argumentos)
            if (Argumento == QLatin1String("@base")) Argumento = Base;
        Erro.replace(QStringLiteral("@base"), QDir::toNativeSeparators(Base));
        const TExecucao Execucao = ExecutaFerramenta(QStringLiteral(VTM_BACKUP), Argumentos);
        QCOMPARE(Execucao.Status, Status);
        const QStringList& Saida = Execucao.Saida;
        const QString Erros = Execucao.Erros.join(QLatin1Char('\n'));
        // An empty pattern means stdout must be empty. Otherwise only the last line is matched,
        // and on an empty output value() gives an empty string, which fails the match.
        if (Ultima.isEmpty())
            QVERIFY(Saida.isEmpty());
        else
            QVERIFY2(QRegularExpression(Ultima).match(Saida.value(Saida.size() - 1)).hasMatch(),
                     qPrintable(Saida.join(QLatin1Char('\n'))));
        QVERIFY2(Erro.isEmpty() ? Erros.isEmpty() : Erros.contains(Erro), qPrintable(Erros));
        // The file replaced sits aside, whole; none when nothing was restored.
        QCOMPARE(ValueFromFile(Base, QStringLiteral("SELECT count(*) FROM PESAGEM")),
                 QString::number(Depois));
        // A restore moves the replaced file into Base as LOCAL-substituido-*.DB.
        const QStringList DeLado =
            QDir(QStringLiteral("Base")).entryList({QStringLiteral("LOCAL-substituido-*.DB")}, QDir::Files);
        // Depois is 2 only when nothing was restored, and then no file may sit aside. After a
        // restore there is exactly one, and it still holds the original two weighings.
        QCOMPARE(DeLado.size(), Depois == 2 ? 0 : 1);
        for (const QString& Arquivo : DeLado)
            QCOMPARE(ValueFromFile(QStringLiteral("Base/") + Arquivo,
                                   QStringLiteral("SELECT count(*) FROM PESAGEM")),
                     QStringLiteral("2"));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
