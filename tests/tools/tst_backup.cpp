// The backup command as a scheduled task runs it: exit status, the last line, and what it says.
#include "BancoDeTeste.h"
#include "Ferramenta.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    // @base is the station's file; the expected last line is a pattern.
    void Runs_data() {
        QTest::addColumn<QStringList>("Argumentos");
        QTest::addColumn<int>("Status");
        QTest::addColumn<QString>("Ultima");
        QTest::addColumn<QString>("Erro");
        const QString Base = QStringLiteral("--base"), Db = QStringLiteral("@base");
        const QString Boa =
            QStringLiteral("^arquivo=.*LOCAL\\.DB pesagens=2 ultima=2026-12-14 09:15:00 ok=1$");
        QTest::newRow("copy") << QStringList{Base, Db, QStringLiteral("--copiar"), QStringLiteral("Copias")}
                              << 0
                              << QStringLiteral("^arquivo=.*Copias.LOCAL-\\d{8}-\\d{6}\\.DB pesagens=2 "
                                                "ultima=2026-12-14 09:15:00 ok=1$")
                              << QString();
        QTest::newRow("check the file")
            << QStringList{Base, Db, QStringLiteral("--verificar"), Db} << 0 << Boa << QString();
        QTest::newRow("check a text file")
            << QStringList{Base, Db, QStringLiteral("--verificar"), QStringLiteral("notas.txt")} << 1
            << QStringLiteral("^arquivo=notas.txt pesagens=0 ultima= ok=0$")
            << QStringLiteral("não é um banco de dados válido ou está danificado");
        QTest::newRow("a folder not there")
            << QStringList{Base, Db, QStringLiteral("--copiar"), QStringLiteral("sem-pendrive/Backup")} << 1
            << QString()
            << QStringLiteral("Backup não realizado: a pasta sem-pendrive/Backup não está acessível.");
        QTest::newRow("both") << QStringList{Base,
                                             Db,
                                             QStringLiteral("--copiar"),
                                             QStringLiteral("Copias"),
                                             QStringLiteral("--verificar"),
                                             Db}
                              << 2 << QString() << QStringLiteral("Uso: vortim-backup");
        QTest::newRow("no database") << QStringList{QStringLiteral("--verificar"), Db} << 2 << QString()
                                     << QStringLiteral("Uso: vortim-backup");
    }
    void Runs() {
        QFETCH(QStringList, Argumentos);
        QFETCH(int, Status);
        QFETCH(QString, Ultima);
        QFETCH(QString, Erro);
        BancoDeTeste B;
        B.Executa(
            QStringLiteral("INSERT INTO PESAGEM (TIPO, DATAHORA) VALUES (1, '2026-12-14 08:00:00.000'), "
                           "(1, '2026-12-14 09:15:00.000')"));
        B.Local.reset();
        QDir().mkpath(QStringLiteral("Copias"));
        QFile Texto(QStringLiteral("notas.txt"));
        QVERIFY(Texto.open(QIODevice::WriteOnly));
        Texto.write("Pesagens de hoje\n");
        Texto.close();
        for (QString& Argumento : Argumentos)
            if (Argumento == QLatin1String("@base")) Argumento = B.Folder.DatabasePath();
        const TExecucao Execucao = ExecutaFerramenta(QStringLiteral(VTM_BACKUP), Argumentos);
        QCOMPARE(Execucao.Status, Status);
        const QStringList& Saida = Execucao.Saida;
        const QString Erros = Execucao.Erros.join(QLatin1Char('\n'));
        if (Ultima.isEmpty())
            QVERIFY(Saida.isEmpty());
        else
            QVERIFY2(QRegularExpression(Ultima).match(Saida.value(Saida.size() - 1)).hasMatch(),
                     qPrintable(Saida.join(QLatin1Char('\n'))));
        QVERIFY2(Erro.isEmpty() ? Erros.isEmpty() : Erros.contains(Erro), qPrintable(Erros));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
