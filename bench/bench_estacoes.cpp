// Several stations saving on one server at once, each a process of its own saving through the
// weighing window's save: first its entries, then their exits, as fast as it can. Every fourth
// exit is taken at the next station, on a weighing that station entered (found on the server by its
// plate). Then the server is asked whether every weighing is there, complete, with a number of its
// own and no gap between numbers.
//   bench_estacoes --servidor "<conexão>" [--estacoes K] [--pesagens N]
// The last line: estacoes=<K> pesagens=<K*N> numeros_distintos=<n> lacunas=<g> perdidas=<l>
// conflitos=<c> ms=<t>, where perdidas counts the weighings missing or without both weights,
// conflitos the saves refused or failed and tried again, and ms runs from the first save of any
// station to the last.
#include "BenchSupport.h"
#include "ContextoTrabalho.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {
// A save that fails is tried again from the start up to this many times in all.
constexpr int Tentativas = 10;

struct TArgumentos {
    QString Servidor;
    int Estacoes = 4, Pesagens = 500, Filho = -1;
};

TArgumentos LeArgumentos(const QStringList& Args) {
    TArgumentos Lidos;
    Lidos.Servidor = ServidorDosArgumentos(Args);
    for (qsizetype Indice = 1; Indice + 1 < Args.size(); ++Indice) {
        if (Args[Indice] == QLatin1String("--estacoes"))
            Lidos.Estacoes = Args[Indice + 1].toInt();
        else if (Args[Indice] == QLatin1String("--pesagens"))
            Lidos.Pesagens = Args[Indice + 1].toInt();
        else if (Args[Indice] == QLatin1String("--filho"))
            Lidos.Filho = Args[Indice + 1].toInt();
    }
    return Lidos;
}

// The plate of station Estacao's weighing Indice: how another station finds it.
QString Placa(int Estacao, int Indice) {
    return QStringLiteral("E%1%2").arg(Estacao, 2, 10, QLatin1Char('0')).arg(Indice, 5, 10, QLatin1Char('0'));
}

void Poe(CachedRecordSet& Cds, const char* Campo, const QVariant& Valor) {
    Cds.Edit();
    Cds.FieldByName(QLatin1String(Campo)).SetAsVariant(Valor);
}

// One station: saves, counts what had to be tried again, and prints its figures.
int Estacao(const TArgumentos& Args) {
    QTemporaryDir Pasta;
    QDir(Pasta.path()).mkdir(QStringLiteral("Base"));
    QDir::setCurrent(Pasta.path());
    SetMensagemSink([](const QString& Texto) { std::fprintf(stderr, "%s\n", qPrintable(Texto)); });
    TContextoSimples Contexto;
    TDataLocal Local(&Contexto, Args.Servidor);
    if (!(Local.VerificaConexao() && Local.VerificaEquipamento() && Local.VerificaEmpresa() &&
          Local.VerificaUsuario()))
        return 1;
    Local.Conexao.Station = QStringLiteral("ESTACAO-%1").arg(Args.Filho);
    TDataPesagem Dados(Local);
    int Salvas = 0, Conflitos = 0;
    auto Salva = [&](const std::function<void()>& Preenche) {
        for (int Tentativa = 0; Tentativa < Tentativas; ++Tentativa) {
            Preenche();
            if (Dados.PesagemDadosOK() && Dados.PesagemGravaDados()) {
                ++Salvas;
                return Dados.CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsLargeInt();
            }
            ++Conflitos;
        }
        return qint64(0);
    };
    // Every station starts saving at the parent's word, once all are connected.
    std::printf("pronto\n");
    std::fflush(stdout);
    std::string Palavra;
    std::getline(std::cin, Palavra);

    const qint64 Inicio = QDateTime::currentMSecsSinceEpoch();
    std::vector<qint64> Chaves;
    for (int Indice = 0; Indice < Args.Pesagens; ++Indice)
        Chaves.push_back(Salva([&] {
            Dados.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
            Poe(Dados.CdsVeiculo, "PLACA", Placa(Args.Filho, Indice));
            Poe(Dados.CdsVeiculo, "UF", QStringLiteral("GO"));
            Poe(Dados.CdsMotorista, "NOME", QStringLiteral("MOTORISTA %1").arg(Indice));
            Poe(Dados.CdsLeitura, "PESO", 30000.0);
        }));
    const int Vizinha = (Args.Filho + 1) % Args.Estacoes;
    StatementPtr Procura = Local.Conexao.Prepare(
        QStringLiteral("SELECT IDC_PESAGEM FROM PESAGEM_VEICULO WHERE PLACA = ?1 ORDER BY IDC_PESAGEM"));
    for (int Indice = 0; Indice < Args.Pesagens; ++Indice) {
        qint64 Chave = Chaves[Indice];
        if (Indice % 4 == 3) {
            // The neighbour's entry, once it is on the server.
            Chave = 0;
            while (Chave == 0) {
                Procura->Bind(1, Placa(Vizinha, Indice));
                if (Procura->Step())
                    Chave = Procura->Int64(0);
                else
                    QThread::msleep(2);
                Procura->Reset();
            }
        }
        if (Chave == 0) continue;
        Salva([&] {
            Dados.PesagemDados(int(Chave), tippsgEntradaSaida, tpsleiFinal);
            Poe(Dados.CdsLeitura, "PESO", 12000.0);
        });
    }
    const qint64 Fim = QDateTime::currentMSecsSinceEpoch();
    std::printf("salvas=%d conflitos=%d inicio=%lld fim=%lld\n", Salvas, Conflitos, Inicio, Fim);
    return 0;
}

struct TResultadoFilho {
    int Salvas = 0, Conflitos = 0;
    qint64 Inicio = 0, Fim = 0;
    bool Lido = false;
};

TResultadoFilho LeResultado(const QByteArray& Saida) {
    TResultadoFilho Lido;
    const QList<QByteArray> Linhas = Saida.trimmed().split('\n');
    long long Inicio = 0, Fim = 0;
    Lido.Lido = std::sscanf(Linhas.last().constData(), "salvas=%d conflitos=%d inicio=%lld fim=%lld",
                            &Lido.Salvas, &Lido.Conflitos, &Inicio, &Fim) == 4;
    Lido.Inicio = Inicio;
    Lido.Fim = Fim;
    return Lido;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    const TArgumentos Args = LeArgumentos(Application.arguments());
    if (Args.Servidor.isEmpty() || Args.Estacoes < 1 || Args.Pesagens < 1) {
        std::fprintf(stderr, "uso: bench_estacoes --servidor CONEXAO [--estacoes K] [--pesagens N]\n");
        return 2;
    }
    if (Args.Filho >= 0) return Estacao(Args);
    if (!ServidorGravaEmDisco(Args.Servidor)) return 1;

    BaseDeBench Base(Args.Servidor, 0);
    std::vector<std::unique_ptr<QProcess>> Filhos;
    for (int Filho = 0; Filho < Args.Estacoes; ++Filho) {
        auto Processo = std::make_unique<QProcess>();
        Processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Processo->start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--servidor"), Base.Conexao(), QStringLiteral("--estacoes"),
                         QString::number(Args.Estacoes), QStringLiteral("--pesagens"),
                         QString::number(Args.Pesagens), QStringLiteral("--filho"), QString::number(Filho)});
        Filhos.push_back(std::move(Processo));
    }
    for (auto& Processo : Filhos)
        while (!Processo->canReadLine())
            if (!Processo->waitForReadyRead(60000)) {
                std::fprintf(stderr, "uma estação não ficou pronta\n");
                return 1;
            }
    for (auto& Processo : Filhos) {
        Processo->readLine();
        Processo->write("vai\n");
        Processo->waitForBytesWritten(10000);
    }
    int Conflitos = 0, Salvas = 0;
    qint64 Inicio = 0, Fim = 0;
    bool Falhou = false;
    for (auto& Processo : Filhos) {
        Processo->closeWriteChannel();
        Processo->waitForFinished(-1);
        const TResultadoFilho Resultado = LeResultado(Processo->readAllStandardOutput());
        if (Processo->exitCode() != 0 || !Resultado.Lido) Falhou = true;
        Conflitos += Resultado.Conflitos;
        Salvas += Resultado.Salvas;
        Inicio = Inicio == 0 ? Resultado.Inicio : std::min(Inicio, Resultado.Inicio);
        Fim = std::max(Fim, Resultado.Fim);
    }
    const int Total = Args.Estacoes * Args.Pesagens;

    DbConnection Conexao;
    Conexao.Server = Base.Conexao();
    Conexao.Open();
    StatementPtr Confere = Conexao.Prepare(QStringLiteral(
        "SELECT count(DISTINCT NUMERO), COALESCE(max(NUMERO) - min(NUMERO) + 1 - count(*), 0),"
        " COALESCE(sum(CASE WHEN ENTRADA_PESO IS NOT NULL AND SAIDA_PESO IS NOT NULL THEN 1 ELSE 0 END), 0)"
        " FROM PESAGEM"));
    Confere->Step();
    const qint64 Distintos = Confere->Int64(0), Lacunas = Confere->Int64(1), Completas = Confere->Int64(2);
    const qint64 Ms = Fim - Inicio;
    std::fprintf(stderr, "saves=%d saves_per_s=%.0f\n", Salvas, Ms > 0 ? Salvas * 1000.0 / double(Ms) : 0.0);
    std::printf(
        "estacoes=%d pesagens=%d numeros_distintos=%lld lacunas=%lld perdidas=%lld conflitos=%d ms=%lld\n",
        Args.Estacoes, Total, Distintos, Lacunas, Total - Completas, Conflitos, Ms);
    return Falhou || Distintos != Total || Lacunas != 0 || Completas != Total ? 1 : 0;
}
