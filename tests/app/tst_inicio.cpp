// The program's start in its working folder: a folder without Base/ asks, a database that does not
// open ends the program with one message, and --verificar runs the checks without a window.
#include "ArquivoDanificado.h"
#include "ArranqueArquivo.h"
#include "BancoDeTeste.h"
#include "DbError.h"
#include "ExameComProgresso.h"
#include "InicioPrograma.h"
#include "Motores.h"
#include "OfertaCopia.h"
#include "PesagensEmSerie.h"
#include "Protegido.h"
#include "RegistroBackup.h"
#include "RotacaoCopias.h"
#include "TestSupportUi.h"
#include "UnitPrincipal.h"
#include "UsoArquivo.h"
#include "VerificacaoCopia.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <type_traits>

#include <unistd.h>

namespace {
QPushButton* Botao(QMessageBox& Caixa, const QString& Texto) {
    for (QAbstractButton* Botao : Caixa.buttons())
        if (Botao->text() == Texto) return qobject_cast<QPushButton*>(Botao);
    return nullptr;
}

bool Existe(const QString& Caminho) { return QFileInfo::exists(QDir::current().filePath(Caminho)); }

// Runs the program in its window, answering its question with Responde, and closes the main
// window once shown: the exit status; Iniciou tells whether the window passed its start-up checks.
template <typename Janela = QMessageBox>
int ExecutaJanela(const std::type_identity_t<std::function<void(Janela&)>>& Responde, bool& Iniciou) {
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
    NaJanela<Janela>([&] { Status = ExecutaPrograma({}); }, Responde);
    return Status;
}

// The weighings in a database file, read by another program; "" when it cannot be read.
QString PesagensEm(const QString& Arquivo) {
    return ValueFromFile(Arquivo, QStringLiteral("SELECT count(*) FROM PESAGEM"));
}

// A station's folder after some work: its file made by the program's start, a copy of it in the
// backup folder when it held Copiadas weighings (the newest of 01/01/2024 08:00), and one more
// weighing saved since.
struct EstacaoComCopia {
    static constexpr int Copiadas = 1000;
    TestFolder Folder;
    QString Arquivo = Folder.DatabasePath();
    QString Pasta;
    EstacaoComCopia() {
        Recorder Record;
        if (ExecutaPrograma({true}) != 0) qFatal("the station's file was not made");
        Pasta = PastaCopiasRegistrada(Arquivo);
        // Only the copy made here: none the start may have made.
        QDir(Pasta).removeRecursively();
        QDir().mkpath(Pasta);
        ExecOnFile(Arquivo, SqlPesagensEmSerie(Copiadas));
        if (!QFile::copy(Arquivo,
                         QDir(Pasta).filePath(NomeDaCopia(QDateTime(QDate(2024, 1, 1), QTime(12, 0))))))
            qFatal("no copy");
        ExecOnFile(Arquivo, QStringLiteral("INSERT INTO PESAGEM (NUMERO, DATAHORA, TIPO) "
                                           "VALUES (5000, '2024-01-02 09:00:00.000', 1)"));
    }
    QStringList PostosDeLado() const {
        return QDir(Folder.Path() + QStringLiteral("/Base"))
            .entryList({QStringLiteral("LOCAL-danificado-*.DB")}, QDir::Files);
    }
};

// What the offer says of the copy in EstacaoComCopia.
void ConfereOferta(TFormOfertaCopia& Oferta, const EstacaoComCopia& Estacao) {
    QVERIFY2(Oferta.TextOferta->text().contains(QStringLiteral("%1 pesagens").arg(EstacaoComCopia::Copiadas)),
             qPrintable(Oferta.TextOferta->text()));
    QVERIFY(Oferta.TextOferta->text().contains(QStringLiteral("01/01/2024 08:00")));
    QVERIFY(Oferta.TextOferta->text().contains(QDir::toNativeSeparators(Estacao.Pasta)));
    QVERIFY(Oferta.BtnRestaurar->isVisible());
    QVERIFY(Oferta.BtnRestaurar->isDefault());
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
    // window or only checking (a damaged file with the window gets the offer of a copy instead).
    void DatabaseThatDoesNotOpen_data() {
        QTest::addColumn<bool>("SoVerificar");
        QTest::addColumn<bool>("Pasta"); // a folder where the file should be, else a file of garbage
        QTest::addColumn<QString>("Motivo");
        const QString Danificado = QStringLiteral("não é um banco de dados válido ou está danificado");
        const QString NaoAbre = QStringLiteral("não pode ser aberto");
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

    // A damaged file is found at the start (bytes overwritten in the middle only by the full check,
    // which a stop that was not clean asks for), put aside, never written to, and the newest good
    // copy offered with its weighings; restored, the program starts on it.
    void DamagedFileReplacedByCopy_data() {
        QTest::addColumn<TDano>("Dano");
        QTest::addColumn<bool>("Interrompido"); // the last run did not end cleanly
        QTest::newRow("bytes in the middle, after an unclean stop") << TDano::Meio << true;
        QTest::newRow("truncated") << TDano::Truncado << false;
        QTest::newRow("truncated, after an unclean stop") << TDano::Truncado << true;
        QTest::newRow("a text file") << TDano::Texto << false;
    }
    void DamagedFileReplacedByCopy() {
        QFETCH(TDano, Dano);
        QFETCH(bool, Interrompido);
        EstacaoComCopia Estacao;
        Danifica(Estacao.Arquivo, Dano);
        QFile Danificado(Estacao.Arquivo);
        QVERIFY(Danificado.open(QIODevice::ReadOnly));
        const QByteArray Conteudo = Danificado.readAll();
        Danificado.close();
        if (Interrompido) QVERIFY(QFile(MarcaEmUso(Estacao.Arquivo)).open(QIODevice::WriteOnly));
        Recorder Record;
        bool Iniciou = false;
        const int Status = ExecutaJanela<TFormOfertaCopia>(
            [&](TFormOfertaCopia& Oferta) {
                QVERIFY2(Oferta.TextSituacao->text().contains(QStringLiteral("está danificado")),
                         qPrintable(Oferta.TextSituacao->text()));
                QVERIFY(Oferta.TextSituacao->text().contains(QDir::toNativeSeparators(Estacao.Arquivo)));
                ConfereOferta(Oferta, Estacao);
                // Put aside as it was, and nothing in its place yet.
                QCOMPARE(Estacao.PostosDeLado().size(), 1);
                QFile DeLado(QDir(Estacao.Folder.Path())
                                 .filePath(QStringLiteral("Base/") + Estacao.PostosDeLado()[0]));
                QVERIFY(DeLado.open(QIODevice::ReadOnly));
                QVERIFY(DeLado.readAll() == Conteudo);
                QVERIFY(Oferta.TextSituacao->text().contains(Estacao.PostosDeLado()[0]));
                QVERIFY(!QFileInfo::exists(Estacao.Arquivo));
                if (Dano == TDano::Meio) {
                    QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
                    QVERIFY(Oferta.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/arquivo_danificado.png")));
                }
                QTest::keyClick(&Oferta, Qt::Key_Return);
            },
            Iniciou);
        QCOMPARE(Status, 0);
        QVERIFY(Iniciou);
        QCOMPARE(PesagensEm(Estacao.Arquivo), QString::number(EstacaoComCopia::Copiadas));
        QVERIFY(!PedeExameCompleto(Estacao.Arquivo));
        QVERIFY2(Record.Messages.isEmpty(), qPrintable(Record.Messages.join(QLatin1Char('\n'))));
    }

    // A file gone while copies of it exist is a loss: no empty file is made before the operator
    // chose; the copy, an empty file or leaving.
    void MissingFileWithCopies_data() {
        QTest::addColumn<int>("Escolha");      // 0 the copy, 1 an empty file, 2 leave
        QTest::addColumn<QString>("Pesagens"); // in the file afterwards, "" for no file
        QTest::newRow("the copy") << 0 << QString::number(EstacaoComCopia::Copiadas);
        QTest::newRow("an empty file") << 1 << QStringLiteral("0");
        QTest::newRow("leave") << 2 << QString();
    }
    void MissingFileWithCopies() {
        QFETCH(int, Escolha);
        QFETCH(QString, Pesagens);
        EstacaoComCopia Estacao;
        QVERIFY(QFile::remove(Estacao.Arquivo));
        Recorder Record;
        bool Iniciou = false;
        const int Status = ExecutaJanela<TFormOfertaCopia>(
            [&](TFormOfertaCopia& Oferta) {
                QVERIFY(Oferta.TextSituacao->text().contains(QStringLiteral("não foi encontrado")));
                ConfereOferta(Oferta, Estacao);
                QVERIFY(!QFileInfo::exists(Estacao.Arquivo));
                QPushButton* Botoes[] = {Oferta.BtnRestaurar, Oferta.BtnVazia, Oferta.BtnSair};
                QTest::mouseClick(Botoes[Escolha], Qt::LeftButton);
            },
            Iniciou);
        QCOMPARE(Status, 0);
        QCOMPARE(Iniciou, !Pesagens.isEmpty());
        QCOMPARE(PesagensEm(Estacao.Arquivo), Pesagens);
        QVERIFY(Estacao.PostosDeLado().isEmpty());
        QVERIFY2(Record.Messages.isEmpty(), qPrintable(Record.Messages.join(QLatin1Char('\n'))));
    }

    // Without a good copy the offer says so: Enter starts on an empty file, the damaged one aside.
    void DamagedFileWithoutCopies() {
        EstacaoComCopia Estacao;
        QVERIFY(QDir(Estacao.Pasta).removeRecursively());
        Danifica(Estacao.Arquivo, TDano::Texto);
        Recorder Record;
        bool Iniciou = false;
        const int Status = ExecutaJanela<TFormOfertaCopia>(
            [&](TFormOfertaCopia& Oferta) {
                QVERIFY(Oferta.TextOferta->text().contains(QStringLiteral("Nenhuma cópia de segurança")));
                QVERIFY(!Oferta.BtnRestaurar->isVisible());
                QTest::keyClick(&Oferta, Qt::Key_Return);
            },
            Iniciou);
        QCOMPARE(Status, 0);
        QVERIFY(Iniciou);
        QCOMPARE(PesagensEm(Estacao.Arquivo), QStringLiteral("0"));
        QCOMPARE(Estacao.PostosDeLado().size(), 1);
        QVERIFY2(Record.Messages.isEmpty(), qPrintable(Record.Messages.join(QLatin1Char('\n'))));
    }

    // The full check runs off the window's thread, its window up meanwhile and counting the seconds;
    // nothing but the check's end closes it.
    void FullCheckWindow() {
        EstacaoComCopia Estacao;
        // The check goes on until the window was looked at, or ten seconds passed.
        std::atomic<bool> Visto{false};
        const auto Exame = [&](const QString& Arquivo) {
            QDeadlineTimer Limite(60000);
            while (!Visto && !Limite.hasExpired())
                QThread::msleep(5);
            return ExameCompleto(Arquivo);
        };
        TExameArquivo Resultado{QStringLiteral("não feito")};
        NaJanela<TFormExameArquivo>(
            [&] { Resultado = ExameCompletoComProgresso(Estacao.Arquivo, Exame); },
            [&](TFormExameArquivo& Janela) {
                QTest::keyClick(&Janela, Qt::Key_Escape);
                QVERIFY(Janela.isVisible());
                QTRY_VERIFY_WITH_TIMEOUT(Janela.TextTempo->text().contains(QStringLiteral("1 s")), 30000);
                QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
                QVERIFY(Janela.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/exame_arquivo.png")));
                Visto = true;
            });
        QVERIFY(Visto);
        QVERIFY2(Resultado.Ok(), qPrintable(Resultado.Erro));
    }

    // Another copy, chosen by the operator, is checked before it is offered: a damaged one is
    // refused, saying why, and a good one offered with its weighings.
    void ChoosingAnotherCopy() {
        EstacaoComCopia Estacao;
        const QString Copia = CopiasNaPasta(Estacao.Pasta).front().Arquivo;
        QVERIFY(QFile::copy(Copia, QStringLiteral("danificada.db")));
        Danifica(QStringLiteral("danificada.db"), TDano::Meio);
        QString Escolhida = QStringLiteral("danificada.db");
        Recorder Record;
        TFormOfertaCopia Oferta(QStringLiteral("Situação"), QStringLiteral("outra"), std::nullopt,
                                [&](QWidget*, const QString& Pasta) {
                                    [&] { QCOMPARE(Pasta, QStringLiteral("outra")); }();
                                    return Escolhida;
                                });
        Oferta.show();
        Oferta.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Oferta));
        QVERIFY(!Oferta.BtnRestaurar->isVisible());
        QVERIFY(Oferta.BtnVazia->isDefault());
        QTest::mouseClick(Oferta.BtnOutraCopia, Qt::LeftButton);
        QCOMPARE(Record.Messages.size(), 1);
        QVERIFY(Record.Messages[0].contains(QStringLiteral("danificada.db")));
        QVERIFY(!Oferta.BtnRestaurar->isVisible());
        Escolhida = Copia;
        QTest::mouseClick(Oferta.BtnOutraCopia, Qt::LeftButton);
        QVERIFY(Oferta.BtnRestaurar->isVisible());
        ConfereOferta(Oferta, Estacao);
        QTest::keyClick(&Oferta, Qt::Key_Return);
        QCOMPARE(Oferta.result(), int(QDialog::Accepted));
        QCOMPARE(Oferta.Escolha(), TEscolhaInicio::Restaurar);
        QCOMPARE(Oferta.Copia(), Copia);
    }

    // A damaged file that cannot be moved aside stays where it is, untouched, and the program ends
    // saying why.
    void DamagedFileThatCannotBeMoved() {
        EstacaoComCopia Estacao;
        Danifica(Estacao.Arquivo, TDano::Texto);
        const QString Base = QFileInfo(Estacao.Arquivo).absolutePath();
        // A folder the user cannot write to; root writes anywhere but in an immutable folder.
        const bool Root = geteuid() == 0;
        const QFile::Permissions Antes = QFile::permissions(Base);
        if (Root) {
            if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), Base}) != 0)
                QSKIP("Como root, só uma pasta imutável (chattr +i) impede a troca de nome do arquivo, e "
                      "aqui não há como fazê-la.");
        } else {
            QVERIFY(QFile::setPermissions(Base, QFile::ReadOwner | QFile::ExeOwner));
        }
        const auto Devolve = qScopeGuard([&] {
            if (Root)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), Base});
            else
                QFile::setPermissions(Base, Antes);
        });
        Recorder Record;
        QCOMPARE(ExecutaPrograma({}), 1);
        QCOMPARE(Record.Messages.size(), 1);
        QVERIFY2(Record.Messages[0].contains(QStringLiteral("Não foi possível mover")),
                 qPrintable(Record.Messages[0]));
        QVERIFY(Record.Messages[0].endsWith(QStringLiteral("O programa será encerrado.")));
        QFile Danificado(Estacao.Arquivo);
        QVERIFY(Danificado.open(QIODevice::ReadOnly));
        QVERIFY(Danificado.readAll().startsWith("Relatório"));
        QVERIFY(Estacao.PostosDeLado().isEmpty());
    }

    // Another program still on the file (its mark of a run is its own, not an unclean stop): a damaged
    // file is not taken from under it, and the start says who uses it.
    void DamagedFileInUseElsewhere() {
        EstacaoComCopia Estacao;
        Danifica(Estacao.Arquivo, TDano::Texto);
        const TUsoArquivo OutroPrograma = TUsoArquivo::Compartilhado(Estacao.Arquivo);
        Recorder Record;
        QCOMPARE(ExecutaPrograma({}), 1);
        QCOMPARE(Record.Messages.size(), 1);
        QVERIFY2(Record.Messages[0].contains(QStringLiteral("está em uso por tst_inicio")),
                 qPrintable(Record.Messages[0]));
        QFile Danificado(Estacao.Arquivo);
        QVERIFY(Danificado.open(QIODevice::ReadOnly));
        QVERIFY(Danificado.readAll().startsWith("Relatório"));
        QVERIFY(Estacao.PostosDeLado().isEmpty());
    }

    // --verificar asks nothing and restores nothing: a damaged or lost file is said, the status is 1,
    // and the folder is left as it was for the start with the window.
    void CheckOnlyLeavesDamageAlone_data() {
        QTest::addColumn<bool>("Ausente");
        QTest::newRow("damaged") << false;
        QTest::newRow("missing, with copies") << true;
    }
    void CheckOnlyLeavesDamageAlone() {
        QFETCH(bool, Ausente);
        EstacaoComCopia Estacao;
        if (Ausente)
            QVERIFY(QFile::remove(Estacao.Arquivo));
        else
            Danifica(Estacao.Arquivo, TDano::Truncado);
        const QStringList Antes =
            QDir(Estacao.Folder.Path() + QStringLiteral("/Base")).entryList(QDir::Files);
        Recorder Record;
        QCOMPARE(ExecutaPrograma({true}), 1);
        QCOMPARE(Record.Messages.size(), 1);
        QVERIFY2(Record.Messages[0].contains(QDir::toNativeSeparators(Estacao.Arquivo)),
                 qPrintable(Record.Messages[0]));
        QVERIFY(Record.Messages[0].contains(QStringLiteral("sem --verificar")));
        QCOMPARE(QDir(Estacao.Folder.Path() + QStringLiteral("/Base")).entryList(QDir::Files), Antes);
    }

    // Damage the engine finds in the station's file while the program runs marks the file for a full
    // check at the next start, even after a clean end and where the error only goes to the log; where
    // it is shown, the operator is told what to do and where the copies are. Another file's damage
    // marks nothing. A full check that passes takes the mark away.
    void DamageWhileRunning() {
        EstacaoComCopia Estacao;
        QVERIFY(QFile::copy(Estacao.Arquivo, QStringLiteral("bom.db")));
        QFile Outro(QStringLiteral("OUTRO.DB"));
        QVERIFY(Outro.open(QIODevice::WriteOnly));
        Outro.write(QByteArray(4096, 'x'));
        Outro.close();
        const auto LeNoPrograma = [](const QString& Arquivo) {
            ExecutaProtegido([&] {
                DbConnection Db;
                Db.Database = Arquivo;
                try {
                    Db.Open();
                } catch (const EDbError& E) {
                    QCOMPARE(E.Failure(), DbFailure::Damaged);
                    throw;
                }
            });
        };
        Recorder Record;
        {
            const TArranqueArquivo Arranque = PreparaArquivoEstacao(true);
            QVERIFY(Arranque.Segue);
            QVERIFY(QFileInfo::exists(MarcaEmUso(Estacao.Arquivo)));
            LeNoPrograma(QStringLiteral("OUTRO.DB"));
            QCOMPARE(Record.Messages.size(), 1);
            QVERIFY(!Record.Messages[0].contains(QStringLiteral("inicie-o de novo")));
            QVERIFY(!QFileInfo::exists(MarcaDano(Estacao.Arquivo)));

            Danifica(Estacao.Arquivo, TDano::Texto);
            QCOMPARE(PesagensNoArquivo(Estacao.Arquivo), -1); // the error only logged
            QVERIFY(QFileInfo::exists(MarcaDano(Estacao.Arquivo)));
            QVERIFY(Record.Log.join(QLatin1Char('\n')).contains(QStringLiteral("verificará por inteiro")));
            LeNoPrograma(Estacao.Arquivo);
            QCOMPARE(Record.Messages.size(), 2);
            QVERIFY2(Record.Messages[1].contains(QStringLiteral("inicie-o de novo")),
                     qPrintable(Record.Messages[1]));
            QVERIFY(Record.Messages[1].contains(QDir::toNativeSeparators(Estacao.Pasta)));
        }
        QVERIFY(!QFileInfo::exists(MarcaEmUso(Estacao.Arquivo)));
        QVERIFY(PedeExameCompleto(Estacao.Arquivo));
        QVERIFY(QFile::remove(Estacao.Arquivo));
        QVERIFY(QFile::rename(QStringLiteral("bom.db"), Estacao.Arquivo));
        QVERIFY(PreparaArquivoEstacao(true).Segue);
        QVERIFY(!PedeExameCompleto(Estacao.Arquivo));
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
