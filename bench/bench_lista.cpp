// The weighings list with years of data: the list query stepped through the SQLite C API
// (the floor) against ExibeDados filling the real main window's list.
#include "BenchSupport.h"
#include "Frame.MenuModuloGrid.h"
#include "PesagemListModel.h"
#include "UnitDataLocal.h"
#include "UnitPrincipal.h"
#include "VtmApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {
double SqliteFloorMs(sqlite3* Db) {
    QElapsedTimer Timer;
    Timer.start();
    sqlite3_stmt* Statement = nullptr;
    sqlite3_prepare_v2(Db, "SELECT * FROM VW_GRID_PESAGEM ORDER BY IDC_PESAGEM; ", -1, &Statement, nullptr);
    const int Columns = sqlite3_column_count(Statement);
    long long Sink = 0;
    while (sqlite3_step(Statement) == SQLITE_ROW) {
        for (int Column = 0; Column < Columns; ++Column) {
            switch (sqlite3_column_type(Statement, Column)) {
            case SQLITE_INTEGER:
                Sink += sqlite3_column_int64(Statement, Column);
                break;
            case SQLITE_FLOAT:
                Sink += (long long)sqlite3_column_double(Statement, Column);
                break;
            case SQLITE_TEXT:
                Sink += sqlite3_column_text(Statement, Column)[0] + sqlite3_column_bytes(Statement, Column);
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(Statement);
    const double Ms = double(Timer.nsecsElapsed()) / 1e6;
    if (Sink == 42) std::printf(" ");
    return Ms;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VtmApplication Application(argc, argv);
    const int Count = argc > 1 ? std::atoi(argv[1]) : 100000;

    QTemporaryDir Folder;
    QDir(Folder.path()).mkdir(QStringLiteral("Base"));
    QDir::setCurrent(Folder.path());
    {
        TFormPrincipal Seed;
        Seed.show();
        FillWeighings(DataLocal->Conexao, Count);
    }
    std::fprintf(stderr, "file ready: %d weighings\n", Count);

    TFormPrincipal Form;
    Form.show();
    double Floor = 1e18, List = 1e18;
    for (int Round = 0; Round < 3; ++Round) {
        Floor = std::min(Floor, SqliteFloorMs(DataLocal->Conexao.Handle()));
        QElapsedTimer Timer;
        Timer.start();
        Form.ExibeDados(0);
        Form.ModuloPesagem->ListGrid->doItemsLayout();
        QCoreApplication::processEvents();
        List = std::min(List, double(Timer.nsecsElapsed()) / 1e6);
        if (Form.ListaPesagem()->rowCount() != Count) {
            std::fprintf(stderr, "the list holds %d rows, not %d\n", Form.ListaPesagem()->rowCount(), Count);
            return 1;
        }
    }
    std::printf("n=%d sqlite_ms=%.1f list_ms=%.1f ratio=%.2f rss_mb=%.1f\n", Count, Floor, List, List / Floor,
                PeakResidentMb());
    return 0;
}
