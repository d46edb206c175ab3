/*
 * Opens and closes a blocking TCP client connection for the device stream, and turns every socket
 * failure into one Portuguese exception message. Conectar splits the port string with
 * TEnderecoTCP, checks the port number, dials and waits up to the timeout. The read and write
 * error hooks and a failed dial all end in RaiseSocketError, which looks the error up in
 * ErrosSocket for its code, words and next step, and fills in the address. FSocket lives as long
 * as the object and is aborted on destruction, on Desconectar and on a failed dial.
 */
#include "VtmDeviceTCP.h"

#include "uAux.h"

namespace {
// Each socket error with its Windows Sockets code, the platform's words and what to do; %1 is the
// address ("TCP:192.168.0.50:8080").
struct ErroSocket {
    QAbstractSocket::SocketError Erro;
    int Codigo;
    const char* Texto;
    const char* Passo;
};
const ErroSocket ErrosSocket[] = {
    {QAbstractSocket::ConnectionRefusedError, 10061, "Conexão recusada",
     "Verifique se o indicador está ligado e o endereço %1."},
    // Closed or reset by the other end.
    {QAbstractSocket::RemoteHostClosedError, 10054, "Conexão encerrada pelo indicador",
     "Verifique se o indicador está ligado e o cabo de rede conectado, e tente de novo."},
    {QAbstractSocket::HostNotFoundError, 11001, "Endereço não encontrado",
     "Verifique o endereço %1 nas configurações da balança."},
    {QAbstractSocket::SocketTimeoutError, 10060, "Tempo esgotado",
     "O indicador não respondeu a tempo: verifique se está ligado e o endereço %1."},
    {QAbstractSocket::NetworkError, 10051, "Rede inacessível",
     "Verifique o cabo de rede e a conexão deste computador com a rede."},
    {QAbstractSocket::SocketAccessError, 10013, "Acesso negado",
     "Verifique se o firewall ou o antivírus permite a conexão com %1."},
    {QAbstractSocket::SocketResourceError, 10055, "Recursos do sistema esgotados",
     "Feche outros programas e tente de novo."},
    {QAbstractSocket::AddressInUseError, 10048, "Endereço já em uso",
     "Feche o outro programa que usa o mesmo endereço e tente de novo."},
    {QAbstractSocket::SocketAddressNotAvailableError, 10049, "Endereço não disponível",
     "Verifique o endereço %1 nas configurações da balança."},
    {QAbstractSocket::UnsupportedSocketOperationError, 10045, "Operação não suportada",
     "Verifique o endereço %1 nas configurações da balança."},
    {QAbstractSocket::UnfinishedSocketOperationError, 10036, "Operação em andamento",
     "Aguarde um instante e tente de novo."},
    {QAbstractSocket::TemporaryError, 10035, "Recurso temporariamente indisponível", "Tente de novo."},
};
// What the table does not name: Qt's own words, translated when its translations are loaded.
constexpr int CodigoBaseOutros = 10050;
const char* const PassoOutros = "Verifique se o indicador está ligado e o endereço %1.";

// Linear search of the table; nullptr for an error it does not list, which RaiseSocketError then
// words from Qt.
const ErroSocket* ErroDaTabela(QAbstractSocket::SocketError Erro) {
    for (const ErroSocket& Linha : ErrosSocket)
        if (Linha.Erro == Erro) return &Linha;
    return nullptr;
}
} // namespace

TEnderecoTCP TEnderecoTCP::Le(const QString& APorta) {
    const QString Resto = APorta.mid(4);
    const qsizetype DoisPontos = Resto.indexOf(QLatin1Char(':'));
    TEnderecoTCP Endereco{DoisPontos < 0 ? Resto : Resto.left(DoisPontos),
                          DoisPontos < 0 ? QString() : Resto.mid(DoisPontos + 1)};
    if (Endereco.Porta.isEmpty()) Endereco.Porta = QStringLiteral("9100");
    return Endereco;
}

std::optional<quint16> TEnderecoTCP::Numero() const {
    // The length check comes before toUInt, so overlong text never reaches the conversion; a first
    // "0" rules out both "0" and "019001".
    if (Porta.isEmpty() || Porta.size() > 5 || Porta.front() == QLatin1Char('0')) return std::nullopt;
    for (const QChar Digito : Porta)
        if (Digito < QLatin1Char('0') || Digito > QLatin1Char('9')) return std::nullopt;
    const uint Valor = Porta.toUInt();
    // Five digits can still exceed a port: "70000" passes the digit checks and is refused here.
    if (Valor > 65535) return std::nullopt;
    return quint16(Valor);
}

TVtmDeviceTCP::TVtmDeviceTCP(TVtmDevice* AOwner)
    : TVtmDeviceStream(AOwner), FSocket(std::make_unique<QTcpSocket>()) {}

TVtmDeviceTCP::~TVtmDeviceTCP() { FSocket->abort(); }

QString TVtmDeviceTCP::Endereco() const { return QStringLiteral("TCP:%1:%2").arg(FIP, FPorta); }

void TVtmDeviceTCP::RaiseSocketError(QAbstractSocket::SocketError Error, const QString& Detail, bool Fechar) {
    const ErroSocket* Linha = ErroDaTabela(Error);
    // An error the table lacks gets the base plus its enum value, so each still has its own
    // number.
    const int Codigo = Linha ? Linha->Codigo : CodigoBaseOutros + int(Error);
    QString Texto = Linha ? QString::fromUtf8(Linha->Texto) : FSocket->errorString();
    if (!Detail.isEmpty()) Texto += QStringLiteral(" ") + Detail;
    const QString Passo =
        QString::fromUtf8(Linha ? Linha->Passo : PassoOutros).replace(QStringLiteral("%1"), Endereco());
    const EVtmError E(QStringLiteral("Erro de socket %1: %2. %3").arg(Codigo).arg(Texto, Passo));
    // The message is built before abort, since Texto may come from the socket's errorString.
    if (Fechar) FSocket->abort();
    DoException(E);
}

void TVtmDeviceTCP::RaiseWriteError() {
    // RaiseSocketError never returns, so a dropped connection is reported as closed by the
    // indicator, and the lines below run only while connected.
    if (!Aberto()) RaiseSocketError(QAbstractSocket::RemoteHostClosedError);
    const QAbstractSocket::SocketError Error = FSocket->error();
    // A failed write for which the socket names no error is reported as a timeout.
    RaiseSocketError(Error == QAbstractSocket::UnknownSocketError ? QAbstractSocket::SocketTimeoutError
                                                                  : Error);
}

void TVtmDeviceTCP::RaiseReadError() {
    if (!Aberto()) RaiseSocketError(QAbstractSocket::RemoteHostClosedError);
    RaiseSocketError(QAbstractSocket::SocketTimeoutError, QStringLiteral("aguardando resposta"));
}

void TVtmDeviceTCP::Conectar(const QString& APorta, int ATimeOutMilissegundos) {
    TVtmDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    const TEnderecoTCP Endereco = TEnderecoTCP::Le(APorta);
    FIP = Endereco.Host;
    FPorta = Endereco.Porta;
    // Any earlier connection is dropped with errors ignored. FIP and FPorta already hold the new
    // address, so later messages name it.
    Desconectar(true);
    GravaLog(QStringLiteral("  IP:%1, Porta:%2").arg(FIP, FPorta).toUtf8());
    fpTimeOut = ATimeOutMilissegundos;
    const std::optional<quint16> Numero = Endereco.Numero();
    // The raise never returns, so Numero is dereferenced below only when it holds a value.
    if (!Numero)
        RaiseSocketError(QAbstractSocket::HostNotFoundError,
                         QStringLiteral("(porta TCP inválida: %1)").arg(FPorta));
    FSocket->connectToHost(FIP, *Numero);
    // A timeout of 0 or less becomes 1 ms, so the wait always has a limit; Qt reads -1 as no
    // limit.
    if (!FSocket->waitForConnected(qMax(1, ATimeOutMilissegundos))) {
        const QAbstractSocket::SocketError Error = FSocket->error();
        RaiseSocketError(Error == QAbstractSocket::UnknownSocketError ? QAbstractSocket::SocketTimeoutError
                                                                      : Error,
                         {}, true);
    }
    Limpar();
}

void TVtmDeviceTCP::Desconectar(bool IgnorarErros) {
    TVtmDeviceClass::Desconectar(IgnorarErros);
    // Nothing to do when already unconnected. Otherwise abort drops the connection at once,
    // discarding any data not yet sent.
    if (FSocket->state() == QAbstractSocket::UnconnectedState) return;
    FSocket->abort();
}
