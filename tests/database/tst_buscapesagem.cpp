// The search behind the weighing list: text, period and open weighings, through the index kept in
// step with whatever writes the database, on the station's file and on a server.
#include "BancoDeTeste.h"
#include "BaseComEsquema.h"
#include "BuscaPesagem.h"
#include "LocalSchema.h"
#include "PesagensEmSerie.h"
#include "PreparoBusca.h"
#include "sqlite/SqliteEngine.h"

#include <QFile>
#include <QSignalSpy>

#include <sqlite3.h>

namespace {
using Chaves = std::vector<qint64>;

// The product of weighing 6: on the file a text far longer than any name, on the server as long
// as the column takes (varchar(120)).
QString NomeLongo(TMotor Motor) {
    const QString Longo = QStringLiteral("areia fina lavada ").repeated(200);
    return Motor == TMotor::Arquivo ? Longo : Longo.left(120);
}

// Six weighings as the program or any other writes them: numbers, times, weights and the texts
// they are found by, with accents, mixed case and the characters SQL and FTS5 treat specially.
// Their keys are 1 to 6, given by the database.
void GravaPesagens(DbConnection& Conexao, const QString& Longo) {
    Conexao.ExecSQL(
        QStringLiteral(
            "INSERT INTO PESAGEM (NUMERO, DATAHORA, TIPO, ENTRADA_PESO, SAIDA_PESO) VALUES"
            " (123, '2024-03-01 00:00:00.000', 1, 30000, 12000),"
            " (4567, '2024-03-01 23:59:59.999', 1, 28000, NULL),"
            " (1000, '2024-03-02 00:00:00.000', 0, 15000, NULL),"
            " (88, '2024-02-29 23:59:59.999', 1, NULL, NULL),"
            " (99999, '2024-03-03 12:00:00.000', 1, 31000, NULL),"
            " (7, '2024-03-04 08:00:00.000', 1, 20000, 21000);"
            "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA) VALUES (1, 'ABC1D23'), (2, 'XYZ9A87'),"
            " (3, 'BRA2E19'), (4, 'QWE4R56'), (5, 'ABC1234'), (6, 'MNO5P67');"
            "INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME) VALUES (1, 'João da Silva'),"
            " (2, 'MARIA APARECIDA'), (3, 'José Antônio'), (4, 'Ana O''Neil'), (5, 'Pedro Álvares'),"
            " (6, 'CARLOS');"
            "INSERT INTO PESAGEM_PESSOA (IDC_PESAGEM, NOME) VALUES (1, 'Fazenda Boa Vista'),"
            " (2, 'Cooperativa Água Limpa'), (3, '\"Comércio 100% Grão\" Ltda'), (4, 'Sítio São José'),"
            " (5, 'FAZENDA BOA VISTA'), (6, 'Transportes Ltda');"
            "INSERT INTO PESAGEM_PRODUTO (IDC_PESAGEM, NOME) VALUES (1, 'Soja em grãos'), (2, 'Milho'),"
            " (3, 'Farelo_de_soja'), (4, 'Calcário'), (5, 'Açúcar cristal'), (6, '%1');")
            .arg(Longo));
}

TFiltroPesagem Filtro(const QString& Texto, const QDate& De = {}, const QDate& Ate = {},
                      bool EmAberto = false) {
    TFiltroPesagem Filtro;
    Filtro.Texto = Texto;
    Filtro.De = De;
    Filtro.Ate = Ate;
    Filtro.EmAberto = EmAberto;
    return Filtro;
}

QDate Dia(int Dia, int Mes = 3) { return QDate(2024, Mes, Dia); }

QString Lista(const Chaves& Lista) {
    QStringList Textos;
    for (qint64 Chave : Lista)
        Textos << QString::number(Chave);
    return Textos.join(QLatin1Char(','));
}

QString SqlDoIndice(const QString& File) {
    return ValueFromFile(File, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'BUSCA_PESAGEM'"));
}

// The first value of Sql on Base's database, read as another program would.
QString Valor(const BaseVazia& Base, const QString& Sql) { return LinhasDe(Base, Sql).value(0); }

// Sql run on Base's database by another program: on a connection of its own.
void OutroEscreve(const BaseVazia& Base, const QString& Sql) {
    if (Base.Motor() == TMotor::Arquivo) {
        ExecOnFile(Base.Db.Database, Sql);
        return;
    }
    DbConnection Outra;
    Outra.SetTarget(Base.Db.Target());
    Outra.Open();
    Outra.ExecSQL(Sql);
}

// A file whose Quantas weighings (SqlPesagensEmSerie) were written before the program had the search
// index: its first opening marks them all for the catch-up.
void ArquivoSemIndice(const QString& File, int Quantas) {
    ExecOnFile(File, LocalSchemaStatements().join(QLatin1Char(' ')));
    ExecOnFile(File, SqlPesagensEmSerie(Quantas));
}

// Quantas weighings (SqlPesagensEmSerie) waiting for the catch-up, on Motor: on the file, written before
// the program had the search index, which its first opening marks; on the server, written by
// another program, each write marked by the triggers.
std::unique_ptr<BaseVazia> PesagensPorIndexar(TMotor Motor, int Quantas) {
    if (Motor == TMotor::Servidor) {
        auto Base = std::make_unique<BaseComEsquema>(Motor);
        OutroEscreve(*Base, SqlPesagensEmSerie(Quantas));
        return Base;
    }
    auto Base = std::make_unique<BaseVazia>(Motor);
    ArquivoSemIndice(Base->Db.Database, Quantas);
    PreparaEsquemaLocal(Base->Db);
    return Base;
}

qint64 Marcas(const BaseVazia& Base) {
    return Valor(Base, QStringLiteral("SELECT count(*) FROM BUSCA_PESAGEM_PENDENTE")).toLongLong();
}

qint64 Pendentes(const BaseVazia& Base) {
    return Valor(Base, QStringLiteral("SELECT count(DISTINCT IDC_PESAGEM) FROM BUSCA_PESAGEM_PENDENTE"))
        .toLongLong();
}
} // namespace

class TestBuscaPesagem : public QObject {
    Q_OBJECT
private slots:
    // Every question on the same weighings, with each index a database may have: on the file FTS5,
    // the plain table of an engine without FTS5, and none at all (the search then reads the
    // snapshots); on the server the table with trigram indexes, without them (a server that could
    // not take pg_trgm), and none at all.
    void Busca_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<QString>("Indice");
        QTest::addColumn<bool>("VarreTresLetras"); // a text of three letters read in every row
        QTest::newRow("file, fts5") << TMotor::Arquivo << QStringLiteral("fts5") << false;
        QTest::newRow("file, engine without fts5") << TMotor::Arquivo << QStringLiteral("tabela") << true;
        QTest::newRow("file, no index") << TMotor::Arquivo << QStringLiteral("nenhum") << true;
        QTest::newRow("server, trigrams") << TMotor::Servidor << QStringLiteral("trigramas") << false;
        QTest::newRow("server without pg_trgm") << TMotor::Servidor << QStringLiteral("tabela") << true;
        QTest::newRow("server, no index") << TMotor::Servidor << QStringLiteral("nenhum") << true;
    }
    void Busca() {
        QFETCH(TMotor, Motor);
        QFETCH(QString, Indice);
        QFETCH(bool, VarreTresLetras);
        PULA_SEM_SERVIDOR(Motor);
        Recorder Record;
        BaseComEsquema Base(Motor);
        DbConnection& Conexao = Base.Db;
        if (Motor == TMotor::Arquivo && Indice == QLatin1String("tabela")) {
            // The file made anew by a connection that has no FTS5 module.
            Conexao.Close();
            QVERIFY(QFile::remove(Conexao.Database));
            Conexao.AfterConnect = [&Conexao] {
                sqlite3_drop_modules(static_cast<const SqliteEngine&>(Conexao.Engine()).Handle(), nullptr);
                PreparaEsquemaLocal(Conexao);
            };
            Conexao.Open();
            QVERIFY(!SqlDoIndice(Conexao.Database).contains(QLatin1String("fts5")));
            QVERIFY(Record.Messages.isEmpty());
            QVERIFY(Record.Log.join(QLatin1Char('\n')).contains(QLatin1String("no such module: fts5")));
        } else if (Motor == TMotor::Servidor && Indice == QLatin1String("tabela")) {
            Conexao.ExecSQL(QStringLiteral("DROP EXTENSION pg_trgm CASCADE"));
        } else if (Indice == QLatin1String("nenhum")) {
            Conexao.ExecSQL(QStringLiteral("DROP TABLE BUSCA_PESAGEM"));
        } else if (Motor == TMotor::Arquivo) {
            QVERIFY(SqlDoIndice(Conexao.Database).contains(QLatin1String("fts5")));
        } else {
            QCOMPARE(Valor(Base, QStringLiteral("SELECT count(*) FROM pg_indexes"
                                                " WHERE indexname = 'ix_busca_pesagem_trigramas'")),
                     QStringLiteral("1"));
        }
        QCOMPARE(BuscaVarreTudo(Conexao, Filtro(QStringLiteral("abc"))), VarreTresLetras);
        QVERIFY(BuscaVarreTudo(Conexao, Filtro(QStringLiteral("ab"))));
        const QString Longo = NomeLongo(Motor);
        GravaPesagens(Conexao, Longo);

        struct TCaso {
            const char* Nome;
            TFiltroPesagem Filtro;
            Chaves Esperadas;
        };
        const TCaso Casos[] = {
            {"nothing asked", Filtro({}), {1, 2, 3, 4, 5, 6}},
            {"plate in another case", Filtro(QStringLiteral("abc1d23")), {1}},
            {"part of two plates", Filtro(QStringLiteral("ABC1")), {1, 5}},
            {"number or plate", Filtro(QStringLiteral("123")), {1, 5}},
            {"number zero-filled", Filtro(QStringLiteral("000000123")), {1}},
            {"number plain", Filtro(QStringLiteral("4567")), {2}},
            {"number zero-filled, longer", Filtro(QStringLiteral("000004567")), {2}},
            {"driver with accent", Filtro(QStringLiteral("JOÃO")), {1}},
            {"driver without accent", Filtro(QStringLiteral("joao da")), {1}},
            {"driver or party", Filtro(QStringLiteral("josé")), {3, 4}},
            {"party with accent", Filtro(QStringLiteral("ÁGUA limpa")), {2}},
            {"party in any case", Filtro(QStringLiteral("fazenda boa")), {1, 5}},
            {"product or party", Filtro(QStringLiteral("grão")), {1, 3}},
            {"product with cedilla", Filtro(QStringLiteral("acucar")), {5}},
            {"two characters", Filtro(QStringLiteral("23")), {1, 5}},
            {"one character", Filtro(QStringLiteral("7")), {2, 6}},
            {"percent sign", Filtro(QStringLiteral("%")), {3}},
            {"percent sign in a word", Filtro(QStringLiteral("100% g")), {3}},
            {"percent signs around", Filtro(QStringLiteral("%a%")), {}},
            {"underscore", Filtro(QStringLiteral("_")), {3}},
            {"underscore in a word", Filtro(QStringLiteral("o_de_")), {3}},
            {"underscore between", Filtro(QStringLiteral("a_a")), {}},
            {"quote", Filtro(QStringLiteral("'")), {4}},
            {"quote in a word", Filtro(QStringLiteral("o'nei")), {4}},
            {"double quote", Filtro(QStringLiteral("\"")), {3}},
            {"double quotes in words", Filtro(QStringLiteral("grão\" l")), {3}},
            {"FTS5 syntax", Filtro(QStringLiteral("milho OR soja")), {}},
            {"the long name whole", Filtro(Longo), {6}},
            {"the long name and more", Filtro(Longo + QLatin1Char('x')), {}},
            {"long and absent", Filtro(QString(5000, QLatin1Char('z'))), {}},
            {"one day, both edges", Filtro({}, Dia(1), Dia(1)), {1, 2}},
            {"from a day on", Filtro({}, Dia(2)), {3, 5, 6}},
            {"up to a day", Filtro({}, {}, Dia(29, 2)), {4}},
            {"two days", Filtro({}, Dia(2), Dia(3)), {3, 5}},
            {"period reversed", Filtro({}, Dia(3), Dia(1)), {}},
            {"open", Filtro({}, {}, {}, true), {2, 5}},
            {"text and open", Filtro(QStringLiteral("fazenda"), {}, {}, true), {5}},
            {"short text and a day", Filtro(QStringLiteral("a"), Dia(1), Dia(1)), {1, 2}},
            {"text up to a day", Filtro(QStringLiteral("grao"), {}, Dia(1)), {1}},
            {"all three", Filtro(QStringLiteral("abc"), Dia(2), {}, true), {5}},
            {"all three, none left", Filtro(QStringLiteral("abc"), Dia(4), {}, true), {}},
        };
        for (const TCaso& Caso : Casos) {
            const Chaves Achadas = ChavesPesagem(Conexao, Caso.Filtro);
            QVERIFY2(Achadas == Caso.Esperadas,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(Caso.Nome), Lista(Achadas))));
            QCOMPARE(Caso.Filtro.Vazio(), &Caso == &Casos[0]);
        }
    }

    // What another program writes straight into the database (or the program through plain SQL) is
    // found from the next search on, and what it changed is no longer found as it was.
    void EscritaDeOutroPrograma_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<QString>("Sql");
        QTest::addColumn<bool>("NaConexao"); // on the program's own connection rather than another's
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<Chaves>("Esperadas");
        const QString NovaPesagem =
            QStringLiteral("INSERT INTO PESAGEM (NUMERO, DATAHORA, TIPO) VALUES (555, '2024-05-01', 1);"
                           "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA) VALUES (7, 'RST7U89');");
        const QString Renomeia =
            QStringLiteral("UPDATE PESAGEM_MOTORISTA SET NOME = 'Joaquim Barbosa' WHERE IDC_PESAGEM = 1");
        const QString Renumera = QStringLiteral("UPDATE PESAGEM SET NUMERO = 31 WHERE IDC_PESAGEM = 1");
        const QString OutroProduto =
            QStringLiteral("INSERT INTO PESAGEM_PRODUTO (IDC_PESAGEM, NOME) VALUES (2, 'Sorgo')");
        const auto Linha = [](TMotor Motor, const char* Nome) -> QTestData& {
            return QTest::addRow("%s, %s", NomeMotor(Motor), Nome);
        };
        for (const TMotor Motor : Motores()) {
            Linha(Motor, "new weighing")
                << Motor << NovaPesagem << false << QStringLiteral("rst7u") << Chaves{7};
            Linha(Motor, "new weighing by number")
                << Motor << NovaPesagem << false << QStringLiteral("000000555") << Chaves{7};
            Linha(Motor, "driver renamed, old name")
                << Motor << Renomeia << false << QStringLiteral("joão") << Chaves{};
            Linha(Motor, "driver renamed, new name")
                << Motor << Renomeia << false << QStringLiteral("barbosa") << Chaves{1};
            Linha(Motor, "renumbered, old number")
                << Motor << Renumera << false << QStringLiteral("0123") << Chaves{};
            Linha(Motor, "renumbered, new number")
                << Motor << Renumera << false << QStringLiteral("000000031") << Chaves{1};
            Linha(Motor, "product moved to another weighing")
                << Motor << QStringLiteral("UPDATE PESAGEM_PRODUTO SET IDC_PESAGEM = 2 WHERE IDC_PESAGEM = 1")
                << false << QStringLiteral("soja em") << Chaves{2};
            Linha(Motor, "plate deleted")
                << Motor << QStringLiteral("DELETE FROM PESAGEM_VEICULO WHERE IDC_PESAGEM = 1") << false
                << QStringLiteral("abc1") << Chaves{5};
            Linha(Motor, "weighing deleted with its snapshots")
                << Motor
                << QStringLiteral("DELETE FROM PESAGEM_VEICULO WHERE IDC_PESAGEM = 5;"
                                  " DELETE FROM PESAGEM_MOTORISTA WHERE IDC_PESAGEM = 5;"
                                  " DELETE FROM PESAGEM_PESSOA WHERE IDC_PESAGEM = 5;"
                                  " DELETE FROM PESAGEM_PRODUTO WHERE IDC_PESAGEM = 5;"
                                  " DELETE FROM PESAGEM WHERE IDC_PESAGEM = 5")
                << false << QStringLiteral("abc1") << Chaves{1};
            Linha(Motor, "second product")
                << Motor << OutroProduto << true << QStringLiteral("sorgo") << Chaves{2};
            Linha(Motor, "second product is a text apart")
                << Motor << OutroProduto << true << QStringLiteral("milho sorgo") << Chaves{};
        }
        // What only the file lets another program do: a weighing deleted under its snapshots, and
        // rows replaced. The replaced row goes without its delete trigger: both weighings are taken
        // in again. Snapshot row n is weighing n's.
        const TMotor Arquivo = TMotor::Arquivo;
        Linha(Arquivo, "weighing deleted, its snapshots left")
            << Arquivo << QStringLiteral("DELETE FROM PESAGEM WHERE IDC_PESAGEM = 5") << false
            << QStringLiteral("abc1") << Chaves{1};
        Linha(Arquivo, "plate moved by INSERT OR REPLACE")
            << Arquivo
            << QStringLiteral("INSERT OR REPLACE INTO PESAGEM_VEICULO (IDC_PESAGVEICULO, IDC_PESAGEM, PLACA)"
                              " VALUES (1, 2, 'ABC1D23')")
            << false << QStringLiteral("abc1d") << Chaves{2};
        Linha(Arquivo, "driver moved by INSERT OR REPLACE")
            << Arquivo
            << QStringLiteral(
                   "INSERT OR REPLACE INTO PESAGEM_MOTORISTA (IDC_PESAGMOTORISTA, IDC_PESAGEM, NOME)"
                   " VALUES (1, 3, 'JOÃO DA SILVA')")
            << false << QStringLiteral("joao da") << Chaves{3};
        Linha(Arquivo, "plate replaced by UPDATE OR REPLACE of its key")
            << Arquivo
            << QStringLiteral(
                   "UPDATE OR REPLACE PESAGEM_VEICULO SET IDC_PESAGVEICULO = 2 WHERE IDC_PESAGVEICULO = 1")
            << false << QStringLiteral("xyz9") << Chaves{};
    }
    void EscritaDeOutroPrograma() {
        QFETCH(TMotor, Motor);
        QFETCH(QString, Sql);
        QFETCH(bool, NaConexao);
        QFETCH(QString, Texto);
        QFETCH(Chaves, Esperadas);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEsquema Base(Motor);
        DbConnection& Conexao = Base.Db;
        GravaPesagens(Conexao, NomeLongo(Motor));
        QCOMPARE(ChavesPesagem(Conexao, Filtro(QStringLiteral("abc1"))), (Chaves{1, 5}));
        if (NaConexao)
            Conexao.ExecSQL(Sql);
        else
            OutroEscreve(Base, Sql);
        QCOMPARE(ChavesPesagem(Conexao, Filtro(Texto)), Esperadas);
    }

    // Weighings written before the program took them into its index (a file older than the index,
    // a server written by another program): the first catch-up takes them all in, telling how far
    // it has come, and the next one has nothing to do.
    void ArquivoAnteriorAoIndice_data() { LinhasPorMotor(); }
    void ArquivoAnteriorAoIndice() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Recorder Record;
        const auto Base = PesagensPorIndexar(Motor, 5000);
        DbConnection& Conexao = Base->Db;
        QVERIFY(Record.Messages.isEmpty());
        const qint64 Total = Marcas(*Base);
        QVERIFY(Total >= 5000);

        std::vector<std::pair<qint64, qint64>> Relatos;
        const auto Relata = [&](qint64 Feitos, qint64 Total) {
            Relatos.emplace_back(Feitos, Total);
            return true;
        };
        AtualizaIndiceBusca(Conexao, Relata);
        QVERIFY(Relatos.size() > 1);
        for (std::size_t Relato = 0; Relato < Relatos.size(); ++Relato) {
            QCOMPARE(Relatos[Relato].second, Total);
            if (Relato > 0) QVERIFY(Relatos[Relato].first > Relatos[Relato - 1].first);
        }
        QCOMPARE(Relatos.back().first, Total);

        QCOMPARE(ChavesPesagem(Conexao, Filtro(QStringLiteral("plc0042"))), Chaves{42});
        QCOMPARE(ChavesPesagem(Conexao, Filtro(QStringLiteral("000004999"))), Chaves{4999});
        QCOMPARE(ChavesPesagem(Conexao, Filtro(QStringLiteral("ze "))).size(), std::size_t(5000));
        Relatos.clear();
        AtualizaIndiceBusca(Conexao, Relata);
        QVERIFY(Relatos.empty());
    }

    // The catch-up commits step by step: between two steps another program reads and writes the
    // file without waiting for any lock, and what it writes meanwhile is taken in too.
    void PassosDeixamOutrosEntrar() {
        TestFolder Folder;
        Recorder Record;
        const QString File = Folder.DatabasePath();
        ArquivoSemIndice(File, 5000);
        TContextoSimples Context;
        TDataLocal Local(&Context);
        OutroPrograma Outro(File);
        qint64 Feitos1 = 0, Total1 = 0;
        QList<int> Resultados;
        AtualizaIndiceBusca(Local.Conexao, [&](qint64 Feitos, qint64 Total) {
            if (Feitos1 > 0) return true;
            Feitos1 = Feitos;
            Total1 = Total;
            Resultados << Outro.Exec(QStringLiteral("SELECT count(*) FROM PESAGEM"))
                       << Outro.Exec(QStringLiteral(
                              "BEGIN IMMEDIATE;"
                              " INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, DATAHORA, TIPO) VALUES (9001, 9001,"
                              " '2024-01-02 08:00:00.000', 1);"
                              " INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA) VALUES (9001, 'NOV9A01');"
                              " UPDATE PESAGEM_VEICULO SET PLACA = 'TRO1C01' WHERE IDC_PESAGEM = 1; COMMIT"));
            return true;
        });
        QVERIFY2(Feitos1 > 0 && Feitos1 < Total1,
                 qPrintable(QStringLiteral("%1/%2").arg(Feitos1).arg(Total1)));
        QCOMPARE(Resultados, (QList<int>{SQLITE_OK, SQLITE_OK}));
        QCOMPARE(ValueFromFile(File, QStringLiteral("SELECT count(*) FROM BUSCA_PESAGEM_PENDENTE")),
                 QStringLiteral("0"));
        QCOMPARE(ChavesPesagem(Local.Conexao, Filtro(QStringLiteral("nov9a"))), Chaves{9001});
        QCOMPARE(ChavesPesagem(Local.Conexao, Filtro(QStringLiteral("tro1c"))), Chaves{1});
        QCOMPARE(ChavesPesagem(Local.Conexao, Filtro(QStringLiteral("plc0001"))), Chaves{});
        QCOMPARE(ChavesPesagem(Local.Conexao, Filtro(QStringLiteral("ze "))).size(), std::size_t(5000));
    }

    // A catch-up stopped after its first step (the program closed) goes on from there at the next
    // start, and the index ends up whole.
    void RetomaOndeParou_data() { LinhasPorMotor(); }
    void RetomaOndeParou() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Recorder Record;
        const auto Base = PesagensPorIndexar(Motor, 5000);
        DbConnection& Conexao = Base->Db;
        const qint64 Total = Marcas(*Base);
        qint64 Parou = 0;
        AtualizaIndiceBusca(Conexao, [&](qint64 Feitos, qint64) {
            Parou = Feitos;
            return false;
        });
        Conexao.Close();
        QVERIFY(Parou > 0 && Parou < Total);
        QCOMPARE(Marcas(*Base), Total - Parou);
        const qint64 Indexadas =
            Valor(*Base, QStringLiteral("SELECT count(*) FROM BUSCA_PESAGEM")).toLongLong();
        QVERIFY(Indexadas > 0);
        QCOMPARE(Indexadas + Pendentes(*Base), 5000);

        Conexao.Open();
        std::pair<qint64, qint64> Ultimo;
        AtualizaIndiceBusca(Conexao, [&](qint64 Feitos, qint64 Total) {
            Ultimo = {Feitos, Total};
            return true;
        });
        QCOMPARE(Ultimo, (std::pair<qint64, qint64>(Total - Parou, Total - Parou)));
        QCOMPARE(ChavesPesagem(Conexao, Filtro(QStringLiteral("ze "))).size(), std::size_t(5000));
        for (const qint64 Chave : {qint64(1), Indexadas, Indexadas + 1, qint64(5000)})
            QCOMPARE(
                ChavesPesagem(Conexao, Filtro(QStringLiteral("plc%1").arg(Chave, 4, 10, QLatin1Char('0')))),
                Chaves{Chave});
    }

    // On its own thread the catch-up leaves the database free after each step: the program's own
    // connection saves a weighing while it runs (on the file waiting at most a step), and the
    // catch-up takes that in too.
    void PreparoEmSegundoPlano_data() {
        // Enough weighings for a catch-up of many steps: the server takes each in a few times slower.
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<int>("Quantas");
        QTest::newRow("file") << TMotor::Arquivo << 30000;
        QTest::newRow("server") << TMotor::Servidor << 5000;
    }
    void PreparoEmSegundoPlano() {
        QFETCH(TMotor, Motor);
        QFETCH(int, Quantas);
        PULA_SEM_SERVIDOR(Motor);
        Recorder Record;
        const auto Base = PesagensPorIndexar(Motor, Quantas);
        DbConnection& Conexao = Base->Db;
        TPreparoBusca Preparo(Conexao);
        QSignalSpy Progresso(&Preparo, &TPreparoBusca::Progresso);
        QSignalSpy Concluido(&Preparo, &TPreparoBusca::Concluido);
        Preparo.Inicia();
        QVERIFY(Preparo.EmAndamento());
        QVERIFY(Progresso.wait(10000));
        qint64 Nova = 0;
        {
            TransactionGuard Gravacao(Conexao);
            // On the file, holding the lock, the catch-up cannot have ended.
            if (Motor == TMotor::Arquivo) QVERIFY(Pendentes(*Base) > 0);
            Conexao.Prepare(QStringLiteral("INSERT INTO PESAGEM (NUMERO, TIPO) VALUES (40001, 1)"))
                ->StepToEnd();
            Nova = Conexao.GetLastAutoGenValue();
            Conexao.ExecSQL(
                QStringLiteral("INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA) VALUES (%1, 'NOV9A01')")
                    .arg(Nova));
            Gravacao.Commit();
        }
        QTRY_COMPARE_WITH_TIMEOUT(Concluido.size(), 1, 60000);
        QVERIFY(!Preparo.EmAndamento());
        QCOMPARE(Progresso.last().at(0).toInt(), 100);
        QCOMPARE(Preparo.Percentual(), 100);
        if (Motor == TMotor::Arquivo) QCOMPARE(Pendentes(*Base), 0);
        QCOMPARE(ChavesPesagem(Conexao, Filtro(QStringLiteral("nov9a"))), Chaves{Nova});
        QCOMPARE(ChavesPesagem(Conexao, Filtro(QStringLiteral("plc%1").arg(Quantas - 1))),
                 Chaves{Quantas - 1});
        QCOMPARE(Pendentes(*Base), 0);
        QVERIFY(Record.Log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBuscaPesagem)
#include "tst_buscapesagem.moc"
