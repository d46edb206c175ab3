// Copies of the station's file: made while the program saves, checked, and thinned out without
// touching anything else in the folder.
#include "AgendaCopias.h"
#include "ArquivoDanificado.h"
#include "BaseComEsquema.h"
#include "CopiaSeguranca.h"
#include "NumeroEmitido.h"
#include "RestauracaoCopia.h"
#include "RestauracaoNaTrilha.h"
#include "RotacaoCopias.h"
#include "TrocaPelaCopia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {
void NovaPesagem(DbConnection& Db, int Indice) {
    TransactionGuard Transacao(Db);
    StatementPtr Pesagem = Db.Prepare(QStringLiteral("INSERT INTO PESAGEM (TIPO, DATAHORA) VALUES (1, ?)"));
    Pesagem->Bind(1, QStringLiteral("2026-12-14 08:%1:00.000").arg(Indice % 60, 2, 10, QLatin1Char('0')));
    Pesagem->StepToEnd();
    StatementPtr Veiculo =
        Db.Prepare(QStringLiteral("INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA) VALUES (?, ?)"));
    Veiculo->Bind(1, Db.GetLastAutoGenValue());
    Veiculo->Bind(2, QStringLiteral("PLC%1").arg(Indice, 4, 10, QLatin1Char('0')));
    Veiculo->StepToEnd();
    Transacao.Commit();
}

// The station's file with Quantas weighings, and a backup folder beside it.
struct Estacao : BaseComEsquema {
    QString Pasta = QDir(Folder.Path()).filePath(QStringLiteral("Backup"));
    explicit Estacao(int Quantas) : BaseComEsquema(TMotor::Arquivo) {
        QDir().mkpath(Pasta);
        for (int Indice = 0; Indice < Quantas; ++Indice)
            NovaPesagem(Db, Indice);
    }
};

qint64 Pesagens(const QString& Arquivo) { return VerificaCopia(Arquivo).Pesagens; }
} // namespace

class TestCopiaSeguranca : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<TCopiaFeita>(); }

    // Saves go on between the copy's steps, on the program's own connection: every weighing saved
    // before the copy was whole is in it, and nothing but the finished copy is left in the folder.
    void CopiaEnquantoGrava() {
        Recorder Record;
        Estacao E(300);
        TCopiaSeguranca Copia(E.Db, {1, 0});
        int Gravadas = 300, Passos = 0;
        connect(&Copia, &TCopiaSeguranca::Progresso, this, [&](int Copiadas, int Total) {
            ++Passos;
            if (Copiadas < Total) NovaPesagem(E.Db, Gravadas++);
        });
        QSignalSpy Concluida(&Copia, &TCopiaSeguranca::Concluida);
        QSignalSpy Falhou(&Copia, &TCopiaSeguranca::Falhou);
        const QDateTime Agora(QDate(2026, 12, 14), QTime(10, 30, 5));
        Copia.Inicia(E.Pasta, 30, Agora);
        QVERIFY(Copia.Copiando());
        QTRY_VERIFY_WITH_TIMEOUT(!Concluida.isEmpty() || !Falhou.isEmpty(), 30000);
        QVERIFY2(Falhou.isEmpty(), qPrintable(Falhou.value(0).value(0).toString()));
        QVERIFY(Passos > 10);
        const TCopiaFeita Feita = Concluida.at(0).at(0).value<TCopiaFeita>();
        QCOMPARE(QFileInfo(Feita.Arquivo).fileName(), QStringLiteral("LOCAL-20261214-103005.DB"));
        QVERIFY(Feita.Verificacao.Ok);
        QCOMPARE(Feita.Verificacao.Pesagens, qint64(Gravadas));
        QVERIFY(Gravadas > 300);
        QCOMPARE(Pesagens(Feita.Arquivo), qint64(Gravadas));
        QCOMPARE(QDir(E.Pasta).entryList(QDir::Files),
                 QStringList{QStringLiteral("LOCAL-20261214-103005.DB")});
        QVERIFY(!Copia.Copiando());
        // Its row in the trail is written once the copy is whole, in the station's file, not in the copy.
        QCOMPARE(
            LinhasDe(E, QStringLiteral("SELECT ACAO, DEPOIS FROM AUDITORIA")),
            QStringList{QStringLiteral("'COPIA_FEITA'|'{\"ARQUIVO\":\"%1\",\"BYTES\":%2,\"PESAGENS\":%3}'")
                            .arg(QDir::toNativeSeparators(Feita.Arquivo))
                            .arg(QFileInfo(Feita.Arquivo).size())
                            .arg(Gravadas)});
        DbConnection NaCopia;
        NaCopia.Database = Feita.Arquivo;
        NaCopia.Open();
        StatementPtr Conta = NaCopia.Prepare(QStringLiteral("SELECT count(*) FROM AUDITORIA"));
        QVERIFY(Conta->Step());
        QCOMPARE(Conta->Int64(0), qint64(0));
    }

    // Another program writing the file meanwhile starts the copy over: what comes out is whole.
    void CopiaEnquantoOutroProgramaGrava() {
        Recorder Record;
        Estacao E(200);
        DbConnection Outro;
        Outro.Database = E.Db.Database;
        Outro.Open();
        TCopiaSeguranca Copia(E.Db, {2, 0});
        int Gravadas = 200;
        connect(&Copia, &TCopiaSeguranca::Progresso, this, [&] {
            if (Gravadas < 220) NovaPesagem(Outro, Gravadas++);
        });
        QSignalSpy Concluida(&Copia, &TCopiaSeguranca::Concluida);
        QSignalSpy Falhou(&Copia, &TCopiaSeguranca::Falhou);
        Copia.Inicia(E.Pasta, 30);
        QTRY_VERIFY_WITH_TIMEOUT(!Concluida.isEmpty() || !Falhou.isEmpty(), 30000);
        QVERIFY2(Falhou.isEmpty(), qPrintable(Falhou.value(0).value(0).toString()));
        const TCopiaFeita Feita = Concluida.at(0).at(0).value<TCopiaFeita>();
        QVERIFY(Feita.Verificacao.Ok);
        QCOMPARE(Feita.Verificacao.Pesagens, qint64(220));
    }

    // At the start a copy is made, unless the file is unchanged since the newest; the status bar
    // tells the newest copy, its age once it is more than twice the interval, a failure until a
    // copy succeeds, and a folder on the file's disk.
    void Agenda() {
        Recorder Record;
        Estacao E(5);
        TConfiguracaoBackup Configuracao;
        Configuracao.Pasta = QStringLiteral("pendrive/Copias");
        QDateTime Agora = QDateTime::currentDateTime().addSecs(60);
        TAgendaCopias Agenda(
            E.Db, [&] { return Configuracao; }, [&] { return Agora; }, {1, 0});
        QSignalSpy Feitas(&Agenda.Copia(), &TCopiaSeguranca::Concluida);
        const QString MesmoDisco = QStringLiteral(
            " — Backup no mesmo disco do banco de dados: um defeito no disco perderia os dois. "
            "Escolha outro disco ou um pendrive em Configuração.");

        // The folder is not there: said, in the warning colour, until a copy succeeds.
        Agenda.Inicia();
        QVERIFY(Agenda.Alerta());
        QVERIFY2(Agenda.Situacao().startsWith(
                     QStringLiteral("Backup não realizado: a pasta pendrive/Copias não está "
                                    "acessível. Verifique o pendrive/rede em Configuração.")),
                 qPrintable(Agenda.Situacao()));
        QDir().mkpath(QStringLiteral("pendrive"));
        Agenda.FazAgora();
        QTRY_COMPARE_WITH_TIMEOUT(Feitas.size(), 1, 30000);
        QVERIFY(!Agenda.Alerta());
        QCOMPARE(Agenda.Situacao(),
                 QStringLiteral("Último backup: %1").arg(Agora.toString(QStringLiteral("dd/MM/yyyy HH:mm"))) +
                     MesmoDisco);

        // Started again three days later with nothing written since: no new copy, and its age is said.
        Agora = Agora.addDays(3);
        Agenda.Inicia();
        QVERIFY(!Agenda.Copia().Copiando());
        QCOMPARE(CopiasNaPasta(QStringLiteral("pendrive/Copias")).size(), std::size_t(1));
        QVERIFY(Agenda.Alerta());
        QCOMPARE(Agenda.Situacao(), QStringLiteral("Último backup: há 3 dias") + MesmoDisco);

        // A weighing saved since: the next start copies.
        NovaPesagem(E.Db, 5);
        {
            QFile Arquivo(E.Db.Database);
            QVERIFY(Arquivo.open(QIODevice::ReadWrite));
            QVERIFY(Arquivo.setFileTime(Agora, QFileDevice::FileModificationTime));
        }
        Agora = Agora.addSecs(60);
        Agenda.Inicia();
        QTRY_COMPARE_WITH_TIMEOUT(Feitas.size(), 2, 30000);
        QCOMPARE(CopiasNaPasta(QStringLiteral("pendrive/Copias")).size(), std::size_t(2));
        QVERIFY(!Agenda.Alerta());

        // Automatic copies turned off: none at the start, and the status bar says so.
        Configuracao.IntervaloH = 0;
        NovaPesagem(E.Db, 6);
        Agenda.Inicia();
        QVERIFY(!Agenda.Copia().Copiando());
        QCOMPARE(Feitas.size(), 2);
    }

    // A folder that is not there, or a file where the folder should be: the message says what to
    // check, and the program's file is untouched.
    void PastaInacessivel_data() {
        QTest::addColumn<QString>("Pasta");
        QTest::newRow("missing") << QStringLiteral("sem-pendrive/Backup");
        QTest::newRow("a file") << QStringLiteral("arquivo");
    }
    void PastaInacessivel() {
        QFETCH(QString, Pasta);
        Recorder Record;
        Estacao E(3);
        QFile(QStringLiteral("arquivo")).open(QIODevice::WriteOnly);
        TCopiaSeguranca Copia(E.Db);
        QSignalSpy Falhou(&Copia, &TCopiaSeguranca::Falhou);
        Copia.Inicia(Pasta, 30);
        QCOMPARE(Falhou.size(), 1);
        QCOMPARE(
            Falhou.at(0).at(0).toString(),
            QStringLiteral("Backup não realizado: a pasta %1 não está acessível. Verifique o pendrive/rede "
                           "em Configuração.")
                .arg(QDir::toNativeSeparators(Pasta)));
        QVERIFY(!Copia.Copiando());
        QVERIFY(Record.Log.join(QLatin1Char('\n')).contains(QStringLiteral("Backup não realizado")));
        QCOMPARE(LinhasDe(E, QStringLiteral("SELECT count(*) FROM AUDITORIA")),
                 QStringList{QStringLiteral("0")});
    }

    // A read-only disk, one without room for the copy, and one that fills while the copy is made:
    // each says why, the temporary file goes, and the station's file takes saves as before. Small
    // file systems of their own where the machine lets the tests mount them.
    void DiscoRecusaCopia_data() {
        QTest::addColumn<QString>("Opcoes");
        QTest::addColumn<bool>("EnchePorFora");
        QTest::addColumn<QString>("Motivo");
        QTest::newRow("read-only") << QStringLiteral("ro,size=4m") << false
                                   << QStringLiteral("não está acessível");
        QTest::newRow("no room") << QStringLiteral("size=64k") << false << QStringLiteral("não há espaço");
        QTest::newRow("filled meanwhile")
            << QStringLiteral("size=4m") << true << QStringLiteral("Disco cheio");
    }
    void DiscoRecusaCopia() {
        QFETCH(QString, Opcoes);
        QFETCH(bool, EnchePorFora);
        QFETCH(QString, Motivo);
        Recorder Record;
        Estacao E(20);
        const QString Disco = QDir(E.Folder.Path()).filePath(QStringLiteral("disco"));
        QDir().mkpath(Disco);
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), Opcoes,
                               QStringLiteral("tmpfs"), Disco}) != 0)
            QSKIP("Sem permissão para montar um sistema de arquivos pequeno (rode os testes como root).");
        const auto Desmonta = qScopeGuard([&] {
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), Disco});
        });
        TCopiaSeguranca Copia(E.Db);
        QSignalSpy Falhou(&Copia, &TCopiaSeguranca::Falhou);
        Copia.Inicia(Disco, 30);
        if (EnchePorFora) {
            QFile Enche(QDir(Disco).filePath(QStringLiteral("outro-programa.dat")));
            QVERIFY(Enche.open(QIODevice::WriteOnly));
            while (Enche.write(QByteArray(64 * 1024, 'x')) > 0) {
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(Falhou.size(), 1, 10000);
        QVERIFY2(Falhou.at(0).at(0).toString().contains(Motivo), qPrintable(Falhou.at(0).at(0).toString()));
        QVERIFY(!Copia.Copiando());
        QVERIFY(CopiasNaPasta(Disco).empty());
        QVERIFY(QDir(Disco).entryList({QStringLiteral("*.parcial")}, QDir::Files).isEmpty());
        NovaPesagem(E.Db, 21);
        QCOMPARE(Pesagens(E.Db.Database), qint64(21));
    }

    // Damaged files of every kind are told apart from a good one.
    void Verificacao_data() {
        QTest::addColumn<std::optional<TDano>>("Dano");
        QTest::addColumn<bool>("Existe");
        QTest::newRow("whole") << std::optional<TDano>() << true;
        QTest::newRow("bytes overwritten in the middle") << std::optional(TDano::Meio) << true;
        QTest::newRow("truncated") << std::optional(TDano::Truncado) << true;
        QTest::newRow("a text file") << std::optional(TDano::Texto) << true;
        QTest::newRow("missing") << std::optional<TDano>() << false;
    }
    void Verificacao() {
        QFETCH(std::optional<TDano>, Dano);
        QFETCH(bool, Existe);
        Recorder Record;
        Estacao E(400);
        E.Db.Close();
        const QString Arquivo = QStringLiteral("COPIA.DB");
        if (Existe) QVERIFY(QFile::copy(E.Db.Database, Arquivo));
        if (Dano) Danifica(Arquivo, *Dano);
        const bool Ok = Existe && !Dano;
        const TCopiaVerificada Verificada = VerificaCopia(Arquivo);
        QCOMPARE(Verificada.Ok, Ok);
        QCOMPARE(Verificada.Erro.isEmpty(), Ok);
        if (Ok) {
            QCOMPARE(Verificada.Pesagens, qint64(400));
            QCOMPARE(Verificada.Ultima, QDateTime(QDate(2026, 12, 14), QTime(8, 59)));
        }
    }

    // A damaged file goes aside with its journal, never over another put aside in the same second;
    // the newest copy that passes its check takes its place, a damaged newer one passed over.
    void Restauracao() {
        Recorder Record;
        Estacao E(30);
        E.Db.Close();
        const QDateTime Agora(QDate(2026, 12, 14), QTime(9, 30));
        const QString Boa = QDir(E.Pasta).filePath(NomeDaCopia(Agora.addDays(-2)));
        const QString Danificada = QDir(E.Pasta).filePath(NomeDaCopia(Agora.addDays(-1)));
        QVERIFY(QFile::copy(E.Db.Database, Boa));
        QVERIFY(QFile::copy(E.Db.Database, Danificada));
        Danifica(Danificada, TDano::Meio);
        const std::optional<TCopiaBoa> Escolhida = CopiaBoaMaisNova(E.Pasta);
        QVERIFY(Escolhida);
        QCOMPARE(Escolhida->Copia.Arquivo, Boa);
        QCOMPARE(Escolhida->Verificacao.Pesagens, qint64(30));

        Danifica(E.Db.Database, TDano::Truncado);
        QVERIFY(QFile(E.Db.Database + QStringLiteral("-journal")).open(QIODevice::WriteOnly));
        const QString DeLado = PoeArquivoDeLado(E.Db.Database, QStringLiteral("danificado"), Agora);
        QCOMPARE(QFileInfo(DeLado).fileName(), QStringLiteral("LOCAL-danificado-20261214-093000.DB"));
        QVERIFY(QFileInfo::exists(DeLado + QStringLiteral("-journal")));
        QVERIFY(!QFileInfo::exists(E.Db.Database + QStringLiteral("-journal")));
        QVERIFY_THROWS_EXCEPTION(EVtmError,
                                 RestauraCopia(Danificada, VerificaCopia(Danificada), E.Db.Database));
        QVERIFY(!QFileInfo::exists(E.Db.Database));
        RestauraCopia(Boa, VerificaCopia(Boa), E.Db.Database);
        QCOMPARE(Pesagens(E.Db.Database), qint64(30));
        QCOMPARE(QFileInfo(PoeArquivoDeLado(E.Db.Database, QStringLiteral("danificado"), Agora)).fileName(),
                 QStringLiteral("LOCAL-danificado-20261214-093000-2.DB"));
        // Only the copies, the two files put aside and the journal are in the folders.
        QCOMPARE(QDir(E.Pasta).entryList(QDir::Files).size(), 2);
    }

    // A restore is told to the restored file's next start by a mark beside it: the copy may be older
    // than the trail. The row names who asked for it, whoever starts the program after it, and is
    // written once.
    void RestauracaoNaTrilha() {
        Recorder Record;
        Estacao E(3);
        E.Db.Close();
        const QDateTime Agora(QDate(2026, 12, 14), QTime(9, 30));
        const QString Copia = QDir(E.Pasta).filePath(NomeDaCopia(Agora.addDays(-1)));
        QVERIFY(QFile::copy(E.Db.Database, Copia));
        {
            DbConnection Antiga;
            Antiga.Database = Copia;
            Antiga.Open();
            Antiga.ExecSQL(QStringLiteral("DROP TABLE AUDITORIA"));
        }
        const TRestauracao Feita = TrocaPelaCopia(Copia, E.Db.Database, Agora);
        MarcaRestauracaoFeita(E.Db.Database, {Copia, Feita.DeLado, Feita.Restaurada.Pesagens, 1,
                                              QStringLiteral("Restaurada pela janela Configuração."), Agora});
        QVERIFY(QFileInfo::exists(MarcaRestauracao(E.Db.Database)));

        E.Db.Open();
        PreparaEsquemaLocal(E.Db);
        E.Db.Usuario = 2;
        RegistraRestauracaoMarcada(E.Db);
        RegistraRestauracaoMarcada(E.Db);
        QCOMPARE(E.Db.Usuario, qint64(2));
        QVERIFY(!QFileInfo::exists(MarcaRestauracao(E.Db.Database)));
        QCOMPARE(
            LinhasDe(E, QStringLiteral("SELECT ACAO, IDC_USUARIO, DEPOIS, MOTIVO FROM AUDITORIA")),
            QStringList{QStringLiteral("'COPIA_RESTAURADA'|1|'{\"ARQUIVO\":\"%1\",\"PESAGENS\":3,"
                                       "\"RESTAURADA_EM\":\"2026-12-14 09:30:00\",\"SUBSTITUIDO\":\"%2\"}'|"
                                       "'Restaurada pela janela Configuração.'")
                            .arg(QDir::toNativeSeparators(Copia), QDir::toNativeSeparators(Feita.DeLado))});
    }

    // A file restored from a copy holding tickets up to 5, when 9 were printed: the next weighing
    // gets 10, the gap goes to the log once, a number given by hand is left alone, and the number
    // kept beside the copies follows the file's from then on.
    void NumeracaoDepoisDeRestaurar() {
        Recorder Record;
        Estacao E(5);
        QVERIFY(GravaNumeroEmitido(E.Pasta, 9));
        QVERIFY(GravaNumeroEmitido(E.Pasta, 7));
        QCOMPARE(LeNumeroEmitido(E.Pasta), qint64(9));
        ConfereNumeracao(E.Db, E.Pasta);
        QVERIFY(Record.Log.join(QLatin1Char('\n')).contains(QStringLiteral("número 6 a 9")));
        auto UltimoNumero = [&] {
            StatementPtr Numero = E.Db.Prepare(QStringLiteral(
                "SELECT NUMERO FROM PESAGEM WHERE IDC_PESAGEM = (SELECT max(IDC_PESAGEM) FROM PESAGEM)"));
            Numero->Step();
            return Numero->Int64(0);
        };
        NovaPesagem(E.Db, 6);
        QCOMPARE(UltimoNumero(), qint64(10));
        NovaPesagem(E.Db, 7);
        QCOMPARE(UltimoNumero(), qint64(11));
        E.Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO, NUMERO) VALUES (1, 8)"));
        QCOMPARE(UltimoNumero(), qint64(8));
        Record.Log.clear();
        ConfereNumeracao(E.Db, E.Pasta);
        QVERIFY(Record.Log.isEmpty());
        QCOMPARE(LeNumeroEmitido(E.Pasta), qint64(11));
        // After a save, off the window's thread.
        NovaPesagem(E.Db, 8);
        TNumeroEmitido Anotador(E.Db, [&] { return E.Pasta; });
        Anotador.Anota();
        QTRY_COMPARE(LeNumeroEmitido(E.Pasta), qint64(12));
    }

    // The newest Manter stay, and the newest of each of the last twelve months; the newest copy
    // holding more weighings than the file stays too.
    void Rotacao_data() {
        QTest::addColumn<QStringList>("Feitas"); // yyyyMMdd-HHmmss, with their weighings after ':'
        QTest::addColumn<int>("Manter");
        QTest::addColumn<QStringList>("Apagadas");
        QTest::newRow("newest kept") << QStringList{"20261214-100000", "20261213-100000", "20261212-100000",
                                                    "20261211-100000"}
                                     << 2 << QStringList{"20261212-100000", "20261211-100000"};
        // Of November only its newest; a month of more than a year ago keeps none.
        QTest::newRow("one per month")
            << QStringList{"20261214-100000", "20261130-230000", "20261101-080000",
                           "20260105-100000", "20251231-100000", "20251201-100000"}
            << 1 << QStringList{"20261101-080000", "20251231-100000", "20251201-100000"};
        QTest::newRow("more weighings than the file")
            << QStringList{"20261214-100000", "20261213-100000:900", "20261212-100000:950"} << 1
            << QStringList{"20261212-100000:950"};
        QTest::newRow("nothing to go") << QStringList{"20261214-100000"} << 30 << QStringList();
    }
    void Rotacao() {
        QFETCH(QStringList, Feitas);
        QFETCH(int, Manter);
        QFETCH(QStringList, Apagadas);
        TestFolder Folder;
        QHash<QString, qint64> PesagensDe;
        for (const QString& Feita : Feitas) {
            const QString Arquivo = QStringLiteral("LOCAL-%1.DB").arg(Feita.section(QLatin1Char(':'), 0, 0));
            QFile(Arquivo).open(QIODevice::WriteOnly);
            PesagensDe.insert(QDir::current().filePath(Arquivo),
                              Feita.section(QLatin1Char(':'), 1).toLongLong());
        }
        // Files the folder holds that are no copies of the program's.
        for (const char* Outro :
             {"LOCAL.DB", "LOCAL-20261214-1000.DB", "LOCAL-20261201-100000.DB.parcial", "notas.txt"})
            QFile(QLatin1String(Outro)).open(QIODevice::WriteOnly);
        const std::vector<TCopiaNaPasta> Copias = CopiasNaPasta(QDir::currentPath());
        QCOMPARE(int(Copias.size()), Feitas.size());
        QStringList Esperadas;
        for (const QString& Apagada : Apagadas)
            Esperadas << QDir::current().filePath(
                QStringLiteral("LOCAL-%1.DB").arg(Apagada.section(QLatin1Char(':'), 0, 0)));
        QCOMPARE(CopiasParaApagar(Copias, Manter, QDate(2026, 12, 14), 800,
                                  [&](const QString& Arquivo) { return PesagensDe.value(Arquivo); }),
                 Esperadas);
    }
};

QTEST_GUILESS_MAIN(TestCopiaSeguranca)
#include "tst_copiaseguranca.moc"
