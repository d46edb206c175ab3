// The weighing list's model on the file and on a server: a card for every weighing, read a page at
// a time, whether the keys run as a range or are listed, and narrowed by a search.
#include "BaseComEsquema.h"
#include "BuscaPesagem.h"
#include "PesagemListModel.h"
#include "PesagensEmSerie.h"
#include "PreparoBusca.h"
#include "uAux.h"

#include <numeric>

namespace {
QString Placa(qint64 Chave) { return QStringLiteral("PLC%1").arg(Chave, 4, 10, QLatin1Char('0')); }

TFiltroPesagem Texto(const QString& Texto) {
    TFiltroPesagem Filtro;
    Filtro.Texto = Texto;
    return Filtro;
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

        // Each listed card shows its own weighing, the first and last of every page too; a failure
        // stops the test where it is.
        const auto Confere = [&](const std::vector<qint64>& Chaves) {
            QCOMPARE(Modelo.rowCount(), int(Chaves.size()));
            for (int Row = 0; Row < Modelo.rowCount(); ++Row) {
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
};

QTEST_GUILESS_MAIN(TestPaginasPesagem)
#include "tst_paginaspesagem.moc"
