// A register's list as its window shows it: the rows in name order, and the search; read from the
// station's file or from a server.
#include "BancoDeTeste.h"
#include "BaseComEmpresa.h"
#include "ListaCadastro.h"
#include "OperacoesCadastro.h"

namespace {
const char* const Motoristas = R"SQL(
INSERT INTO PESSOA (IDC_PESSOA, NOME, CPFCNPJ, RG, TELEFONE) VALUES
  (2, 'joãozinho', '111.444.777-35', NULL, NULL),
  (3, 'JOÃO DA SILVA', '529.982.247-25', 'MG-12.345', '(62) 3333-4444'),
  (4, 'ANA D''ÁVILA', '123.456.789-09', NULL, NULL),
  (5, 'MARIA SOUZA', NULL, NULL, NULL),
  (6, 'CLIENTE JOÃO', '222', NULL, NULL);
INSERT INTO PESSOA_MOTORISTA (IDC_PESSOA, INATIVO) VALUES (2, 0), (3, NULL), (4, 1), (5, 0);
)SQL";

// The names of the rows, in the order given.
QStringList Nomes(const TListaCadastro& Lista, const std::vector<int>& Linhas) {
    QStringList Resultado;
    for (int Linha : Linhas)
        Resultado << Lista.Texto(Linha, 0);
    return Resultado;
}
} // namespace

class TestListaCadastro : public QObject {
    Q_OBJECT
private slots:
    // The server's test cluster orders texts by their code points, as the file does.
    void initTestCase_data() { LinhasPorMotor(); }

    void RowsInNameOrder() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa B(Motor);
        B.Executa(QString::fromUtf8(Motoristas));
        TListaCadastro Lista(B.Db, TTipoCadastro::Motoristas);
        QCOMPARE(Lista.Linhas(), 0);
        QCOMPARE(Lista.Carrega(100), 4);
        QVERIFY(Lista.Completa());
        QStringList Rotulos;
        for (const TCampoCadastro* Campo : Lista.Colunas())
            Rotulos << Campo->Rotulo;
        QCOMPARE(Rotulos, (QStringList{QStringLiteral("Nome"), QStringLiteral("CPF"), QStringLiteral("RG"),
                                       QStringLiteral("Telefone")}));
        QCOMPARE(Nomes(Lista, Lista.Filtra(QString())),
                 (QStringList{QStringLiteral("ANA D'ÁVILA"), QStringLiteral("JOÃO DA SILVA"),
                              QStringLiteral("MARIA SOUZA"), QStringLiteral("joãozinho")}));
        QCOMPARE(Lista.Chave(1), qint64(3));
        QCOMPARE(Lista.Texto(1, 1), QStringLiteral("529.982.247-25"));
        QCOMPARE(Lista.Texto(1, 3), QStringLiteral("(62) 3333-4444"));
        QCOMPARE(Lista.Texto(2, 1), QString());
        QCOMPARE(Lista.Inativo(0), true);
        QCOMPARE(Lista.Inativo(1), false); // INATIVO left null
        QCOMPARE(Lista.LinhaDaChave(5), 2);
        QCOMPARE(Lista.LinhaDaChave(6), -1); // a customer, not a driver

        // Read anew, the list shows what changed since.
        B.Executa(QStringLiteral("DELETE FROM PESSOA_MOTORISTA WHERE IDC_PESSOA = 4"));
        Lista.Recomeca();
        Lista.Carrega(100);
        QCOMPARE(Lista.Linhas(), 3);
        QCOMPARE(Lista.Filtra(QStringLiteral("ávila")), std::vector<int>());
    }

    // Any part of any listed field, letter case and accents ignored; never across two fields or
    // two rows.
    void Search_data() {
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<QStringList>("Achados");
        const QString Ana = QStringLiteral("ANA D'ÁVILA"), Joao = QStringLiteral("JOÃO DA SILVA"),
                      Maria = QStringLiteral("MARIA SOUZA"), Joaozinho = QStringLiteral("joãozinho");
        QTest::newRow("without accent") << QStringLiteral("joao") << QStringList{Joao, Joaozinho};
        QTest::newRow("with accent, upper case") << QStringLiteral("JOÃO") << QStringList{Joao, Joaozinho};
        QTest::newRow("apostrophe") << QStringLiteral("d'av") << QStringList{Ana};
        QTest::newRow("part of a CPF") << QStringLiteral("982.247") << QStringList{Joao};
        QTest::newRow("RG") << QStringLiteral("mg-12") << QStringList{Joao};
        QTest::newRow("telephone") << QStringLiteral("3333") << QStringList{Joao};
        QTest::newRow("one letter") << QStringLiteral("z") << QStringList{Maria, Joaozinho};
        QTest::newRow("name then CPF") << QStringLiteral("silva529") << QStringList();
        QTest::newRow("end of one row, start of the next") << QStringLiteral("09joão") << QStringList();
        QTest::newRow("nothing") << QStringLiteral("pedro") << QStringList();
        QTest::newRow("first and last characters") << QStringLiteral("ana d'ávila") << QStringList{Ana};
        QTest::newRow("last row's end") << QStringLiteral("inho") << QStringList{Joaozinho};
    }
    void Search() {
        QFETCH(QString, Texto);
        QFETCH(QStringList, Achados);
        QFETCH_GLOBAL(TMotor, Motor);
        if (Motor == TMotor::Servidor) QSKIP("A busca é na memória, a mesma para os dois.");
        // One list for every case: searching changes nothing.
        static BancoDeTeste B;
        static TListaCadastro Lista = [] {
            B.Executa(QString::fromUtf8(Motoristas));
            TListaCadastro Carregada(B.Local->Conexao, TTipoCadastro::Motoristas);
            Carregada.Carrega(100);
            return Carregada;
        }();
        QCOMPARE(Nomes(Lista, Lista.Filtra(Texto)), Achados);
    }

    // A CNPJ with letters is found by any part of it, in either letter case.
    void CustomerByCnpjWithLetters() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa B(Motor);
        B.Executa(QString::fromUtf8(Motoristas));
        B.Db.FollowGivenKeys(QStringLiteral("PESSOA"));
        const qint64 Chave = TOperacoesCadastro(B.Db, TTipoCadastro::Pessoas)
                                 .Grava(0, {{QStringLiteral("NOME"), QStringLiteral("NOVA LTDA")},
                                            {QStringLiteral("CPFCNPJ"), QStringLiteral("12abc34501de35")}});
        TListaCadastro Lista(B.Db, TTipoCadastro::Pessoas);
        Lista.Carrega(100);
        for (const char* Procurado : {"abc.345", "01DE-35", "12.aBc"})
            QCOMPARE(Nomes(Lista, Lista.Filtra(QString::fromLatin1(Procurado))),
                     QStringList{QStringLiteral("NOVA LTDA")});
        QCOMPARE(Lista.Texto(Lista.LinhaDaChave(Chave), 1), QStringLiteral("12.ABC.345/01DE-35"));
    }

    // Texts whose folding changes their length (a Hangul syllable decomposes into its letters)
    // leave the rows after them where they were.
    void FoldingThatChangesLength() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa B(Motor);
        B.Executa(
            QStringLiteral("INSERT INTO PRODUTO (NOME, DESCRICAO) VALUES ('ALPHA', '한국어'), ('BETA', 'X'),"
                           " ('GAMMA', 'Y')"));
        TListaCadastro Lista(B.Db, TTipoCadastro::Produtos);
        Lista.Carrega(100);
        QCOMPARE(Nomes(Lista, Lista.Filtra(QStringLiteral("국어"))), QStringList{QStringLiteral("ALPHA")});
        QCOMPARE(Nomes(Lista, Lista.Filtra(QStringLiteral("beta"))), QStringList{QStringLiteral("BETA")});
        QCOMPARE(Nomes(Lista, Lista.Filtra(QStringLiteral("gamma"))), QStringList{QStringLiteral("GAMMA")});
    }

    // Read a few rows at a time, the list is the one read at once: rows without a name first, equal
    // names by key, none twice or left out where a slice ends; and a search over the rows from a
    // slice on finds only the new ones.
    void SlicesMakeTheWholeList() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa B(Motor);
        B.Executa(QStringLiteral("INSERT INTO PRODUTO (IDC_PRODUTO, NOME) VALUES (7, 'MILHO'), (3, NULL), "
                                 "(5, 'SOJA'), (2, 'MILHO'),"
                                 " (9, ''), (4, NULL), (8, 'ARROZ'), (6, 'MILHO'), (1, 'soja')"));
        const std::vector<qint64> Ordem = {3, 4, 9, 8, 2, 6, 7, 5, 1};
        for (int Fatia : {1, 2, 3, 4, 100}) {
            TListaCadastro Lista(B.Db, TTipoCadastro::Produtos);
            std::vector<qint64> Chaves;
            std::vector<int> Milhos;
            while (!Lista.Completa()) {
                const int Primeira = Lista.Linhas();
                QVERIFY(Lista.Carrega(Fatia) <= Fatia);
                const std::vector<int> Novos = Lista.Filtra(QStringLiteral("milho"), Primeira);
                Milhos.insert(Milhos.end(), Novos.begin(), Novos.end());
            }
            for (int Linha = 0; Linha < Lista.Linhas(); ++Linha)
                Chaves.push_back(Lista.Chave(Linha));
            QCOMPARE(Chaves, Ordem);
            QCOMPARE(Milhos, (std::vector<int>{4, 5, 6}));
            QCOMPARE(Lista.Texto(0, 0), QString());
        }
    }
};

QTEST_GUILESS_MAIN(TestListaCadastro)
#include "tst_listacadastro.moc"
