#include "VtmDeviceTCP.h"

#include "uAux.h"

namespace {
constexpr int WsaTimedOut = 10060;
constexpr int WsaConnReset = 10054;
constexpr int WsaConnRefused = 10061;
constexpr int WsaHostNotFound = 11001;
constexpr int WsaNetUnreach = 10051;

int WinsockCode(QAbstractSocket::SocketError Error) {
    switch (Error) {
    case QAbstractSocket::ConnectionRefusedError:
        return WsaConnRefused;
    case QAbstractSocket::RemoteHostClosedError:
        return WsaConnReset;
    case QAbstractSocket::HostNotFoundError:
        return WsaHostNotFound;
    case QAbstractSocket::SocketTimeoutError:
        return WsaTimedOut;
    case QAbstractSocket::NetworkError:
        return WsaNetUnreach;
    default:
        return 10050 + int(Error);
    }
}
} // namespace

TVtmDeviceTCP::TVtmDeviceTCP(TVtmDevice* AOwner) : TVtmDeviceStream(AOwner), FSocket(std::make_unique<QTcpSocket>()) {}

TVtmDeviceTCP::~TVtmDeviceTCP() { FSocket->abort(); }

void TVtmDeviceTCP::RaiseSocketError(int Code, const QString& Detail) {
    DoException(EVtmError(QStringLiteral("Erro de socket %1: %2").arg(Code).arg(Detail)));
}

void TVtmDeviceTCP::RaiseWriteError() {
    if (!Aberto()) RaiseSocketError(WsaConnReset, QStringLiteral("conexão não está aberta"));
    RaiseSocketError(WinsockCode(FSocket->error()), FSocket->errorString());
}

void TVtmDeviceTCP::RaiseReadError() {
    if (!Aberto()) RaiseSocketError(WsaConnReset, QStringLiteral("conexão encerrada pela balança"));
    RaiseSocketError(WsaTimedOut, QStringLiteral("tempo esgotado aguardando resposta"));
}

void TVtmDeviceTCP::Conectar(const QString& APorta, int ATimeOutMilissegundos) {
    TVtmDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    const QString Resto = APorta.mid(4, 255);
    const qsizetype DoisPontos = Resto.indexOf(QLatin1Char(':'));
    FIP = DoisPontos < 0 ? Resto : Resto.left(DoisPontos);
    FPorta = DoisPontos < 0 ? QString() : Resto.mid(DoisPontos + 1, 5);
    if (FPorta.isEmpty()) FPorta = QStringLiteral("9100");
    Desconectar(true);
    GravaLog(QStringLiteral("  IP:%1, Porta:%2").arg(FIP, FPorta).toUtf8());
    fpTimeOut = ATimeOutMilissegundos;
    bool PortaValida = false;
    const uint Numero = FPorta.toUInt(&PortaValida);
    if (!PortaValida || Numero == 0 || Numero > 65535)
        RaiseSocketError(WsaHostNotFound, QStringLiteral("porta TCP inválida: %1").arg(FPorta));
    FSocket->connectToHost(FIP, quint16(Numero));
    if (!FSocket->waitForConnected(qMax(1, ATimeOutMilissegundos))) {
        const QAbstractSocket::SocketError Error = FSocket->error();
        const QString Detail = FSocket->errorString();
        FSocket->abort();
        RaiseSocketError(Error == QAbstractSocket::UnknownSocketError ? WsaTimedOut : WinsockCode(Error), Detail);
    }
    Limpar();
}

void TVtmDeviceTCP::Desconectar(bool IgnorarErros) {
    TVtmDeviceClass::Desconectar(IgnorarErros);
    if (FSocket->state() == QAbstractSocket::UnconnectedState) return;
    FSocket->abort();
}
