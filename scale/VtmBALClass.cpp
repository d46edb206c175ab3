/*
 * Implements the generic driver and the reading machinery every model driver inherits. A reading
 * goes from a request (SolicitarPeso, EnviaPedido) to LeSerial. LeSerial gets bytes through
 * LeQuadros, which cuts whole frames by the model's TFormaQuadro via QuadrosInteiros. It then
 * decodes them with InterpretarRepostaPeso and logs both. LePeso and AguardarRespostaPeso choose
 * how many such rounds run. Bytes past the last whole frame wait in fpPendente until the next
 * read, and EnviaPedido discards them.
 */
#include "VtmBALClass.h"

#include "VtmBAL.h"
#include "VtmDevice.h"
#include "VtmLog.h"
#include "uAux.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>

#include <cmath>
#include <utility>

namespace {
// Milliseconds slept after each request before reading, giving the indicator time to answer.
constexpr unsigned long PausaAposSolicitar = 200;
const QByteArray Separador80(80, '-');
} // namespace

TVtmBALClass::TVtmBALClass(TVtmBAL* AOwner) {
    // Raises without an owner, since the port and the log are both taken from it and kept as plain
    // pointers.
    if (!AOwner) throw EVtmError(QStringLiteral("Essa Classe deve ser instanciada por TVtmBAL"));
    fpDevice = AOwner->Device();
    fpLog = &AOwner->Log();
    fpDevice->SetDefaultValues();
    // The generic driver reads fixed positions.
    fpQuadro.PorPosicao = true;
}

TVtmBALClass::TVtmBALClass(TVtmBAL* AOwner, TVtmBALModelo Modelo) : TVtmBALClass(AOwner) {
    fpModeloStr = TVtmBAL::NomeModelo(Modelo);
    // Model drivers start with an empty TFormaQuadro, so an answer is taken as it arrives until
    // the model sets its own rule; only the generic driver reads by position.
    fpQuadro = {};
}

TVtmBALClass::~TVtmBALClass() {
    fpDevice = nullptr;
    fpLog = nullptr;
}

QByteArray TVtmBALClass::Hora() {
    return QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss:zzz")).toUtf8();
}

void TVtmBALClass::GravaLog(const QByteArray& AString, bool Traduz) { fpLog->Grava(AString, Traduz); }

void TVtmBALClass::SetAtivo(bool Value) {
    if (Value)
        Ativar();
    else
        Desativar();
}

void TVtmBALClass::Ativar() {
    if (fpAtivo) return;
    const QByteArray Linha = "\r\n" + Separador80 + "\r\n";
    GravaLog(Linha + "ATIVAR - " +
                 QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss:zzz")).toUtf8() +
                 " - Modelo: " + fpModeloStr.toUtf8() + " - Porta: " + fpDevice->Porta().toUtf8() +
                 "         Device: " + fpDevice->DeviceToString(false).toUtf8() + Linha,
             false);
    // With no port name the driver counts as active without opening any device, and Desativar then
    // leaves the device alone.
    if (!fpDevice->Porta().isEmpty()) fpDevice->Ativar();
    fpAtivo = true;
    // Starting with no answer and a weight of 0 keeps results of an earlier session from being
    // reported.
    fpUltimaResposta.clear();
    fpUltimoPesoLido = 0;
}

void TVtmBALClass::Desativar() {
    if (fpAtivo && !fpDevice->Porta().isEmpty()) fpDevice->Desativar();
    fpAtivo = false;
}

void TVtmBALClass::EnviaPedido(const QByteArray& Pedido, bool LimparAntes, bool Registra) {
    if (Registra) GravaLog(" - " + Hora() + " TX -> " + Pedido, true);
    // Whatever came before the request (a late answer, noise) must not be read as its answer.
    if (LimparAntes) {
        fpDevice->Limpar();
        fpPendente.clear();
    }
    fpDevice->EnviaString(Pedido);
}

// Returns where the whole frames lie in Dados, or Fim 0 while none is whole.
TVtmBALClass::TQuadros TVtmBALClass::QuadrosInteiros(const QByteArray& Dados) const {
    const TFormaQuadro& Forma = fpQuadro;
    if (!Forma.Fins.isEmpty()) {
        auto FimApos = [&](qsizetype Desde) {
            qsizetype Primeiro = -1;
            for (const char Fim : Forma.Fins)
                if (const qsizetype At = Dados.indexOf(Fim, Desde);
                    At >= 0 && (Primeiro < 0 || At < Primeiro))
                    Primeiro = At;
            return Primeiro;
        };
        // Without a start byte everything up to the last end byte counts as whole: with end CR,
        // "12\r34" gives Fim 3, leaving "34" pending.
        if (Forma.Inicio == 0) {
            qsizetype Ultimo = -1;
            for (const char Fim : Forma.Fins)
                Ultimo = qMax(Ultimo, Dados.lastIndexOf(Fim));
            // A model that reads only its first Tamanho bytes needs no more than those.
            if (Ultimo < 0 && Forma.Tamanho > 0 && Dados.size() >= Forma.Tamanho) return {0, Dados.size()};
            return {0, Ultimo + 1};
        }
        // A frame is whole when its end comes before the next frame's start; one cut short by
        // the next start is a fragment and does not count.
        TQuadros Quadros{-1, 0};
        // Example with start STX and end ETX: for STX a STX b ETX the first frame's end lies past
        // the next start, so only the second frame counts and Inicio points at it.
        for (qsizetype At = Dados.indexOf(Forma.Inicio); At >= 0;) {
            const qsizetype Proximo = Dados.indexOf(Forma.Inicio, At + 1);
            const qsizetype Fim = FimApos(At + 1);
            if (Fim >= 0 && (Proximo < 0 || Fim < Proximo)) {
                if (Quadros.Inicio < 0) Quadros.Inicio = At;
                Quadros.Fim = Fim + 1;
            }
            At = Proximo;
        }
        return Quadros.Fim > 0 ? Quadros : TQuadros{};
    }
    // With PorPosicao the frame needs the bytes InterpretarRepostaPeso reads: PosIni 3 and PosFim
    // 6 read six bytes from index 2, so 8 bytes.
    const qsizetype Tamanho = Forma.PorPosicao ? PosIni + PosFim - 1 : Forma.Tamanho;
    // No length to wait for: what has arrived is taken whole.
    if (Tamanho <= 0) return {0, Dados.size()};
    if (Forma.Inicio == 0) return {0, Dados.size() >= Tamanho ? Dados.size() : 0};
    // Frames of a fixed length from their start byte: whole ones from the first to the last.
    TQuadros Quadros{-1, 0};
    // Each next frame is looked for after the end of the one before, so start bytes inside a
    // frame's body are skipped; the loop stops at the first frame that runs past the data.
    for (qsizetype At = Dados.indexOf(Forma.Inicio); At >= 0 && At + Tamanho <= Dados.size();
         At = Dados.indexOf(Forma.Inicio, At + Tamanho)) {
        if (Quadros.Inicio < 0) Quadros.Inicio = At;
        Quadros.Fim = At + Tamanho;
    }
    return Quadros.Fim > 0 ? Quadros : TQuadros{};
}

bool TVtmBALClass::LeQuadros(int MillisecTimeOut, QByteArray& Resposta) {
    // What an indicator may send before a frame completes; beyond it the oldest bytes go.
    constexpr qsizetype LimitePendente = 4096;
    // One deadline covers every read of this call.
    const QDeadlineTimer Limite(qMax(0, MillisecTimeOut));
    // Bytes left from the previous read come first; they are taken out so fpPendente is set anew
    // on each return.
    QByteArray Dados = std::exchange(fpPendente, {});
    for (;;) {
        if (!Dados.isEmpty()) {
            if (const TQuadros Quadros = QuadrosInteiros(Dados); Quadros.Fim > 0) {
                fpPendente = Dados.mid(Quadros.Fim);
                Resposta = Dados.mid(Quadros.Inicio, Quadros.Fim - Quadros.Inicio);
                return true;
            }
        }
        QByteArray Novos;
        try {
            // Nothing yet: the port waits the whole time-out for the first byte, as always.
            Novos = fpDevice->LeString(
                Dados.isEmpty() ? MillisecTimeOut : int(qMax<qint64>(1, Limite.remainingTime())), 0, {});
        } catch (const std::exception&) {
            // An error after bytes have arrived leaves Novos empty, so the loop ends with what was
            // read.
            if (Dados.isEmpty()) throw;
        }
        if (Novos.isEmpty()) {
            // A port that gives nothing without an error (the null device): an empty answer.
            if (Dados.isEmpty()) {
                Resposta.clear();
                return true;
            }
            break;
        }
        Dados += Novos;
        // Past the deadline the loop ends unless the newest bytes completed a frame, which the
        // next turn then returns.
        if (Limite.hasExpired() && QuadrosInteiros(Dados).Fim == 0) break;
    }
    // Only the newest LimitePendente bytes are kept, so an indicator that never completes a frame
    // cannot grow the buffer without bound.
    fpPendente = Dados.right(LimitePendente);
    Resposta = Dados;
    return false;
}

void TVtmBALClass::SolicitarPeso() { EnviaPedido(QByteArray(1, VtmBytes::ENQ)); }

void TVtmBALClass::GravaRecebido(const QByteArray& Resposta, const QByteArray& Inicio) {
    GravaLog(Inicio + Hora() + " RX <- " + Resposta, true);
}

void TVtmBALClass::GravaResultado(const QByteArray& Resposta, QByteArrayView Rotulo) {
    GravaLog(QByteArray(14, ' ') + "UltimoPesoLido: " + FormatShortest(fpUltimoPesoLido).toUtf8() +
                 (Rotulo.isEmpty() ? fpRotuloResposta : Rotulo.toByteArray()) + Resposta + SufixoLogLeitura(),
             true);
}

void TVtmBALClass::LeSerial(int MillisecTimeOut) {
    fpUltimoPesoLido = 0;
    fpUltimaResposta.clear();
    try {
        // A frame that never completes is no answer: its part is never read as a weight.
        const bool Inteira = LeQuadros(MillisecTimeOut, fpUltimaResposta);
        GravaRecebido(fpUltimaResposta);
        // An incomplete answer is logged but reported as FalhaLeitura, and so is any error from
        // the port or the decoder.
        fpUltimoPesoLido = Inteira ? InterpretarRepostaPeso(fpUltimaResposta) : VtmPeso::FalhaLeitura;
    } catch (const std::exception&) {
        fpUltimoPesoLido = VtmPeso::FalhaLeitura;
    }
    GravaResultado(fpUltimaResposta);
}

double TVtmBALClass::LePeso(int MillisecTimeOut) {
    // The generic driver is told by its name, so both models named Generica repeat the request
    // until the result is not Instavel.
    if (fpModeloStr == QLatin1String("Generica") || fpCiclo == TCicloLeitura::Repetido)
        return AguardarRespostaPeso(MillisecTimeOut, true);
    if (fpCiclo == TCicloLeitura::Espera) return AguardarRespostaPeso(MillisecTimeOut, false);
    SolicitarPeso();
    QThread::msleep(PausaAposSolicitar);
    LeSerial(MillisecTimeOut);
    return fpUltimoPesoLido;
}

double TVtmBALClass::AguardarRespostaPeso(int aMillisecTimeOut, bool aReenviarSolicitarPeso) {
    // Only Instavel keeps the loop going; a weight or any other state ends it.
    double Result = VtmPeso::Instavel;
    // A limit already passed ends the wait before any request.
    const QDeadlineTimer Limite(qMax(0, aMillisecTimeOut));
    while (Result == VtmPeso::Instavel && !Limite.hasExpired()) {
        if (aReenviarSolicitarPeso) {
            SolicitarPeso();
            QThread::msleep(PausaAposSolicitar);
        }
        // Each read gets at least 1000 ms, so the last one can run past aMillisecTimeOut.
        LeSerial(int(qMax<qint64>(1000, Limite.remainingTime())));
        Result = fpUltimoPesoLido;
    }
    return Result;
}

bool TVtmBALClass::LeNumero(const QByteArray& Texto, double Divisor, double& Peso) {
    QByteArray Limpo = Texto.trimmed();
    Limpo.replace(',', '.');
    // Digits with at most one separator and an optional sign: no exponents, no "inf" or "nan".
    const qsizetype Inicio = (Limpo.startsWith('-') || Limpo.startsWith('+')) ? 1 : 0;
    int Digitos = 0, Separadores = 0;
    for (qsizetype At = Inicio; At < Limpo.size(); ++At) {
        if (Limpo[At] == '.')
            ++Separadores;
        else if (Limpo[At] >= '0' && Limpo[At] <= '9')
            ++Digitos;
        else
            return false;
    }
    if (Digitos == 0 || Separadores > 1) return false;
    bool Ok = false;
    if (Separadores == 1) {
        Peso = Limpo.toDouble(&Ok);
        return Ok && std::isfinite(Peso);
    }
    // Without a separator the text is a whole number divided by Divisor: "012345" with 1000 is
    // 12.345; a value too large for qlonglong fails.
    const qlonglong Valor = Limpo.toLongLong(&Ok);
    if (!Ok) return false;
    Peso = double(Valor) / Divisor;
    return true;
}

bool TVtmBALClass::LeDecimal(const QByteArray& Texto, double& Peso) {
    return LeNumero(TrimControl(Texto), 1, Peso);
}

double TVtmBALClass::PesoDasLetras(const QByteArray& Texto, QByteArrayView Letras, double Falha) {
    const QByteArray Limpo = TrimControl(Texto);
    // Only the first character after trimming decides, and only when it is among Letras: with
    // Letras "IN" an "S" gives Falha, not Sobrecarga.
    if (Limpo.isEmpty() || !Letras.contains(Limpo[0])) return Falha;
    switch (Limpo[0]) {
    case 'I':
        return VtmPeso::Instavel;
    case 'N':
        return VtmPeso::Negativo;
    case 'S':
        return VtmPeso::Sobrecarga;
    default:
        return Falha;
    }
}

double TVtmBALClass::PesoDoNumero(const QByteArray& Texto, double Divisor, QByteArrayView Letras,
                                  double Falha) {
    double Peso = 0;
    return LeNumero(Texto, Divisor, Peso) ? Peso : PesoDasLetras(Texto, Letras, Falha);
}

double TVtmBALClass::PesoDoDecimal(const QByteArray& Texto, QByteArrayView Letras, double Falha) {
    double Peso = 0;
    return LeDecimal(Texto, Peso) ? Peso : PesoDasLetras(Texto, Letras, Falha);
}

QByteArray TVtmBALClass::Copia(const QByteArray& Texto, qsizetype Posicao, qsizetype Quantos) {
    if (Quantos < 1 || Posicao > Texto.size()) return {};
    // Example: Posicao 0 and Quantos 3 count position 0 as one of the three, so the first two
    // characters come back.
    if (Posicao < 1) {
        Quantos += Posicao - 1;
        Posicao = 1;
        if (Quantos < 1) return {};
    }
    return Texto.mid(Posicao - 1, Quantos);
}

QByteArray TVtmBALClass::Quadro(const QByteArray& Texto, char Inicio, QByteArrayView Fins, bool ComInicio) {
    // With no Inicio found indexOf gives -1, so the frame starts at 0 with or without ComInicio.
    const qsizetype Comeco = qMax<qsizetype>(Texto.indexOf(Inicio) + (ComInicio ? 0 : 1), 0);
    for (const char Fim : Fins)
        if (const qsizetype At = Texto.indexOf(Fim, Comeco); At >= 0) return Texto.mid(Comeco, At - Comeco);
    return Texto.mid(Comeco);
}

double TVtmBALClass::InterpretarRepostaPeso(const QByteArray& aResposta) {
    // Both positions at zero mean none was set, and an empty answer has nothing to read; both give
    // SemPeso.
    if (aResposta.isEmpty() || (PosIni == 0 && PosFim == 0)) return VtmPeso::SemPeso;
    // PosFim is a count from PosIni: PosIni 3 and PosFim 6 take characters 3 to 8, with whole
    // numbers read as thousandths.
    const QByteArray Texto = TrimControl(aResposta.mid(qMax(0, PosIni - 1), qMax(0, PosFim)));
    return PesoDoNumero(Texto, 1000);
}
