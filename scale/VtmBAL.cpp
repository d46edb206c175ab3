/*
 * Wraps one serial device and one model driver in a single component, starting with the generic
 * driver. SetModelo swaps drivers only while inactive. Ativar and Desativar switch the driver and
 * the timer together. Readings reach OnLePeso two ways: LePeso asks and blocks, and the timer tick
 * LeSerial reads only when bytes wait. AplicaMonitor alone decides whether the timer runs.
 */
#include "VtmBAL.h"

#include "VtmBALModelos.h"
#include "uAux.h"

namespace {
// Time-out in milliseconds for each read the monitor tick asks of the driver.
constexpr int TempoMonitor = 500;
} // namespace

TVtmBAL::TVtmBAL(QObject* AOwner) : QObject(AOwner), fsDevice(std::make_unique<TVtmDevice>()) {
    fsDevice->SetPorta(QStringLiteral("COM1"));
    fsDevice->SetTimeOut(1);
    fsTimer.setInterval(fsIntervalo);
    connect(&fsTimer, &QTimer::timeout, this, &TVtmBAL::LeSerial);
    fsBAL = CriaDriver(balNenhum);
}

TVtmBAL::~TVtmBAL() {
    Desativar();
    fsTimer.stop();
    fsBAL.reset();
}

QString TVtmBAL::NomeModelo(TVtmBALModelo Modelo) { return QString::fromLatin1(RegistroModelo(Modelo).Nome); }

QString TVtmBAL::QuadroModelo(TVtmBALModelo Modelo) {
    return QString::fromUtf8(RegistroModelo(Modelo).Quadro);
}

std::unique_ptr<TVtmBALClass> TVtmBAL::CriaDriver(TVtmBALModelo Modelo) {
    return RegistroModelo(Modelo).CriaDriver(this);
}

void TVtmBAL::SetModelo(TVtmBALModelo Value) {
    if (Value == fsModelo) return;
    if (fsAtivo) throw EVtmError(QStringLiteral("Não é possível mudar o Modelo com VtmBAL Ativo"));
    // Read before the old driver goes, since the positions live in the driver object.
    const int Ini = fsBAL->PosIni, Fim = fsBAL->PosFim;
    fsBAL.reset();
    fsBAL = CriaDriver(Value);
    // Positions the operator set carry over; a model that brings its own keeps them otherwise.
    if (Ini != 0 || Fim != 0) {
        fsBAL->PosIni = Ini;
        fsBAL->PosFim = Fim;
    }
    fsModelo = Value;
}

void TVtmBAL::Ativar() {
    if (fsAtivo) return;
    fsBAL->Ativar();
    fsAtivo = true;
    SetIntervalo(fsIntervalo);
}

void TVtmBAL::Desativar() {
    if (!fsAtivo) return;
    fsTimer.stop();
    fsBAL->Desativar();
    fsAtivo = false;
}

void TVtmBAL::SetAtivo(bool Value) {
    if (Value)
        Ativar();
    else
        Desativar();
}

void TVtmBAL::AplicaMonitor() {
    if (fsMonitorarBalanca && fsAtivo && fsIntervalo > 0)
        fsTimer.start();
    else
        fsTimer.stop();
}

void TVtmBAL::SetIntervalo(int Value) {
    fsTimer.setInterval(qMax(0, Value));
    // A positive interval is stored as the timer holds it; zero or a negative value is kept as
    // given so AplicaMonitor stops the timer, e.g. -5 leaves the timer at 0 and fsIntervalo at -5.
    fsIntervalo = Value > 0 ? fsTimer.interval() : Value;
    AplicaMonitor();
}

void TVtmBAL::SetMonitorarBalanca(bool Value) {
    fsMonitorarBalanca = Value;
    AplicaMonitor();
}

double TVtmBAL::LePeso(int MillisecTimeOut) {
    const bool EstavaAtivo = fsAtivo;
    const bool Monitorava = fsMonitorarBalanca;
    // Restores activation and monitoring whether LePeso returns or raises; an error from
    // reactivating is swallowed because a destructor that throws while unwinding ends the program.
    struct Restaura {
        TVtmBAL* Self;
        bool Ativo, Monitorar;
        ~Restaura() {
            // Put the component back as it was, also after an error.
            try {
                Self->SetAtivo(Ativo);
            } catch (const std::exception&) {
            }
            Self->SetMonitorarBalanca(Monitorar);
        }
    } Volta{this, EstavaAtivo, Monitorava};
    // With monitoring off the timer tick cannot take the answer this read waits for.
    SetMonitorarBalanca(false);
    if (!fsAtivo) Ativar();
    const double Peso = fsBAL->LePeso(MillisecTimeOut);
    if (OnLePeso) OnLePeso(fsBAL->UltimoPesoLido(), fsBAL->UltimaResposta());
    return Peso;
}

double TVtmBAL::InterpretarRepostaPeso(const QByteArray& aResposta) {
    return fsBAL->InterpretarRepostaPeso(aResposta);
}

void TVtmBAL::LeSerial() {
    // Stopped during the read so ticks do not queue behind a blocking read; restarted only when
    // the read ends without an error.
    fsTimer.stop();
    try {
        if (fsDevice->Ativo() && fsDevice->BytesParaLer() > 0) {
            fsBAL->LeSerial(TempoMonitor);
            if (OnLePeso) OnLePeso(fsBAL->UltimoPesoLido(), fsBAL->UltimaResposta());
        }
    } catch (const std::exception& E) {
        // The monitor stays stopped until monitoring, the interval or activation is set again.
        ApplicationHandleException(E);
        return;
    }
    fsTimer.start();
}
