// A file another program holds locked: the window is told when the wait starts and when it ends,
// and the statement goes on once the lock is given up, or fails in Portuguese after the wait.
#include "DbConnection.h"
#include "TestSupportUi.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSemaphore>

#include <sqlite3.h>

#include <thread>

namespace {
// Another program's connection holding the file locked (BEGIN IMMEDIATE or EXCLUSIVE) until Libera.
class Bloqueio {
public:
    Bloqueio(const QString& File, const QString& Modo)
        : FOutro(File), FAtivo(FOutro.Exec(QStringLiteral("BEGIN %1").arg(Modo)) == SQLITE_OK) {}
    ~Bloqueio() { Libera(); }
    bool Ativo() const { return FAtivo; }
    void Libera() {
        if (FAtivo) FOutro.Exec(QStringLiteral("ROLLBACK"));
        FAtivo = false;
    }

private:
    OutroPrograma FOutro;
    bool FAtivo = false;
};

// What the program is told about waits ("início", "fim"); each start is signalled to whoever waits
// for it. Also passes the calls on to Repassa.
struct Esperas {
    QStringList Chamadas;
    QSemaphore Inicios;
    std::function<void(bool)> Repassa;
    Esperas() {
        SetAguardaBancoDadosSink([this](bool Aguardando) {
            Chamadas << (Aguardando ? QStringLiteral("início") : QStringLiteral("fim"));
            if (Repassa) Repassa(Aguardando);
            if (Aguardando) Inicios.release();
        });
    }
    ~Esperas() { SetAguardaBancoDadosSink(&VtmApplication::ShowAguardandoBanco); }
};

// A connection to a file with one table, as the program opens it.
struct Arquivo {
    TestFolder Folder;
    Recorder Record;
    DbConnection Db;
    Arquivo() {
        Db.BeforeConnect = [this] { Db.Database = Folder.DatabasePath(); };
        Db.Open();
        Db.ExecSQL(QStringLiteral("CREATE TABLE T (X Integer); INSERT INTO T (X) VALUES (0);"));
    }
};

// Runs Sql while Modo locks the file; when Libera, the lock is given up as soon as the wait has begun
// (bounded, so that a wait never signalled cannot hang the test). The error, "" when none.
QString ExecutaBloqueado(Arquivo& A, Esperas& E, const QString& Modo, const QString& Sql, bool Libera) {
    Bloqueio Outro(A.Folder.DatabasePath(), Modo);
    if (!Outro.Ativo()) return QStringLiteral("o bloqueio não foi obtido");
    std::thread Liberador;
    if (Libera)
        Liberador = std::thread([&] {
            E.Inicios.tryAcquire(1, 5000);
            Outro.Libera();
        });
    const QString Erro = ErrorOf([&] { A.Db.ExecSQL(Sql); });
    if (Liberador.joinable()) Liberador.join();
    return Erro;
}

// Counts the paint events of the program's notice, watching the whole application.
class ContaPinturas : public QObject {
public:
    int Pinturas = 0;
    ContaPinturas() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject* Object, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && Object->objectName() == QLatin1String("AvisoAguardandoBanco"))
            ++Pinturas;
        return false;
    }
};
} // namespace

class TestBloqueio : public QObject {
    Q_OBJECT
private slots:
    void WaitsForTheLock_data() {
        QTest::addColumn<QString>("Modo");
        QTest::addColumn<QString>("Sql");
        QTest::addColumn<bool>("Libera");
        QTest::addColumn<int>("EsperaMs");
        QTest::addColumn<QString>("Erro");
        QTest::addColumn<QString>("Valor");
        const QString Grava = QStringLiteral("UPDATE T SET X = 1");
        QTest::newRow("writing, the lock given up")
            << QStringLiteral("IMMEDIATE") << Grava << true << 10000 << QString() << QStringLiteral("1");
        QTest::newRow("reading, the lock given up")
            << QStringLiteral("EXCLUSIVE") << QStringLiteral("SELECT X FROM T") << true << 10000 << QString()
            << QStringLiteral("0");
        QTest::newRow("the lock kept")
            << QStringLiteral("IMMEDIATE") << Grava << false << 300
            << QStringLiteral("O banco de dados está em uso por outro programa; tente de novo.")
            << QStringLiteral("0");
    }
    void WaitsForTheLock() {
        QFETCH(QString, Modo);
        QFETCH(QString, Sql);
        QFETCH(bool, Libera);
        QFETCH(int, EsperaMs);
        QFETCH(QString, Erro);
        QFETCH(QString, Valor);
        Arquivo A;
        Esperas E;
        A.Db.BusyTimeoutMs = EsperaMs;
        QElapsedTimer Relogio;
        Relogio.start();
        QCOMPARE(ExecutaBloqueado(A, E, Modo, Sql, Libera), Erro);
        QCOMPARE(E.Chamadas, (QStringList{QStringLiteral("início"), QStringLiteral("fim")}));
        if (!Libera)
            QVERIFY2(Relogio.elapsed() >= EsperaMs - 10, qPrintable(QString::number(Relogio.elapsed())));
        QCOMPARE(ValueFromFile(A.Folder.DatabasePath(), QStringLiteral("SELECT X FROM T")), Valor);

        // The next statement finds the file free and waits for nothing.
        E.Chamadas.clear();
        A.Db.ExecSQL(QStringLiteral("UPDATE T SET X = 2"));
        QVERIFY(E.Chamadas.isEmpty());
    }

    // The program body's notice: over the active window, drawn at once, gone when the wait ends.
    void NoticeOverTheActiveWindow() {
        QWidget Janela;
        Janela.resize(400, 300);
        Janela.show();
        Janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Janela));
        Arquivo A;
        Esperas E;
        ContaPinturas Contador;
        QStringList Visto;
        // Inside the wait the event loop is not running: what is seen there was drawn at once.
        E.Repassa = [&](bool Aguardando) {
            VtmApplication::ShowAguardandoBanco(Aguardando);
            auto* Aviso = Janela.findChild<QLabel*>(QStringLiteral("AvisoAguardandoBanco"));
            if (!Aviso) return Visto.append(QStringLiteral("sem aviso"));
            Visto << QStringLiteral("%1 %2 %3")
                         .arg(Aviso->text(),
                              Aviso->isVisible() ? QStringLiteral("visível") : QStringLiteral("oculto"))
                         .arg(Contador.Pinturas > 0 ? QStringLiteral("pintado")
                                                    : QStringLiteral("sem pintura"));
        };
        QCOMPARE(
            ExecutaBloqueado(A, E, QStringLiteral("IMMEDIATE"), QStringLiteral("UPDATE T SET X = 1"), true),
            QString());
        QCOMPARE(Visto, (QStringList{QStringLiteral("Aguardando o banco de dados… visível pintado"),
                                     QStringLiteral("Aguardando o banco de dados… oculto pintado")}));
    }
};

VTM_TEST_MAIN(TestBloqueio)
#include "tst_bloqueio.moc"
