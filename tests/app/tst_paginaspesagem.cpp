// The weighing list's model on the file and on a server: a card for every weighing, read a page at
// a time, whether the keys run as a range or are listed, and narrowed by a search. On a server the
// pages are read off the window's thread, their cards "carregando…" meanwhile.
#include "BaseComEsquema.h"
#include "BuscaPesagem.h"
#include "Frame.CardItemPesagem.h"
#include "PesagemListModel.h"
#include "PesagensEmSerie.h"
#include "PreparoBusca.h"
#include "uAux.h"

#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QSignalSpy>

#include <numeric>

namespace {
QString Placa(qint64 Chave) { return QStringLiteral("PLC%1").arg(Chave, 4, 10, QLatin1Char('0')); }

TFiltroPesagem Texto(const QString& Texto) {
    TFiltroPesagem Filtro;
    Filtro.Texto = Texto;
    return Filtro;
}

// Another station's transaction holding Tabela, a table of the grid view, locked: the reads of it
// wait until Solta, while the weighings' keys are read as usual.
class TravaDaVisao {
public:
    explicit TravaDaVisao(const BaseVazia& Base, const QString& Tabela = QStringLiteral("PESAGEM_LOCAL")) {
        FDb.SetTarget(Base.Db.Target());
        FDb.Open();
        FDb.StartTransaction();
        FDb.ExecSQL(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(Tabela));
    }
    void Solta() { FDb.Close(); }

private:
    DbConnection FDb;
};

// The reads that wait on Base's server for a lock, and the connections to it besides the program's
// own and the one asking.
QStringList Esperando(const BaseVazia& Base) {
    return LinhasDe(Base,
                    QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                                   " AND wait_event_type = 'Lock'"));
}
QStringList OutrasConexoes(const BaseVazia& Base) {
    return LinhasDe(Base, QStringLiteral("SELECT count(*) - 1 FROM pg_stat_activity WHERE datname ="
                                         " current_database() AND pid <> pg_backend_pid()"));
}

// 150 weighings in a row on Motor's database.
struct BaseCom150 : BaseComEsquema {
    explicit BaseCom150(TMotor Motor) : BaseComEsquema(Motor) { Db.ExecSQL(SqlPesagensEmSerie(150)); }
};

// The list of those weighings, loaded; what the program logs meanwhile is caught.
struct ListaDe150 {
    Recorder Record;
    BaseCom150 Base;
    TPreparoBusca Preparo{Base.Db};
    TPesagemListModel Modelo{Base.Db, Preparo};
    explicit ListaDe150(TMotor Motor) : Base(Motor) { Modelo.Carrega(); }
};

// The column "Motor" with the server's row alone, for what only a server does.
void LinhaDoServidor() {
    QTest::addColumn<TMotor>("Motor");
    QTest::newRow(NomeMotor(TMotor::Servidor)) << TMotor::Servidor;
}
} // namespace

class TestPaginasPesagem : public QObject {
    Q_OBJECT
private slots:
    void Paginas_data() { LinhasPorMotor(); }
    void Paginas() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Recorder Record;
        BaseComEsquema Base(Motor);
        // Three pages of 64 cards, the last one short.
        Base.Db.ExecSQL(SqlPesagensEmSerie(150));
        TPreparoBusca Preparo(Base.Db);
        TPesagemListModel Modelo(Base.Db, Preparo);

        // Each listed card shows its own weighing, the first and last of every page too, once read; a
        // failure stops the test where it is.
        const auto Confere = [&](const std::vector<qint64>& Chaves) {
            QCOMPARE(Modelo.rowCount(), int(Chaves.size()));
            for (int Row = 0; Row < Modelo.rowCount(); ++Row) {
                QTRY_VERIFY_WITH_TIMEOUT(!Modelo.Card(Row).Carregando, 10000);
                const TCardPesagem Card = Modelo.Card(Row);
                QCOMPARE(Modelo.Tag(Row), int(Chaves[std::size_t(Row)]));
                QCOMPARE(Card.VeicPlaca, Placa(Chaves[std::size_t(Row)]));
                QCOMPARE(Card.MotNome, QStringLiteral("Zé %1").arg(Chaves[std::size_t(Row)]));
                QCOMPARE(Card.PsgNumero, QStringLiteral("Nº ") + NumeroPesagem(Chaves[std::size_t(Row)]));
            }
        };
        std::vector<qint64> Todas(150);
        std::iota(Todas.begin(), Todas.end(), 1);
        Modelo.Carrega();
        Confere(Todas);
        if (QTest::currentTestFailed()) return;

        // A weighing gone from the middle: the keys are listed rather than a range.
        Base.Db.ExecSQL(QStringLiteral("DELETE FROM PESAGEM_VEICULO WHERE IDC_PESAGEM = 100;"
                                       " DELETE FROM PESAGEM_MOTORISTA WHERE IDC_PESAGEM = 100;"
                                       " DELETE FROM PESAGEM WHERE IDC_PESAGEM = 100"));
        Todas.erase(Todas.begin() + 99);
        Modelo.Carrega();
        Confere(Todas);
        if (QTest::currentTestFailed()) return;

        Modelo.Carrega(Texto(QStringLiteral("plc01")));
        QVERIFY(!Modelo.Pesquisando());
        std::vector<qint64> Achadas;
        for (qint64 Chave = 101; Chave <= 150; ++Chave)
            Achadas.push_back(Chave);
        Confere(Achadas);
        if (QTest::currentTestFailed()) return;

        // A text of two characters is looked for off the window's thread, on a connection of its own.
        Modelo.Carrega(Texto(QStringLiteral("15")));
        QVERIFY(Modelo.Pesquisando());
        QTRY_VERIFY_WITH_TIMEOUT(!Modelo.Pesquisando(), 10000);
        Confere({15, 115, 150});
        if (QTest::currentTestFailed()) return;
        QCOMPARE(Record.Log, QStringList());
    }

    // Painting reads nothing on the window's thread of a server: the cards are "carregando…" until
    // their page arrives, then the view is told of them. The file's are read as they are painted.
    void PrimeiraPintura_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<bool>("Carregando");
        for (TMotor Motor : Motores())
            QTest::newRow(NomeMotor(Motor)) << Motor << (Motor == TMotor::Servidor);
    }
    void PrimeiraPintura() {
        QFETCH(TMotor, Motor);
        QFETCH(bool, Carregando);
        PULA_SEM_SERVIDOR(Motor);
        ListaDe150 Fixa(Motor);
        auto& [Record, Base, Preparo, Modelo] = Fixa;
        TFrameCardItemPesagem Cartao;
        QListView Lista;
        Lista.setItemDelegate(&Cartao);
        Lista.setModel(&Modelo);
        Lista.resize(900, 5 * TFrameCardItemPesagem::Altura);
        QSignalSpy Mudou(&Modelo, &QAbstractItemModel::dataChanged);

        const QPixmap Pintura = Lista.grab();
        const TCardPesagem Primeiro = Modelo.Card(0);
        QCOMPARE(Primeiro.Carregando, Carregando);
        if (Carregando) {
            // The plate's line alone says so; the card keeps its height.
            QCOMPARE(Primeiro.VeicPlaca, QStringLiteral("carregando…"));
            QCOMPARE(Modelo.index(0).data().toString(), QStringLiteral("carregando…"));
            const auto Textos =
                TFrameCardItemPesagem::Disposicao(Primeiro, QRect(0, 0, 900, 62), Lista.font());
            QCOMPARE(Textos.size(), 1);
            QCOMPARE(Textos.first().Texto, QStringLiteral("carregando…"));
            QCOMPARE(Lista.visualRect(Modelo.index(0)).height(), TFrameCardItemPesagem::Altura);
            QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
            QVERIFY(Pintura.save(QStringLiteral(VTM_SCREENSHOT_DIR "/lista_carregando.png")));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!Modelo.Card(0).Carregando, 10000);
        QCOMPARE(Modelo.Card(0).VeicPlaca, Placa(1));
        QCOMPARE(Modelo.Card(63).MotNome, QStringLiteral("Zé 64"));
        // The page's rows, once, however often its cards were painted meanwhile.
        QCOMPARE(Mudou.size(), Carregando ? 1 : 0);
        if (Carregando) {
            QCOMPARE(Mudou.first().at(0).toModelIndex().row(), 0);
            QCOMPARE(Mudou.first().at(1).toModelIndex().row(), 63);
        }
        QCOMPARE(Record.Log, QStringList());
    }

    // The list loaded anew while a page of the one before is still being read: only the new list's
    // rows ever show.
    void RecarregaDuranteLeitura_data() { LinhaDoServidor(); }
    void RecarregaDuranteLeitura() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        ListaDe150 Fixa(Motor);
        auto& [Record, Base, Preparo, Modelo] = Fixa;
        // Gone from the middle of the second page: the rows after it move up one.
        Base.Db.ExecSQL(QStringLiteral("DELETE FROM PESAGEM_VEICULO WHERE IDC_PESAGEM = 100;"
                                       " DELETE FROM PESAGEM_MOTORISTA WHERE IDC_PESAGEM = 100;"
                                       " DELETE FROM PESAGEM WHERE IDC_PESAGEM = 100"));
        TravaDaVisao Trava(Base);
        QVERIFY(Modelo.Card(64).Carregando);
        QTRY_COMPARE_WITH_TIMEOUT(Esperando(Base), QStringList{QStringLiteral("1")}, 10000);
        Modelo.Carrega();
        QVERIFY(Modelo.Card(64).Carregando);
        Trava.Solta();
        QCOMPARE(Modelo.rowCount(), 149);
        for (int Row = 0; Row < Modelo.rowCount(); ++Row) {
            const qint64 Chave = Row < 99 ? Row + 1 : Row + 2;
            QTRY_VERIFY_WITH_TIMEOUT(!Modelo.Card(Row).Carregando, 10000);
            QCOMPARE(Modelo.Card(Row).VeicPlaca, Placa(Chave));
        }
        QCOMPARE(Record.Log, QStringList());
    }

    // A page whose read fails (its connection to the server dropped) stays "carregando…", and is read
    // again on a new connection when next painted.
    void LeituraQueFalha_data() { LinhaDoServidor(); }
    void LeituraQueFalha() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        ListaDe150 Fixa(Motor);
        auto& [Record, Base, Preparo, Modelo] = Fixa;
        QSignalSpy Mudou(&Modelo, &QAbstractItemModel::dataChanged);
        TravaDaVisao Trava(Base);
        QVERIFY(Modelo.Card(0).Carregando);
        QTRY_COMPARE_WITH_TIMEOUT(Esperando(Base), QStringList{QStringLiteral("1")}, 10000);
        LinhasDe(Base, QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname ="
                                      " current_database() AND wait_event_type = 'Lock'"));
        const QString Caiu = QStringLiteral("A ligação com o servidor de banco de dados caiu");
        QTRY_VERIFY_WITH_TIMEOUT(Record.Log.filter(Caiu).size() == 1, 10000);
        Trava.Solta();
        QVERIFY(Mudou.isEmpty());
        QVERIFY(Modelo.Card(0).Carregando);
        QTRY_VERIFY_WITH_TIMEOUT(!Modelo.Card(0).Carregando, 10000);
        QCOMPARE(Modelo.Card(0).VeicPlaca, Placa(1));
        QCOMPARE(Mudou.size(), 1);
    }

    // The model goes while a page, or a search that reads every weighing, is being read: its window
    // waits a moment at most, and what the read brings later goes nowhere. A page the server answers
    // at once is waited for.
    void DestruidoDuranteLeitura_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<QString>("Tabela");
        QTest::addColumn<QString>("Busca");
        QTest::newRow("pagina") << TMotor::Servidor << "PESAGEM_LOCAL" << QString();
        QTest::newRow("busca") << TMotor::Servidor << "PESAGEM_VEICULO"
                               << "15";
    }
    void DestruidoDuranteLeitura() {
        QFETCH(TMotor, Motor);
        QFETCH(QString, Tabela);
        QFETCH(QString, Busca);
        PULA_SEM_SERVIDOR(Motor);
        Recorder Record;
        BaseComEsquema Base(Motor);
        Base.Db.ExecSQL(SqlPesagensEmSerie(150));
        TPreparoBusca Preparo(Base.Db);
        auto Modelo = std::make_unique<TPesagemListModel>(Base.Db, Preparo);
        Modelo->Carrega();
        QVERIFY(Modelo->Card(0).Carregando);
        Modelo.reset();

        TravaDaVisao Trava(Base, Tabela);
        Modelo = std::make_unique<TPesagemListModel>(Base.Db, Preparo);
        Modelo->Carrega(Texto(Busca));
        if (Busca.isEmpty())
            QVERIFY(Modelo->Card(0).Carregando);
        else
            QVERIFY(Modelo->Pesquisando());
        QTRY_COMPARE_WITH_TIMEOUT(Esperando(Base), QStringList{QStringLiteral("1")}, 10000);
        QElapsedTimer Relogio;
        Relogio.start();
        Modelo.reset();
        QVERIFY2(Relogio.elapsed() < 5000, qPrintable(QString::number(Relogio.elapsed())));
        // The read ends once the server answers it, and its connection closes.
        Trava.Solta();
        QTRY_COMPARE_WITH_TIMEOUT(OutrasConexoes(Base), QStringList{QStringLiteral("0")}, 10000);
        QCOMPARE(Record.Log, QStringList());
    }
};

QTEST_MAIN(TestPaginasPesagem)
#include "tst_paginaspesagem.moc"
