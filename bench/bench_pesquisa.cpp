// The search panel's filter over a large register: one keystroke's filter and list refill against
// SQLite matching the same text in the table.
//   bench_pesquisa [N]
#include "BenchSupport.h"
#include "ContextoTrabalho.h"
#include "FieldLinks.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    const int Count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir Folder;
    QDir(Folder.path()).mkdir(QStringLiteral("Base"));
    // Relative paths now resolve inside the temporary folder, with its Base subfolder, which
    // QTemporaryDir removes when Folder goes out of scope.
    QDir::setCurrent(Folder.path());
    TContextoSimples Context;
    TDataLocal Local(&Context);
    Local.VerificaEquipamento();
    Local.VerificaEmpresa();
    Local.VerificaUsuario();
    {
        static const char* const Nomes[] = {"JOÃO",      "MARIA",  "JOSÉ",     "ANA",      "ANTÔNIO",
                                            "FRANCISCA", "CARLOS", "PAULO",    "LUCAS",    "JULIANA",
                                            "MÁRCIO",    "CÉLIA",  "RAIMUNDO", "SEBASTIÃO"};
        static const char* const Sobrenomes[] = {"SILVA",     "SANTOS",   "OLIVEIRA", "SOUZA",
                                                 "RODRIGUES", "FERREIRA", "ALVES",    "PEREIRA",
                                                 "LIMA",      "GOMES",    "D'ÁVILA",  "CONCEIÇÃO"};
        // All Count inserts run in one transaction, committed once after the loop.
        TransactionGuard Transaction(Local.Conexao);
        StatementPtr Insert =
            Local.Conexao.Prepare(QStringLiteral("INSERT INTO PESSOA (NOME, CPFCNPJ, RUA) VALUES (?, ?, ?)"));
        for (int Index = 0; Index < Count; ++Index) {
            // Each index picks a first name by Index % 14, a surname by (Index / 14) % 12 and
            // another by (Index / 168) % 12, and the index itself makes every name distinct: 200
            // gives 200 % 14 = 4, 14 % 12 = 2 and 1, so "ANTÔNIO OLIVEIRA SANTOS 200".
            const QString Nome =
                QString::fromUtf8(QByteArray(Nomes[Index % 14]) + ' ' + Sobrenomes[(Index / 14) % 12] + ' ' +
                                  Sobrenomes[(Index / 168) % 12] + ' ' + QByteArray::number(Index));
            Insert->Bind(1, Nome);
            Insert->Bind(2, QStringLiteral("123.456.789-01"));
            Insert->Bind(3, QStringLiteral("RUA DAS FLORES"));
            Insert->StepToEnd();
        }
        Transaction.Commit();
    }

    TDataPesagem Data(Local);
    CachedRecordSet& Pessoas = Data.CdsPesqPessoa;
    Pessoas.CommandText = TDataPesagem::ComandoPesquisa(TTipoPesquisa::Pessoa);
    Pessoas.Open();
    QListView List;
    List.resize(800, 500);
    List.setUniformItemSizes(true); // as the search panel's list
    LinkListControlToField Link(&List);
    Link.SetSource(&Pessoas, QStringLiteral("NOME"));
    Link.SetActive(true);
    List.show();

    // The operator types "joao s" one key at a time, as the search panel filters it.
    const QString Typed = QStringLiteral("joao s");
    // One time per prefix per round: 3 rounds of the 6 prefixes of "joao s", so 18 samples in each
    // vector.
    std::vector<double> Filter, Sqlite;
    for (int Round = 0; Round < 3; ++Round)
        for (int Length = 1; Length <= Typed.size(); ++Length) {
            const QString Text = Typed.left(Length);
            // arg fills only the %1 placeholder and leaves the LIKE wildcards around it, so the
            // prefix "jo" runs as LIKE '%jo%'.
            Sqlite.push_back(QueryFloorMs(
                Local.Conexao,
                QStringLiteral("SELECT * FROM PESSOA WHERE NOME LIKE '%%1%' ORDER BY NOME").arg(Text)));
            // The timer spans setting the filter, the list's relayout and the pending events, so
            // the figure is the whole refill and not the filter alone.
            QElapsedTimer Timer;
            Timer.start();
            Pessoas.SetFilter(QStringLiteral("NOME LIKE ") +
                              QuotedStr(QLatin1Char('%') + Text + QLatin1Char('%')));
            Pessoas.SetFiltered(true);
            List.doItemsLayout();
            QCoreApplication::processEvents();
            Filter.push_back(double(Timer.nsecsElapsed()) / 1e6);
        }
    // The medians of the 18 samples each; a ratio above 1 means the filter and refill took longer
    // than SQLite's own LIKE query.
    const double SqliteMs = Median(Sqlite), FilterMs = Median(Filter);
    std::printf("n=%d sqlite_ms=%.2f filter_ms=%.2f ratio=%.2f\n", Count, SqliteMs, FilterMs,
                FilterMs / SqliteMs);
    return 0;
}
