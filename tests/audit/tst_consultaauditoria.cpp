// The trail as the office reads it: filtered, newest first, a page at a time by key, and exported to
// CSV, on the station's file and on a server.
#include "BaseComEsquema.h"
#include "ConsultaAuditoria.h"
#include "ExportacaoAuditoria.h"
#include "LocalSchema.h"

#include <QBuffer>
#include <QtTest>

namespace {
// Four rows over three days by two users; the third's text needs quoting in a CSV.
struct BaseComTrilha : BaseComEsquema {
    // Adds two people with logins and four trail rows. The tests expect the rows to get keys 1 to
    // 4 in the order they are inserted, so key 4 is the newest.
    explicit BaseComTrilha(TMotor Motor) : BaseComEsquema(Motor) {
        Db.ExecSQL(
            QStringLiteral("INSERT INTO PESSOA (IDC_PESSOA, NOME) VALUES (1, 'EMPRESA'), (2, 'MARIA')"));
        Db.ExecSQL(QStringLiteral("INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (1), (2)"));
        Db.ExecSQL(QStringLiteral("INSERT INTO USUARIO_ACESSO (IDC_PESSOA, LOGIN_NOME, PERFIL) VALUES"
                                  " (1, 'admin', 'A'), (2, 'maria', 'O')"));
        // Row 3 is stamped 18:30:05 on 2 December. A filter ending on that day must therefore take
        // in the whole day, not stop at its midnight.
        Db.ExecSQL(QStringLiteral(
            "INSERT INTO AUDITORIA (DATAHORA, ESTACAO, IDC_USUARIO, USUARIO_LOGIN, ACAO, TABELA, CHAVE,"
            " NUMERO_PESAGEM, ANTES, DEPOIS, MOTIVO) VALUES"
            " ('2026-12-01 08:00:00.000', 'PORTARIA', 1, 'admin', 'CADASTRO_INCLUIDO', 'PRODUTO', '7', NULL,"
            "  NULL, '{\"NOME\":\"SOJA\"}', NULL),"
            " ('2026-12-02 09:00:00.000', 'PORTARIA', 2, 'maria', 'PESAGEM_ENTRADA', 'PESAGEM', '3', 41,"
            "  NULL, NULL, NULL),"
            " ('2026-12-02 18:30:05.000', 'BALANÇA 2', 2, 'maria', 'PESAGEM_SAIDA', 'PESAGEM', '3', 41,"
            "  NULL, '{\"OBS\":\"a;b \\\"c\\\"\"}', 'Linha 1\nLinha 2'),"
            " ('2026-12-03 07:00:00.000', 'PORTARIA', 1, 'admin', 'CONFIGURACAO_ALTERADA', 'CONFIGURACAO',"
            "  'balanca.porta', NULL, '{\"balanca.porta\":\"COM3\"}', NULL, NULL)"));
    }
};

// Keeps the keys in the order the query returned them, so each comparison checks the newest-first
// order as well as the set of rows.
QList<qint64> Chaves(const std::vector<TLinhaAuditoria>& Linhas) {
    QList<qint64> Lista;
    for (const TLinhaAuditoria& L : Linhas)
        Lista << L.Idc;
    return Lista;
}
} // namespace

class TstConsultaAuditoria : public QObject {
    Q_OBJECT
private slots:
    // Supplies the global Motor column that every test reads with QFETCH_GLOBAL, so each test runs
    // once for every engine row added there.
    void initTestCase_data() { LinhasPorMotor(); }

    // A null date leaves that end open, and a zero user means no user filter. For example, "até um
    // dia" with 2 December yields 3, 2, 1: row 3 at 18:30 is kept and row 4 on the 3rd is dropped.
    void Filtros_data() {
        QTest::addColumn<QDate>("De");
        QTest::addColumn<QDate>("Ate");
        QTest::addColumn<qint64>("Usuario");
        QTest::addColumn<int>("Acao");       // -1: every action
        QTest::addColumn<qint64>("Pesagem"); // 0: every weighing
        QTest::addColumn<QList<qint64>>("Esperadas");
        const QDate Dia2(2026, 12, 2);
        QTest::newRow("tudo, da mais nova")
            << QDate() << QDate() << qint64(0) << -1 << qint64(0) << QList<qint64>{4, 3, 2, 1};
        QTest::newRow("um dia, de manhã à noite")
            << Dia2 << Dia2 << qint64(0) << -1 << qint64(0) << QList<qint64>{3, 2};
        QTest::newRow("desde um dia")
            << Dia2 << QDate() << qint64(0) << -1 << qint64(0) << QList<qint64>{4, 3, 2};
        QTest::newRow("até um dia") << QDate() << Dia2 << qint64(0) << -1 << qint64(0)
                                    << QList<qint64>{3, 2, 1};
        QTest::newRow("usuário") << QDate() << QDate() << qint64(2) << -1 << qint64(0) << QList<qint64>{3, 2};
        QTest::newRow("ação") << QDate() << QDate() << qint64(0) << int(TAcaoAuditoria::PesagemSaida)
                              << qint64(0) << QList<qint64>{3};
        QTest::newRow("pesagem") << QDate() << QDate() << qint64(0) << -1 << qint64(41)
                                 << QList<qint64>{3, 2};
        QTest::newRow("usuário desde um dia")
            << Dia2 << QDate() << qint64(1) << -1 << qint64(0) << QList<qint64>{4};
        QTest::newRow("nada") << QDate(2027, 1, 1) << QDate() << qint64(0) << -1 << qint64(0)
                              << QList<qint64>{};
    }
    void Filtros() {
        QFETCH_GLOBAL(TMotor, Motor);
        QFETCH(QDate, De);
        QFETCH(QDate, Ate);
        QFETCH(qint64, Usuario);
        QFETCH(int, Acao);
        QFETCH(qint64, Pesagem);
        QFETCH(QList<qint64>, Esperadas);
        PULA_SEM_SERVIDOR(Motor);
        BaseComTrilha Base(Motor);
        // Action and weighing start empty and are set only when the row gives them. The -1 and 0
        // placeholders therefore never reach the query.
        TFiltroAuditoria Filtro{De, Ate, Usuario, std::nullopt, std::nullopt};
        if (Acao >= 0) Filtro.Acao = TAcaoAuditoria(Acao);
        if (Pesagem) Filtro.NumeroPesagem = Pesagem;
        // Page size 100 holds every match, so the count must equal the page's length.
        QCOMPARE(Chaves(PaginaAuditoria(Base.Db, Filtro, 0, 100)), Esperadas);
        QCOMPARE(ContaAuditoria(Base.Db, Filtro), qint64(Esperadas.size()));
    }

    void LinhaLidaComoGravada() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComTrilha Base(Motor);
        // Paging after key 4 with size 1 returns the next older row, key 3. The key passed is an
        // exclusive upper bound on a newest-first walk.
        const std::vector<TLinhaAuditoria> Linhas = PaginaAuditoria(Base.Db, {}, 4, 1);
        QCOMPARE(Linhas.size(), size_t(1));
        const TLinhaAuditoria& L = Linhas.front();
        QCOMPARE(L.Idc, qint64(3));
        QCOMPARE(L.DataHora, QDateTime(QDate(2026, 12, 2), QTime(18, 30, 5)));
        QCOMPARE(L.Estacao, QStringLiteral("BALANÇA 2"));
        QCOMPARE(L.Usuario, QStringLiteral("maria"));
        // The stored action code is turned into its display name.
        QCOMPARE(NomeAcaoGravada(L.Acao), QStringLiteral("Pesagem de saída"));
        QCOMPARE(L.NumeroPesagem, std::optional<qint64>(41));
        QCOMPARE(L.Depois, QStringLiteral("{\"OBS\":\"a;b \\\"c\\\"\"}"));
        // A code with no known name comes back unchanged instead of failing.
        QCOMPARE(NomeAcaoGravada(QStringLiteral("OUTRA_COISA")), QStringLiteral("OUTRA_COISA"));
        // Only the two users that appear in the trail are listed, and the test expects maria last.
        QCOMPARE(UsuariosAuditoria(Base.Db).size(), size_t(2));
        QCOMPARE(UsuariosAuditoria(Base.Db).back().Login, QStringLiteral("maria"));
    }

    // Each page starts after the last key of the one before, whatever was added meanwhile.
    void PaginasPorChave() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComTrilha Base(Motor);
        QList<QList<qint64>> Paginas;
        // Zero starts from the newest row.
        qint64 Apos = 0;
        for (;;) {
            const std::vector<TLinhaAuditoria> Pagina = PaginaAuditoria(Base.Db, {}, Apos, 3);
            Paginas << Chaves(Pagina);
            // A page shorter than the size means the trail is exhausted. With four rows and size
            // 3, the walk goes {4,3,2}, then after key 2 it returns {1} and stops.
            if (Pagina.size() < 3) break;
            Apos = Pagina.back().Idc;
            // A row added while the office reads goes to the top, not into the next page.
            RegistraAuditoria(Base.Db, {TAcaoAuditoria::CopiaFeita, {}, {}, std::nullopt, {}, {}, {}});
        }
        QCOMPARE(Paginas, (QList<QList<qint64>>{{4, 3, 2}, {1}}));
    }

    void ExportaCsv() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComTrilha Base(Motor);
        QByteArray Conteudo;
        QBuffer Destino(&Conteudo);
        QVERIFY(Destino.open(QIODevice::WriteOnly));
        QList<QPair<qint64, qint64>> Passos;
        TFiltroAuditoria Filtro;
        // Weighing 41 selects rows 2 and 3 only.
        Filtro.NumeroPesagem = 41;
        QCOMPARE(ExportaAuditoriaCsv(Base.Db, Filtro, Destino,
                                     [&](qint64 Feitas, qint64 Total) {
                                         Passos.append({Feitas, Total});
                                         return true;
                                     }),
                 qint64(2));
        QCOMPARE(Passos, (QList<QPair<qint64, qint64>>{{2, 2}}));
        QVERIFY(Conteudo.startsWith("\xEF\xBB\xBF")); // the mark that makes Excel read UTF-8
        // The expected text fixes the format: semicolon separators, CRLF line ends, and dd/MM/yyyy
        // HH:mm:ss times. A NULL becomes an empty field. A field holding a semicolon, a quote or a
        // newline is wrapped in quotes with inner quotes doubled, and the newline inside stays a
        // bare LF. Rows come newest first.
        QCOMPARE(
            QString::fromUtf8(Conteudo.mid(3)),
            QStringLiteral("Data/hora;Estação;Usuário;Ação;Tabela;Chave;Pesagem nº;Antes;Depois;Motivo\r\n"
                           "02/12/2026 18:30:05;BALANÇA 2;maria;Pesagem de saída;PESAGEM;3;41;;"
                           "\"{\"\"OBS\"\":\"\"a;b \\\"\"c\\\"\"\"\"}\";\"Linha 1\nLinha 2\"\r\n"
                           "02/12/2026 09:00:00;PORTARIA;maria;Pesagem de entrada;PESAGEM;3;41;;;\r\n"));
    }
};

// Builds main without a GUI application, since nothing here needs a window.
QTEST_GUILESS_MAIN(TstConsultaAuditoria)
#include "tst_consultaauditoria.moc"
