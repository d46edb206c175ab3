// The start's checks of the station's file: the cheap one finds a file that is not a database or
// is cut short, the full one bytes overwritten in its pages too; neither writes to the file.
#include "ArquivoDanificado.h"
#include "ExameArquivo.h"
#include "PesagensEmSerie.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QFile>

#include <optional>

namespace {
QByteArray Resumo(const QString& Arquivo) {
    QFile Arq(Arquivo);
    if (!Arq.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(Arq.readAll(), QCryptographicHash::Sha256);
}
} // namespace

class TestExameArquivo : public QObject {
    Q_OBJECT
private slots:
    void Exames_data() {
        QTest::addColumn<std::optional<TDano>>("Dano");
        QTest::addColumn<bool>("RapidoOk");
        QTest::addColumn<bool>("CompletoOk");
        QTest::newRow("whole") << std::optional<TDano>() << true << true;
        QTest::newRow("bytes overwritten in the middle") << std::optional(TDano::Meio) << true << false;
        QTest::newRow("truncated") << std::optional(TDano::Truncado) << false << false;
        QTest::newRow("a text file") << std::optional(TDano::Texto) << false << false;
    }
    void Exames() {
        QFETCH(std::optional<TDano>, Dano);
        QFETCH(bool, RapidoOk);
        QFETCH(bool, CompletoOk);
        TestFolder Folder;
        Recorder Record;
        const QString Arquivo = Folder.DatabasePath();
        ExecOnFile(Arquivo,
                   QStringLiteral("CREATE TABLE PESAGEM (IDC_PESAGEM INTEGER PRIMARY KEY, NUMERO INTEGER, "
                                  "DATAHORA TEXT, TIPO INTEGER);"
                                  "CREATE TABLE PESAGEM_VEICULO (IDC_PESAGEM INTEGER, PLACA TEXT);"
                                  "CREATE TABLE PESAGEM_MOTORISTA (IDC_PESAGEM INTEGER, NOME TEXT);"
                                  "CREATE INDEX PESAGEM_PLACA ON PESAGEM_VEICULO (PLACA);"));
        ExecOnFile(Arquivo, SqlPesagensEmSerie(3000));
        if (Dano) Danifica(Arquivo, *Dano);
        const QByteArray Antes = Resumo(Arquivo);
        const TExameArquivo Rapido = ExameRapido(Arquivo);
        QVERIFY2(Rapido.Ok() == RapidoOk, qPrintable(Rapido.Erro));
        const TExameArquivo Completo = ExameCompleto(Arquivo);
        QVERIFY2(Completo.Ok() == CompletoOk, qPrintable(Completo.Erro));
        if (!CompletoOk) QVERIFY(Completo.Erro.contains(QDir::toNativeSeparators(Arquivo)));
        if (Dano == TDano::Truncado)
            QVERIFY2(Rapido.Erro.contains(QStringLiteral("truncado")), qPrintable(Rapido.Erro));
        QCOMPARE(Resumo(Arquivo), Antes);
    }

    // A journal left by a stop in the middle of a transaction is no damage: the engine takes the
    // transaction back, and the file passes.
    void TransacaoInterrompida() {
        TestFolder Folder;
        Recorder Record;
        const QString Arquivo = Folder.DatabasePath();
        ExecOnFile(Arquivo,
                   QStringLiteral("CREATE TABLE PESAGEM (IDC_PESAGEM INTEGER PRIMARY KEY, DATAHORA TEXT);"
                                  "INSERT INTO PESAGEM (DATAHORA) VALUES ('2024-01-01 08:00:00.000');"));
        // The file and its journal as a stop in the middle of a transaction leaves them.
        {
            OutroPrograma Outro(Arquivo);
            // A cache too small for the transaction writes its pages to the file before the end.
            QCOMPARE(
                Outro.Exec(QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN; "
                                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                          "WHERE i < 5000) INSERT INTO PESAGEM (DATAHORA) "
                                          "SELECT '2024-01-02 08:00:00.000' FROM n;")),
                0);
            QVERIFY(QFile::copy(Arquivo + QStringLiteral("-journal"), QStringLiteral("journal")));
            QVERIFY(QFile::copy(Arquivo, QStringLiteral("meio.db")));
        }
        QFile::remove(Arquivo);
        QVERIFY(QFile::rename(QStringLiteral("meio.db"), Arquivo));
        QVERIFY(QFile::rename(QStringLiteral("journal"), Arquivo + QStringLiteral("-journal")));
        const TExameArquivo Completo = ExameCompleto(Arquivo);
        QVERIFY2(Completo.Ok(), qPrintable(Completo.Erro));
        QCOMPARE(ValueFromFile(Arquivo, QStringLiteral("SELECT count(*) FROM PESAGEM")), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestExameArquivo)
#include "tst_examearquivo.moc"
