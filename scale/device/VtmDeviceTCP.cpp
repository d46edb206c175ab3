#include "VtmDeviceTCP.h"

#include "VtmDevice.h"
#include "uAux.h"

#include <QDeadlineTimer>
#include <QThread>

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

TVtmDeviceTCP::TVtmDeviceTCP(TVtmDevice* AOwner) : TVtmDeviceClass(AOwner), FSocket(std::make_unique<QTcpSocket>()) {}

TVtmDeviceTCP::~TVtmDeviceTCP() { FSocket->abort(); }

void TVtmDeviceTCP::RaiseSocketError(int Code, const QString& Detail) {
    DoException(EVtmError(QStringLiteral("Erro de socket %1: %2").arg(Code).arg(Detail)));
}

void TVtmDeviceTCP::RaiseReadError() {
    if (FSocket->state() != QAbstractSocket::ConnectedState)
        RaiseSocketError(WsaConnReset, QStringLiteral("conexão encerrada pela balança"));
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
    FConnectTimeOut = ATimeOutMilissegundos;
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

int TVtmDeviceTCP::BytesParaLer() {
    if (FSocket->bytesAvailable() == 0 && FSocket->state() == QAbstractSocket::ConnectedState)
        FSocket->waitForReadyRead(0);
    return int(FSocket->bytesAvailable());
}

void TVtmDeviceTCP::EnviaString(const QByteArray& AString) {
    GravaLog(QByteArrayLiteral("  TVtmDeviceTCP.EnviaString"));
    const int Chunk = fpOwner->SendBytesCount() > 0 ? fpOwner->SendBytesCount() : int(AString.size());
    for (qsizetype Start = 0; Start < AString.size(); Start += Chunk) {
        const QByteArray Part = AString.mid(Start, Chunk);
        GravaLog(QByteArrayLiteral("  BytesToSend:") + QByteArray::number(Part.size()));
        if (FSocket->state() != QAbstractSocket::ConnectedState)
            RaiseSocketError(WsaConnReset, QStringLiteral("conexão não está aberta"));
        if (FSocket->write(Part) != Part.size() || !FSocket->waitForBytesWritten(qMax(1, FConnectTimeOut)))
            RaiseSocketError(WinsockCode(FSocket->error()), FSocket->errorString());
        if (fpOwner->SendBytesInterval() > 0) {
            GravaLog(QByteArrayLiteral("  Sleep(") + QByteArray::number(fpOwner->SendBytesInterval()) + ')');
            QThread::msleep(ulong(fpOwner->SendBytesInterval()));
        }
    }
}

void TVtmDeviceTCP::EnviaByte(quint8 AByte) { EnviaString(QByteArray(1, char(AByte))); }

void TVtmDeviceTCP::WaitForMore(qint64 DeadlineMs) {
    const QDeadlineTimer Deadline(DeadlineMs);
    if (FSocket->state() != QAbstractSocket::ConnectedState || Deadline.hasExpired() ||
        !FSocket->waitForReadyRead(int(qMax<qint64>(1, Deadline.remainingTime()))))
        RaiseReadError();
}

QByteArray TVtmDeviceTCP::LeString(int ATimeOutMilissegundos, int NumBytes, const QByteArray& Terminador) {
    QDeadlineTimer Deadline(qMax(1, ATimeOutMilissegundos));
    if (NumBytes >= 1) {
        while (FSocket->bytesAvailable() < NumBytes) WaitForMore(Deadline.remainingTime());
        return FSocket->read(NumBytes);
    }
    if (!Terminador.isEmpty()) {
        // Up to the terminator, which is consumed; what came after it stays for the next read.
        for (;;) {
            const QByteArray Buffered = FSocket->peek(FSocket->bytesAvailable());
            const qsizetype At = Buffered.indexOf(Terminador);
            if (At >= 0) {
                FSocket->read(At + Terminador.size());
                return Buffered.left(At);
            }
            WaitForMore(Deadline.remainingTime());
        }
    }
    if (FSocket->bytesAvailable() == 0 && FSocket->state() == QAbstractSocket::ConnectedState)
        FSocket->waitForReadyRead(0);
    if (FSocket->bytesAvailable() == 0) WaitForMore(Deadline.remainingTime());
    return FSocket->readAll();
}

quint8 TVtmDeviceTCP::LeByte(int ATimeOutMilissegundos) {
    return quint8(LeString(ATimeOutMilissegundos, 1, {}).at(0));
}

void TVtmDeviceTCP::Limpar() {
    QThread::msleep(1);
    while (FSocket->state() == QAbstractSocket::ConnectedState) {
        FSocket->readAll();
        if (!FSocket->waitForReadyRead(0)) break;
    }
    FSocket->readAll();
}
