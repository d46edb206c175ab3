// The weight read with "=" against a loopback peer answering as a Toledo indicator after a delay:
// the time from the click to the weight in the reading record, and the longest the window's event
// loop went without a turn meanwhile. The same stall is measured asking a silent peer and
// connecting to a port whose queue is full, which never answers.
//   bench_leitura [D]   (the peer's delay in ms, 150 when not given)
#include "Configuracao.h"
#include "ContextoTrabalho.h"
#include "ToledoSimulator.h"
#include "UnitDataBalanca.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"
#include "UnitFrameLeitura.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {
constexpr int PausaDoDriver = 200; // the driver's pause after a request

// Answers every ENQ with a Toledo frame after DelayMs, from a thread of its own; never, when silent.
class PeerAtrasado : public QObject {
public:
    PeerAtrasado(int DelayMs, bool Silencioso) : FDelay(DelayMs), FSilencioso(Silencioso) {
        ToledoSimulator Quadro;
        Quadro.SetLayout(Toledo::Layout::C); // whole kilograms, room for a truck
        Quadro.SetWeight(30000);
        FQuadro = Quadro.CurrentFrame();
        moveToThread(&FThread);
        FThread.start();
        QMetaObject::invokeMethod(
            this,
            [this] {
                FServer = new QTcpServer(this);
                FServer->listen(QHostAddress::LocalHost, 0);
                connect(FServer, &QTcpServer::newConnection, this, [this] {
                    while (QTcpSocket* Socket = FServer->nextPendingConnection())
                        connect(Socket, &QTcpSocket::readyRead, Socket, [this, Socket] {
                            const int Pedidos = int(Socket->readAll().count('\x05'));
                            for (int Pedido = 0; Pedido < Pedidos && !FSilencioso; ++Pedido)
                                QTimer::singleShot(FDelay, Socket,
                                                   [this, Socket] { Socket->write(FQuadro); });
                        });
                });
                FPorta = FServer->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~PeerAtrasado() override {
        QMetaObject::invokeMethod(
            this, [this] { delete FServer; }, Qt::BlockingQueuedConnection);
        FThread.quit();
        FThread.wait();
    }
    quint16 Porta() const { return FPorta; }

private:
    QThread FThread;
    QTcpServer* FServer = nullptr;
    QByteArray FQuadro;
    int FDelay;
    bool FSilencioso;
    quint16 FPorta = 0;
};

// A loopback port that never answers a connection: its listen queue holds none and is kept full.
class PortaSemResposta {
public:
    PortaSemResposta() {
        FServidor = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in Endereco{};
        Endereco.sin_family = AF_INET;
        Endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FServidor, reinterpret_cast<sockaddr*>(&Endereco), sizeof Endereco);
        ::listen(FServidor, 0);
        socklen_t Tamanho = sizeof Endereco;
        ::getsockname(FServidor, reinterpret_cast<sockaddr*>(&Endereco), &Tamanho);
        FPorta = ntohs(Endereco.sin_port);
        // Connections nobody accepts fill the queue; later ones wait for an answer that never comes.
        for (int Cheia = 0; Cheia < 4; ++Cheia) {
            auto Socket = std::make_unique<QTcpSocket>();
            Socket->connectToHost(QHostAddress::LocalHost, FPorta);
            Socket->waitForConnected(200);
            FCheios.push_back(std::move(Socket));
        }
    }
    ~PortaSemResposta() { ::close(FServidor); }
    quint16 Porta() const { return FPorta; }

private:
    int FServidor;
    quint16 FPorta = 0;
    std::vector<std::unique_ptr<QTcpSocket>> FCheios;
};

// The longest time the event loop went without a turn while it is watched.
class Engasgo : public QObject {
public:
    Engasgo() {
        FTimer.setInterval(0);
        connect(&FTimer, &QTimer::timeout, this, [this] { FMaior = std::max(FMaior, FVolta.restart()); });
    }
    void Inicia() {
        FMaior = 0;
        FVolta.start();
        FTimer.start();
    }
    qint64 Para() {
        FTimer.stop();
        return std::max(FMaior, FVolta.elapsed());
    }

private:
    QTimer FTimer;
    QElapsedTimer FVolta;
    qint64 FMaior = 0;
};

void Processa(const std::function<bool()>& Pronto, int LimiteMs) {
    const QDeadlineTimer Limite(LimiteMs);
    while (!Pronto() && !Limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    const int Atraso = argc > 1 ? std::atoi(argv[1]) : 150;
    QTemporaryDir Pasta;
    QDir(Pasta.path()).mkpath(QStringLiteral("Base"));
    QDir(Pasta.path()).mkpath(QStringLiteral("Log"));
    QDir::setCurrent(Pasta.path());
    SetMensagemSink([](const QString& Texto) { std::fprintf(stderr, "%s\n", qPrintable(Texto)); });
    TContextoSimples Contexto;
    TDataLocal Local(&Contexto);
    Local.VerificaEquipamento();
    Local.VerificaEmpresa();
    Local.VerificaUsuario();
    TDataPesagem Pesagem(Local);
    Pesagem.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
    TDataBalanca Balanca(Local.Conexao);
    TFrameLeitura Painel(nullptr, Pesagem.CdsLeitura, Balanca);
    Painel.CheckBalMonitorar->setChecked(false);
    DbField& Peso = Pesagem.CdsLeitura.FieldByName(QStringLiteral("PESO"));
    // One reading makes "=" answer: the time measured is that of one request.
    auto Estacao = [&](quint16 Porta) {
        TConfiguracao(Local.Conexao)
            .Grava({{ChaveConfig::BalancaPorta, QStringLiteral("TCP:127.0.0.1:%1").arg(Porta)},
                    {ChaveConfig::BalancaEstavelLeituras, QStringLiteral("1")},
                    {ChaveConfig::BalancaEstavelMs, QStringLiteral("0")},
                    {ChaveConfig::BalancaEstavelTimeoutMs, QStringLiteral("1000")}});
    };
    Engasgo Medidor;

    {
        // A connection to a port that never answers.
        PortaSemResposta Porta;
        Estacao(Porta.Porta());
        Medidor.Inicia();
        Painel.BtnAtivar->click();
        Processa([&] { return Painel.BtnAtivar->isEnabled() && !Balanca.Ativo(); }, 5000);
        std::printf("peer=sem_conexao max_stall_ms=%lld\n", Medidor.Para());
        Painel.BtnDesativar->click();
    }
    {
        PeerAtrasado Silencioso(Atraso, true);
        Estacao(Silencioso.Porta());
        Painel.BtnAtivar->click();
        Processa([&] { return Balanca.Ligacao() == QStringLiteral("Balança ligada"); }, 5000);
        Medidor.Inicia();
        Painel.BtnLerPeso->click();
        Processa([&] { return Painel.BtnLerPeso->isEnabled() && Peso.AsFloat() != 0; }, 8000);
        std::printf("peer=silencioso max_stall_ms=%lld\n", Medidor.Para());
        Painel.BtnDesativar->click();
    }
    PeerAtrasado Peer(Atraso, false);
    Estacao(Peer.Porta());
    Painel.BtnAtivar->click();
    Processa([&] { return Balanca.Ligacao() == QStringLiteral("Balança ligada"); }, 5000);
    Pesagem.CdsLeitura.Edit();
    Peso.SetAsFloat(0);
    QElapsedTimer Relogio;
    qint64 Lido = -1;
    QObject::connect(&Balanca, &TDataBalanca::Leu, [&] {
        if (Lido < 0 && Peso.AsFloat() > 0) Lido = Relogio.elapsed();
    });
    Medidor.Inicia();
    Relogio.start();
    Painel.BtnLerPeso->click();
    Processa([&] { return Lido >= 0 && Painel.BtnLerPeso->isEnabled(); }, 10000);
    const qint64 Engasgou = Medidor.Para();
    std::printf("delay_ms=%d read_ms=%lld overhead_ms=%lld max_stall_ms=%lld\n", Atraso, Lido,
                Lido - Atraso - PausaDoDriver, Engasgou);
    Painel.BtnDesativar->click();
    return 0;
}
