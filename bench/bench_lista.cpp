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

#include <algorithm>
#include <cstdio>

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
        Floor = std::min(Floor, QueryFloorMs(DataLocal->Conexao.Handle(),
                                             "SELECT * FROM VW_GRID_PESAGEM ORDER BY IDC_PESAGEM; "));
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
