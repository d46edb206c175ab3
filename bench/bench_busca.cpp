// The weighing list's search with years of data: the index's first catch-up (its steps, and the
// longest the file was held by one), then each question once the index is current (best of five),
// a search right after another program's write, and the longest the list's thread stood still while
// a one-character search ran (worst of three).
//   bench_busca [N] [--servidor "<conexão>"]   (on a server: a copy of the template of N weighings,
//   whose search index is emptied so that its first catch-up is timed as on the file)
#include "BenchSupport.h"
#include "BuscaPesagem.h"
#include "ContextoTrabalho.h"
#include "PesagemListModel.h"
#include "PreparoBusca.h"
#include "UnitDataLocal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
// From the whole list to Filtro's answer listed: the longest gap between two turns of the list's
// event loop, seen by a timer at every millisecond.
double ParadaMaisLonga(TPesagemListModel& Lista, const TFiltroPesagem& Filtro) {
    Lista.Carrega();
    QEventLoop Laco;
    QElapsedTimer Volta;
    double Maior = 0;
    QTimer Relogio;
    Relogio.setTimerType(Qt::PreciseTimer);
    Relogio.setInterval(1);
    QObject::connect(&Relogio, &QTimer::timeout, [&] {
        Maior = std::max(Maior, Ms(Volta));
        Volta.start();
    });
    const auto Listada = QObject::connect(&Lista, &TPesagemListModel::ListaMudou, [&] {
        if (!Lista.Pesquisando()) Laco.quit();
    });
    QTimer::singleShot(0, [&] {
        Volta.start();
        Relogio.start();
        Lista.Carrega(Filtro);
    });
    Laco.exec();
    QObject::disconnect(Listada);
    return std::max(Maior, Ms(Volta));
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    const int Count = NumeroDosArgumentos(Application.arguments(), 1000000);
    const QString Servidor = ServidorDosArgumentos(Application.arguments());
    if (!Servidor.isEmpty() && !ServidorGravaEmDisco(Servidor)) return 1;
    QTemporaryDir Folder;
    QDir(Folder.path()).mkdir(QStringLiteral("Base"));
    QDir::setCurrent(Folder.path());

    // A third of the weighings still waiting for their exit weight, and one plate on a few.
    QElapsedTimer Timer;
    Timer.start();
    std::unique_ptr<BaseDeBench> Base;
    if (!Servidor.isEmpty()) Base = std::make_unique<BaseDeBench>(Servidor, Count);
    TContextoSimples Context;
    TDataLocal Local(&Context, Base ? Base->Conexao() : QString());
    DbConnection& Conexao = Local.Conexao;
    if (Base)
        Conexao.ExecSQL(
            QStringLiteral("TRUNCATE BUSCA_PESAGEM; INSERT INTO BUSCA_PESAGEM_PENDENTE (IDC_PESAGEM) "
                           "SELECT IDC_PESAGEM FROM PESAGEM"));
    else
        FillWeighings(Conexao, Count);
    Conexao.ExecSQL(
        QStringLiteral("UPDATE PESAGEM SET SAIDA_PESO = NULL WHERE IDC_PESAGEM % 3 = 0;"
                       "UPDATE PESAGEM_VEICULO SET PLACA = 'QRS4T56' WHERE IDC_PESAGEM % 250000 = 7"));
    std::printf("n=%d fill_s=%.1f\n", Count, Ms(Timer) / 1000);

    // Each step of the catch-up holds the file's lock until its report.
    Timer.start();
    QElapsedTimer Passo;
    Passo.start();
    std::vector<double> Passos;
    qint64 Relatar = 0;
    AtualizaIndiceBusca(Conexao, [&](qint64 Feitos, qint64 Total) {
        Passos.push_back(Ms(Passo));
        if (Feitos >= Relatar || Feitos == Total) {
            std::fprintf(stderr, "  %lld/%lld\n", Feitos, Total);
            Relatar = Feitos + 250000;
        }
        Passo.start();
        return true;
    });
    std::printf("first_catch_up_s=%.1f steps=%zu median_step_ms=%.1f longest_step_ms=%.1f\n",
                Ms(Timer) / 1000, Passos.size(), Median(Passos),
                Passos.empty() ? 0.0 : *std::max_element(Passos.begin(), Passos.end()));

    TFiltroPesagem Placa, PlacaParte, Aberto, Periodo, Numero, Curto, Todos, PlacaAberto, Comum, MesAberto,
        SemCanceladas;
    Placa.Texto = QStringLiteral("qrs4t");
    PlacaParte.Texto = QStringLiteral("ABC0042");
    Aberto.EmAberto = true;
    Periodo.De = QDate::currentDate().addDays(-400);
    Periodo.Ate = Periodo.De.addDays(30);
    Numero.Texto = QStringLiteral("%1").arg(Count / 2, 9, 10, QLatin1Char('0'));
    Curto.Texto = QStringLiteral("q");
    MesAberto = Periodo;
    MesAberto.EmAberto = true;
    PlacaAberto = PlacaParte;
    PlacaAberto.EmAberto = true;
    Comum.Texto = QStringLiteral("fazenda");
    SemCanceladas.OcultaCanceladas = true;
    const std::pair<const char*, const TFiltroPesagem*> Casos[] = {{"plate_few", &Placa},
                                                                   {"plate_part", &PlacaParte},
                                                                   {"open", &Aberto},
                                                                   {"month", &Periodo},
                                                                   {"month_open", &MesAberto},
                                                                   {"number", &Numero},
                                                                   {"plate_part_open", &PlacaAberto},
                                                                   {"one_char", &Curto},
                                                                   {"every_one_text", &Comum},
                                                                   {"nothing", &Todos},
                                                                   {"no_voided", &SemCanceladas}};
    for (const auto& [Nome, Filtro] : Casos) {
        double Melhor = 1e18;
        std::size_t Achadas = 0;
        for (int Rodada = 0; Rodada < 5; ++Rodada) {
            Timer.start();
            Achadas = ChavesPesagem(Conexao, *Filtro).size();
            Melhor = std::min(Melhor, Ms(Timer));
        }
        std::printf("%s_ms=%.1f found=%zu\n", Nome, Melhor, Achadas);
    }

    Conexao.ExecSQL(
        QStringLiteral("UPDATE PESAGEM_MOTORISTA SET NOME = 'NOVO NOME' WHERE IDC_PESAGEM = 12345"));
    Timer.start();
    const std::size_t Achadas = ChavesPesagem(Conexao, Placa).size();
    const double DepoisDeUmaEscrita = Ms(Timer);

    TPreparoBusca Preparo(Conexao);
    TPesagemListModel Lista(Conexao, Preparo);
    double Parada = 0;
    for (int Rodada = 0; Rodada < 3; ++Rodada)
        Parada = std::max(Parada, ParadaMaisLonga(Lista, Curto));
    std::printf("after_one_write_ms=%.1f found=%zu rss_mb=%.1f one_char_stall_ms=%.1f\n", DepoisDeUmaEscrita,
                Achadas, PeakResidentMb(), Parada);
    return 0;
}
