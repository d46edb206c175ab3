// A backup of the station's file while the station works: the copy made a few pages at a time on
// the program's own connection as weighings are saved through it, then its check, and the longest
// time the window's thread was held by the copy (the saves' own time left out).
//   bench_backup [N] [--dir DIR]   (default 1000000 weighings; DIR keeps the station's file for the next
//   run, which adds only the weighings it lacks)
#include "BenchSupport.h"
#include "ContextoTrabalho.h"
#include "CopiaSeguranca.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    qRegisterMetaType<TCopiaFeita>();
    const int Count = NumeroDosArgumentos(Application.arguments(), 1000000);
    QTemporaryDir Temporaria;
    const QStringList Args = Application.arguments();
    const qsizetype Dir = Args.indexOf(QStringLiteral("--dir"));
    const QString Pasta = Dir > 0 && Dir + 1 < Args.size() ? Args[Dir + 1] : Temporaria.path();
    QDir().mkpath(QDir(Pasta).filePath(QStringLiteral("Base")));
    QDir::setCurrent(Pasta);

    QElapsedTimer Timer;
    Timer.start();
    TContextoSimples Context;
    TDataLocal Local(&Context);
    DbConnection& Conexao = Local.Conexao;
    StatementPtr Existentes = Conexao.Prepare(QStringLiteral("SELECT count(*) FROM PESAGEM"));
    Existentes->Step();
    if (const qint64 Faltam = Count - Existentes->Int64(0); Faltam > 0) FillWeighings(Conexao, int(Faltam));
    Existentes.reset();
    std::fprintf(stderr, "n=%d fill_s=%.1f\n", Count, Ms(Timer) / 1000);

    // A save every 200 ms, as a busy scale house never reaches, through the weighing window's path.
    TDataPesagem Pesagem(Local);
    int Salvas = 0;
    double EmGravacao = 0; // the saves' time since the last beat
    QTimer Gravacoes;
    Gravacoes.setInterval(200);
    QObject::connect(&Gravacoes, &QTimer::timeout, [&] {
        QElapsedTimer Gravacao;
        Gravacao.start();
        Pesagem.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
        Pesagem.CdsVeiculo.Edit();
        Pesagem.CdsVeiculo.FieldByName(QStringLiteral("PLACA"))
            .SetAsString(QStringLiteral("BKP%1").arg(Salvas));
        Pesagem.CdsLeitura.Edit();
        Pesagem.CdsLeitura.FieldByName(QStringLiteral("PESO")).SetAsFloat(31000);
        if (Pesagem.PesagemDadosOK() && Pesagem.PesagemGravaDados()) ++Salvas;
        EmGravacao += Ms(Gravacao);
    });

    // The window's thread beats as often as it can: a beat late by more than the saves made in
    // between was held by the copy.
    double MaiorParada = 0;
    QElapsedTimer Batida;
    QTimer Batidas;
    Batidas.setInterval(1);
    QObject::connect(&Batidas, &QTimer::timeout, [&] {
        MaiorParada = std::max(MaiorParada, Ms(Batida) - EmGravacao);
        EmGravacao = 0;
        Batida.start();
    });

    TCopiaSeguranca Copia(Conexao);
    TCopiaFeita Feita;
    QString Falha;
    QObject::connect(&Copia, &TCopiaSeguranca::Concluida, [&](const TCopiaFeita& C) {
        Feita = C;
        Application.quit();
    });
    QObject::connect(&Copia, &TCopiaSeguranca::Falhou, [&](const QString& Motivo) {
        Falha = Motivo;
        Application.quit();
    });
    Timer.start();
    Batida.start();
    Batidas.start();
    Gravacoes.start();
    Copia.Inicia(QDir::current().filePath(QStringLiteral("Base/Backup")), 30);
    Application.exec();
    const double Backup = Ms(Timer);
    Batidas.stop();
    Gravacoes.stop();
    if (!Falha.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(Falha));
        return 1;
    }
    std::fprintf(stderr, "saves=%d weighings_in_copy=%lld\n", Salvas, Feita.Verificacao.Pesagens);

    // The check alone, on a copy the system has just written (its pages may still be cached).
    Timer.start();
    const TCopiaVerificada Verificada = VerificaCopia(Feita.Arquivo);
    const double Verificacao = Ms(Timer);
    std::printf("n=%d backup_ms=%.0f check_ms=%.0f max_stall_ms=%.1f bytes=%lld\n", Count, Backup,
                Verificacao, MaiorParada, QFileInfo(Feita.Arquivo).size());
    QFile::remove(Feita.Arquivo);
    return Verificada.Ok ? 0 : 1;
}
