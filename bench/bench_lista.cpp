// The weighings list at any size, in the real main window: the module shown on a cold list, the
// list after a weighing was saved, the scroll bar dragged to the middle, a search by plate and
// "Em aberto", each until the cards are painted, and the memory it all took. Each figure is the
// best of three rounds, but the longest the window's thread spent in one call into the list's model
// while the list was scrolled down a screen at a time.
//   bench_lista [N] [--servidor "<conexão>"]   (on a server: the station works on a copy of the
//   template of N weighings there, named in its Base/SERVIDOR.ini)
#include "BarraBusca.h"
#include "BenchSupport.h"
#include "BuscaPesagem.h"
#include "Frame.CardItemPesagem.h"
#include "Frame.MenuModuloGrid.h"
#include "PesagemListModel.h"
#include "ServidorIni.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"
#include "UnitPrincipal.h"
#include "VtmApplication.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
// A plate seen on three weighings only: what the search looks for.
const char* const PlacaRara = "XYZ9W87";

// Paints the cards as the list does, timing first the calls each card makes into the model: the
// first for a card of a page not read yet reads it.
class TCartaoCronometrado : public TFrameCardItemPesagem {
public:
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override {
        QElapsedTimer Relogio;
        Relogio.start();
        if (const auto* Model = qobject_cast<const TPesagemListModel*>(Index.model()))
            Model->Card(Index.row());
        Index.data(TPesagemListModel::CurrentCardRole);
        Maior = std::max(Maior, Ms(Relogio));
        TFrameCardItemPesagem::paint(Painter, Option, Index);
    }
    mutable double Maior = 0;
};

bool Falha(const char* Texto, int Tem, int Esperado) {
    std::fprintf(stderr, "%s: the list holds %d rows, not %d\n", Texto, Tem, Esperado);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VtmApplication Application(argc, argv);
    const int Count = NumeroDosArgumentos(Application.arguments(), 100000);
    const QString Servidor = ServidorDosArgumentos(Application.arguments());
    if (!Servidor.isEmpty() && !ServidorGravaEmDisco(Servidor)) return 1;

    QTemporaryDir Folder;
    QDir(Folder.path()).mkdir(QStringLiteral("Base"));
    QDir::setCurrent(Folder.path());
    std::unique_ptr<BaseDeBench> Base;
    if (!Servidor.isEmpty()) {
        Base = std::make_unique<BaseDeBench>(Servidor, Count);
        QFile Ini(ArquivoServidorIni());
        Ini.open(QIODevice::WriteOnly);
        Ini.write(QStringLiteral("[servidor]\nconexao=%1\nestacao=BENCH\n").arg(Base->Conexao()).toUtf8());
    }
    {
        TFormPrincipal Seed;
        Seed.show();
        if (!Base) FillWeighings(DataLocal->Conexao, Count);
        for (int Vez = 0; Vez < 3; ++Vez) {
            StatementPtr Pesagem = DataLocal->Conexao.Prepare(
                QStringLiteral("INSERT INTO PESAGEM (DATAHORA, TIPO) VALUES ('2026-12-01 08:00:00.000', 1)"));
            Pesagem->StepToEnd();
            StatementPtr Veiculo = DataLocal->Conexao.Prepare(
                QStringLiteral("INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA) VALUES (?1, ?2)"));
            Veiculo->Bind(1, DataLocal->Conexao.GetLastAutoGenValue());
            Veiculo->Bind(2, QLatin1String(PlacaRara));
            Veiculo->StepToEnd();
        }
        // A station's search index is kept current weighing by weighing; a file filled at once
        // catches up here, before anything is timed.
        AtualizaIndiceBusca(DataLocal->Conexao);
    }
    const int Total = Count + 3;
    std::fprintf(stderr, "file ready: %d weighings\n", Total);

    TFormPrincipal Form;
    Form.resize(1280, 760);
    Form.show();
    QCoreApplication::processEvents();
    QListView* Lista = Form.ModuloPesagem->ListGrid;
    auto Pinta = [&] {
        Lista->viewport()->repaint();
        QCoreApplication::processEvents();
    };
    bool Falhou = false;

    const double Abre = MelhorDeTres([] {},
                                     [&] {
                                         Form.ExibeDados(0);
                                         Pinta();
                                     });
    if (Form.ListaPesagem()->rowCount() != Total)
        Falhou = Falha("open", Form.ListaPesagem()->rowCount(), Total);

    int Salvas = 0;
    TDataPesagem Pesagem(*DataLocal);
    qint64 Chave = 0;
    const double Atualiza = MelhorDeTres(
        [&] {
            Pesagem.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
            Pesagem.CdsVeiculo.Edit();
            Pesagem.CdsVeiculo.FieldByName(QStringLiteral("PLACA")).SetAsString(QStringLiteral("BEN1C23"));
            Pesagem.CdsLeitura.Edit();
            Pesagem.CdsLeitura.FieldByName(QStringLiteral("PESO")).SetAsFloat(31000);
            if (Pesagem.PesagemDadosOK() && Pesagem.PesagemGravaDados()) ++Salvas;
            Chave = Pesagem.CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsLargeInt();
        },
        [&] {
            Form.ExibeDados(int(Chave));
            Pinta();
        });
    if (Form.ListaPesagem()->rowCount() != Total + Salvas)
        Falhou = Falha("refresh", Form.ListaPesagem()->rowCount(), Total + Salvas);

    QScrollBar* Barra = Lista->verticalScrollBar();
    const double Rola = MelhorDeTres([&] { Barra->setValue(0); },
                                     [&] {
                                         Barra->setValue(Barra->maximum() / 2);
                                         Pinta();
                                     });

    // Down the list a screen at a time: the scroll itself, then every card it brings into sight.
    QAbstractItemDelegate* Cartao = Lista->itemDelegate();
    TCartaoCronometrado Cronometrado;
    Lista->setItemDelegate(&Cronometrado);
    Barra->setValue(0);
    Pinta();
    for (int Passo = 0; Passo < 500 && Barra->value() < Barra->maximum(); ++Passo) {
        QElapsedTimer Relogio;
        Relogio.start();
        Barra->setValue(Barra->value() + Barra->pageStep());
        Cronometrado.Maior = std::max(Cronometrado.Maior, Ms(Relogio));
        Pinta();
    }
    Lista->setItemDelegate(Cartao);

    // The bar's typing pause is left out: what is timed is the search and the list it leaves.
    TBarraBusca* Busca = Form.BarraBusca;
    const double Procura = MelhorDeTres([&] { Busca->EditBusca->clear(); },
                                        [&] {
                                            Busca->EditBusca->setText(QLatin1String(PlacaRara));
                                            emit Busca->FiltroMudou();
                                            Pinta();
                                        });
    if (Form.ListaPesagem()->rowCount() != 3) Falhou = Falha("search", Form.ListaPesagem()->rowCount(), 3);
    Busca->EditBusca->clear();
    emit Busca->FiltroMudou();

    const double SoAbertas = MelhorDeTres([&] { Busca->CheckAberto->setChecked(false); },
                                          [&] {
                                              Busca->CheckAberto->setChecked(true);
                                              Pinta();
                                          });
    const int Abertas = Form.ListaPesagem()->rowCount();
    if (Abertas < Count / 3) Falhou = Falha("open only", Abertas, Count / 3);

    std::printf(
        "n=%d open_ms=%.1f refresh_ms=%.1f scroll_ms=%.1f max_stall_ms=%.1f search_ms=%.1f open_only_ms=%.1f "
        "rss_mb=%.1f\n",
        Count, Abre, Atualiza, Rola, Cronometrado.Maior, Procura, SoAbertas, PeakResidentMb());
    return Falhou ? 1 : 0;
}
