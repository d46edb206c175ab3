// The program's start in its working folder: a folder without Base/ asks, a database that does not
// open ends the program with one message, and --verificar runs the checks without a window.
#include "ArquivoDanificado.h"
#include "BancoDeTeste.h"
#include "InicioPrograma.h"
#include "Motores.h"
#include "TestSupportUi.h"
#include "UnitPrincipal.h"
#include "UsoArquivo.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {
QPushButton* Botao(QMessageBox& Caixa, const QString& Texto) {
    for (QAbstractButton* Botao : Caixa.buttons())
        if (Botao->text() == Texto) return qobject_cast<QPushButton*>(Botao);
    return nullptr;
}

bool Existe(const QString& Caminho) { return QFileInfo::exists(QDir::current().filePath(Caminho)); }

// Runs the program in its window, answering its question with Responde, and closes the main
// window once shown: the exit status; Iniciou tells whether the window passed its start-up checks.
int ExecutaJanela(const std::function<void(QMessageBox&)>& Responde, bool& Iniciou) {
    Iniciou = false;
    int Tentativas = 500;
    QTimer Fecha;
    Fecha.setInterval(10);
    QObject::connect(&Fecha, &QTimer::timeout, [&] {
        if (FormPrincipal && FormPrincipal->isVisible()) {
            Iniciou = FormPrincipal->Modulo() == ModServicoAgroPesagem && FormPrincipal->IdcUsuario() == 1;
            FormPrincipal->close();
        } else if (--Tentativas > 0 || QApplication::activeModalWidget()) {
            return;
        } else {
            QApplication::exit(-1); // never shown: the test fails instead of hanging
        }
        Fecha.stop();
    });
    Fecha.start();
    int Status = -2;
    NaJanela<QMessageBox>([&] { Status = ExecutaPrograma({}); }, Responde);
    return Status;
}
} // namespace

class TestInicio : public QObject {
    Q_OBJECT
private slots:
    // One question, naming the file looked for; "Criar uma base nova aqui" (also Enter, the
    // default) makes Base/ and Log/, "Sair" (also Esc) leaves the folder as it was.
    void FolderWithoutBase_data() {
        QTest::addColumn<QString>("Resposta"); // a button's text, or the key pressed
        QTest::addColumn<bool>("Cria");
        QTest::newRow("create") << QStringLiteral("Criar uma base nova aqui") << true;
        QTest::newRow("Enter creates") << QStringLiteral("Enter") << true;
        QTest::newRow("leave") << QStringLiteral("Sair") << false;
        QTest::newRow("Esc leaves") << QStringLiteral("Esc") << false;
    }
    void FolderWithoutBase() {
        QFETCH(QString, Resposta);
        QFETCH(bool, Cria);
        TestFolder Folder(false);
        QDir(Folder.Path()).rmdir(QStringLiteral("Log"));
        Recorder Record;
        TPastaBase Pasta = TPastaBase::Falhou;
        NaJanela<QMessageBox>(
            [&] { Pasta = PreparaPastaBase(PerguntaCriarBase); },
            [&](QMessageBox& Caixa) {
                QVERIFY(Caixa.text().contains(QDir::toNativeSeparators(Folder.DatabasePath())));
                QCOMPARE(Caixa.buttons().size(), 2);
                QVERIFY(Botao(Caixa, QStringLiteral("Sair")));
                QPushButton* Criar = Botao(Caixa, QStringLiteral("Criar uma base nova aqui"));
                QVERIFY(Criar);
                if (QTest::currentDataTag() == QByteArrayLiteral("create")) {
                    QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
                    QVERIFY(Caixa.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/primeira_partida.png")));
                }
                if (Resposta == QStringLiteral("Enter"))
                    QTest::keyClick(&Caixa, Qt::Key_Return);
                else if (Resposta == QStringLiteral("Esc"))
                    QTest::keyClick(&Caixa, Qt::Key_Escape);
                else
                    QTest::mouseClick(Botao(Caixa, Resposta), Qt::LeftButton);
            });
        QCOMPARE(Pasta, Cria ? TPastaBase::Pronta : TPastaBase::Recusada);
        QCOMPARE(Existe(QStringLiteral("Base")), Cria);
        QCOMPARE(Existe(QStringLiteral("Log")), Cria);
        QVERIFY(Record.Messages.isEmpty());
    }

    // A first start that creates the database goes on to the main window, which works.
    void FirstStartCreatesAndStarts() {
        TestFolder Folder(false);
        Recorder Record;
        bool Iniciou = false;
        const int Status = ExecutaJanela(
            [](QMessageBox& Caixa) {
                QTest::mouseClick(Botao(Caixa, QStringLiteral("Criar uma base nova aqui")), Qt::LeftButton);
            },
            Iniciou);
        QCOMPARE(Status, 0);
        QVERIFY(Iniciou);
        QVERIFY(Existe(QStringLiteral("Base/LOCAL.DB")));
        QVERIFY(Record.Messages.isEmpty());
        QVERIFY(!FormPrincipal);
    }

    void FirstStartLeft() {
        TestFolder Folder(false);
        Recorder Record;
        bool Iniciou = true;
        const int Status = ExecutaJanela(
            [](QMessageBox& Caixa) {
                QTest::mouseClick(Botao(Caixa, QStringLiteral("Sair")), Qt::LeftButton);
            },
            Iniciou);
        QCOMPARE(Status, 0);
        QVERIFY(!Iniciou);
        QVERIFY(!Existe(QStringLiteral("Base")));
        QVERIFY(Record.Messages.isEmpty());
    }

    // Any other failure to open the database: its one message, and the program ends, with the
    // window or only checking.
    void DatabaseThatDoesNotOpen_data() {
        QTest::addColumn<bool>("SoVerificar");
        QTest::addColumn<bool>("Pasta"); // a folder where the file should be, else a file of garbage
        QTest::addColumn<QString>("Motivo");
        const QString Danificado = QStringLiteral("não é um banco de dados válido ou está danificado");
        const QString NaoAbre = QStringLiteral("não pode ser aberto");
        QTest::newRow("not a database") << false << false << Danificado;
        QTest::newRow("a folder in its place") << false << true << NaoAbre;
        QTest::newRow("not a database, checking") << true << false << Danificado;
    }
    void DatabaseThatDoesNotOpen() {
        QFETCH(bool, SoVerificar);
        QFETCH(bool, Pasta);
        QFETCH(QString, Motivo);
        TestFolder Folder;
        if (Pasta) {
            QVERIFY(QDir().mkpath(Folder.DatabasePath()));
        } else {
            QFile Arquivo(Folder.DatabasePath());
            QVERIFY(Arquivo.open(QIODevice::WriteOnly));
            Arquivo.write(QByteArray(4096, 'x'));
        }
        Recorder Record;
        QCOMPARE(ExecutaPrograma({SoVerificar}), 1);
        QCOMPARE(Record.Messages.size(), 1);
        QVERIFY2(Record.Messages[0].contains(Motivo), qPrintable(Record.Messages[0]));
        QVERIFY(Record.Messages[0].contains(QDir::toNativeSeparators(Folder.DatabasePath())));
        QVERIFY(Record.Messages[0].endsWith(QStringLiteral("O programa será encerrado.")));
        QVERIFY(!FormPrincipal);
    }

    // A station whose Base/SERVIDOR.ini names the company's server works there: the program makes
    // its schema on the empty database and seeds it, and never makes a file of its own.
    void OnTheServer() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseNoServidor Servidor;
        TestFolder Folder;
        EscreveServidorIni(Servidor.Conexao());
        Recorder Record;
        QCOMPARE(ExecutaPrograma({true}), 0);
        QVERIFY2(Record.Messages.isEmpty(), qPrintable(Record.Messages.join(QLatin1Char('\n'))));
        QVERIFY(!Existe(QStringLiteral("Base/LOCAL.DB")));
        DbConnection Db;
        Db.Server = Servidor.Conexao();
        Db.Open();
        StatementPtr Usuario = Db.Prepare(QStringLiteral("SELECT count(*) FROM PESSOA_USUARIO"));
        QVERIFY(Usuario->Step());
        QCOMPARE(Usuario->Int64(0), 1);

        // The main window on the server, for its look.
        TFormPrincipal Janela;
        QVERIFY(Janela.ErroBase().isEmpty());
        Janela.show();
        Janela.resize(1366, 728);
        QVERIFY(QTest::qWaitForWindowExposed(&Janela));
        QVERIFY(Janela.VerificacoesIniciais());
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
        QVERIFY(Janela.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/principal_servidor.png")));
    }

    // A server that cannot be used ends the program with one message saying which and what to do;
    // no file is made in its place.
    void ServerThatDoesNotOpen_data() {
        QTest::addColumn<QString>("Conexao");
        QTest::addColumn<QString>("Motivo");
        QTest::newRow("unreachable") << "host=/nonexistent/vortim port=1 dbname=vortim user=estacao"
                                     << "Não foi possível ligar ao servidor";
        QTest::newRow("password in the file") << "host=srv dbname=vortim user=estacao password=segredo"
                                              << "não pode guardar a senha";
    }
    void ServerThatDoesNotOpen() {
        QFETCH(QString, Conexao);
        QFETCH(QString, Motivo);
        TestFolder Folder;
        EscreveServidorIni(Conexao);
        Recorder Record;
        QCOMPARE(ExecutaPrograma({true}), 1);
        QCOMPARE(Record.Messages.size(), 1);
        QVERIFY2(Record.Messages[0].contains(Motivo), qPrintable(Record.Messages[0]));
        QVERIFY(!Record.Messages[0].contains(QLatin1String("segredo")));
        QVERIFY(!Record.Log.join(QLatin1Char('\n')).contains(QLatin1String("segredo")));
        QVERIFY(!Existe(QStringLiteral("Base/LOCAL.DB")));
    }

    // --verificar in a folder with Base/ makes the database and passes the checks; without Base/ it
    // asks nothing, makes nothing and fails, saying where it looked.
    void CheckOnly_data() {
        QTest::addColumn<bool>("ComBase");
        QTest::newRow("with Base") << true;
        QTest::newRow("without Base") << false;
    }
    void CheckOnly() {
        QFETCH(bool, ComBase);
        TestFolder Folder(ComBase);
        Recorder Record;
        QCOMPARE(ExecutaPrograma({true}), ComBase ? 0 : 1);
        QCOMPARE(ValueFromFile(Folder.DatabasePath(), QStringLiteral("SELECT count(*) FROM PESSOA_USUARIO")),
                 ComBase ? QStringLiteral("1") : QString());
        QCOMPARE(Existe(QStringLiteral("Base")), ComBase);
        if (ComBase) {
            QVERIFY(Record.Messages.isEmpty());
            return;
        }
        QCOMPARE(Record.Messages.size(), 1);
        QVERIFY(Record.Messages[0].contains(QDir::toNativeSeparators(Folder.DatabasePath())));
        QVERIFY(Record.Questions.isEmpty());
    }

    // A restore asked for in the window that fails says why and what to do, and the program starts
    // again on the file in place, untouched: the file used by another program meanwhile, or the copy
    // damaged since it was listed.
    void RestoreThatFails_data() {
        QTest::addColumn<bool>("EmUso");
        QTest::addColumn<QString>("Motivo");
        QTest::newRow("file in use") << true
                                     << QStringLiteral("está em uso por tst_inicio (processo %1")
                                            .arg(QCoreApplication::applicationPid());
        QTest::newRow("damaged copy") << false << QStringLiteral("copia.DB está danificado");
    }
    void RestoreThatFails() {
        QFETCH(bool, EmUso);
        QFETCH(QString, Motivo);
        BancoDeTeste B;
        B.Local.reset();
        const QString Base = B.Folder.DatabasePath();
        QVERIFY(QFile::copy(Base, QStringLiteral("copia.DB")));
        if (!EmUso) Danifica(QStringLiteral("copia.DB"), TDano::Meio);
        B.Executa(
            QStringLiteral("INSERT INTO PESAGEM (TIPO, DATAHORA) VALUES (1, '2026-12-14 09:00:00.000')"));
        const TUsoArquivo OutroPrograma = EmUso ? TUsoArquivo::Compartilhado(Base) : TUsoArquivo();
        QVERIFY(RestauraPedido({QStringLiteral("copia.DB"), QDateTime::currentDateTime()}, Base));
        QCOMPARE(B.Record.Messages.size(), 1);
        const QString& Aviso = B.Record.Messages[0];
        QVERIFY2(Aviso.contains(Motivo) &&
                     Aviso.contains(QStringLiteral("O programa continua com o arquivo")),
                 qPrintable(Aviso));
        QCOMPARE(B.Valor(QStringLiteral("SELECT count(*) FROM PESAGEM")), QStringLiteral("1"));
        QVERIFY(QDir(QStringLiteral("Base")).entryList({QStringLiteral("LOCAL-substituido-*")}).isEmpty());
    }
};

VTM_TEST_MAIN(TestInicio)
#include "tst_inicio.moc"
