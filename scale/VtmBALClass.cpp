#include "VtmBALClass.h"

#include "VtmBAL.h"
#include "VtmDevice.h"
#include "VtmLog.h"
#include "uAux.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>

#include <cmath>

namespace {
constexpr unsigned long PausaAposSolicitar = 200;
const QByteArray Separador80(80, '-');
} // namespace

TVtmBALClass::TVtmBALClass(TVtmBAL* AOwner) {
    if (!AOwner) throw EVtmError(QStringLiteral("Essa Classe deve ser instanciada por TVtmBAL"));
    fpDevice = AOwner->Device();
    fpDevice->SetDefaultValues();
}

TVtmBALClass::~TVtmBALClass() { fpDevice = nullptr; }

QByteArray TVtmBALClass::Hora() { return QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss:zzz")).toUtf8(); }

void TVtmBALClass::GravaLog(const QByteArray& AString, bool Traduz) { WriteLog(ArqLOG, AString, Traduz); }

void TVtmBALClass::SetAtivo(bool Value) {
    if (Value)
        Ativar();
    else
        Desativar();
}

void TVtmBALClass::Ativar() {
    if (fpAtivo) return;
    const QByteArray Linha = "\r\n" + Separador80 + "\r\n";
    GravaLog(Linha + "ATIVAR - " + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss:zzz")).toUtf8() +
                 " - Modelo: " + fpModeloStr.toUtf8() + " - Porta: " + fpDevice->Porta().toUtf8() +
                 "         Device: " + fpDevice->DeviceToString(false).toUtf8() + Linha,
             false);
    if (!fpDevice->Porta().isEmpty()) fpDevice->Ativar();
    fpAtivo = true;
    fpUltimaResposta.clear();
    fpUltimoPesoLido = 0;
}

void TVtmBALClass::Desativar() {
    if (fpAtivo && !fpDevice->Porta().isEmpty()) fpDevice->Desativar();
    fpAtivo = false;
}

void TVtmBALClass::SolicitarPeso() {
    const QByteArray Pedido(1, VtmBytes::ENQ);
    GravaLog(" - " + Hora() + " TX -> " + Pedido, true);
    fpDevice->Limpar();
    fpDevice->EnviaString(Pedido);
}

void TVtmBALClass::LeSerial(int MillisecTimeOut) {
    fpUltimoPesoLido = 0;
    fpUltimaResposta.clear();
    try {
        fpUltimaResposta = fpDevice->LeString(MillisecTimeOut, 0, {});
        GravaLog(" - " + Hora() + " RX <- " + fpUltimaResposta, true);
        fpUltimoPesoLido = InterpretarRepostaPeso(fpUltimaResposta);
    } catch (const std::exception&) {
        fpUltimoPesoLido = VtmPeso::FalhaLeitura;
    }
    GravaLog(QByteArray(14, ' ') + "UltimoPesoLido: " + FormatShortest(fpUltimoPesoLido).toUtf8() + " - Resposta: " +
                 fpUltimaResposta + SufixoLogLeitura(),
             true);
}

double TVtmBALClass::LePeso(int MillisecTimeOut) {
    if (fpModeloStr == QLatin1String("Generica")) return AguardarRespostaPeso(MillisecTimeOut, true);
    SolicitarPeso();
    QThread::msleep(PausaAposSolicitar);
    LeSerial(MillisecTimeOut);
    return fpUltimoPesoLido;
}

double TVtmBALClass::AguardarRespostaPeso(int aMillisecTimeOut, bool aReenviarSolicitarPeso) {
    double Result = VtmPeso::Instavel;
    const QDeadlineTimer Limite(aMillisecTimeOut);
    while (Result == VtmPeso::Instavel && !Limite.hasExpired()) {
        if (aReenviarSolicitarPeso) {
            SolicitarPeso();
            QThread::msleep(PausaAposSolicitar);
        }
        LeSerial(int(qMax<qint64>(1000, Limite.remainingTime())));
        Result = fpUltimoPesoLido;
    }
    return Result;
}

bool TVtmBALClass::LeNumero(const QByteArray& Texto, double Divisor, double& Peso) {
    QByteArray Normal = Texto;
    Normal.replace(',', '.');
    bool Ok = false;
    if (Normal.contains('.')) {
        const QByteArray Limpo = Normal.trimmed();
        // Digits with one separator and an optional sign: no exponents, no "inf" or "nan".
        static const auto Decimal = [](const QByteArray& T) {
            qsizetype At = (T.startsWith('-') || T.startsWith('+')) ? 1 : 0;
            int Digits = 0, Points = 0;
            for (; At < T.size(); ++At) {
                if (T[At] == '.') ++Points;
                else if (T[At] >= '0' && T[At] <= '9') ++Digits;
                else return false;
            }
            return Digits > 0 && Points == 1;
        };
        if (!Decimal(Limpo)) return false;
        Peso = Limpo.toDouble(&Ok);
        return Ok && std::isfinite(Peso);
    }
    // A whole number: leading blanks and a sign are allowed, nothing after the digits.
    qsizetype At = 0;
    while (At < Normal.size() && Normal[At] == ' ') ++At;
    const QByteArray Inteiro = Normal.mid(At);
    const qsizetype Digitos = (Inteiro.startsWith('-') || Inteiro.startsWith('+')) ? 1 : 0;
    if (Inteiro.size() <= Digitos) return false;
    for (qsizetype Index = Digitos; Index < Inteiro.size(); ++Index)
        if (Inteiro[Index] < '0' || Inteiro[Index] > '9') return false;
    const qlonglong Valor = Inteiro.toLongLong(&Ok);
    if (!Ok) return false;
    Peso = double(Valor) / Divisor;
    return true;
}

bool TVtmBALClass::LeDecimal(const QByteArray& Texto, double& Peso) { return LeNumero(TrimControl(Texto), 1, Peso); }

double TVtmBALClass::PesoDasLetras(const QByteArray& Texto) {
    const QByteArray Limpo = TrimControl(Texto);
    if (Limpo.startsWith('I')) return VtmPeso::Instavel;
    if (Limpo.startsWith('N')) return VtmPeso::Negativo;
    if (Limpo.startsWith('S')) return VtmPeso::Sobrecarga;
    return VtmPeso::SemPeso;
}

double TVtmBALClass::InterpretarRepostaPeso(const QByteArray& aResposta) {
    if (aResposta.isEmpty() || (PosIni == 0 && PosFim == 0)) return VtmPeso::SemPeso;
    const QByteArray Texto = TrimControl(aResposta.mid(qMax(0, PosIni - 1), qMax(0, PosFim)));
    double Peso = 0;
    if (LeNumero(Texto, 1000, Peso)) return Peso;
    return PesoDasLetras(Texto);
}
