#include "VtmBAL.h"

#include "VtmBALAlfa.h"
#include "VtmBALMicheletti.h"
#include "VtmBALToledo.h"
#include "VtmBALToledo9091.h"
#include "uAux.h"

namespace {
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

QString TVtmBAL::NomeModelo(TVtmBALModelo Modelo) {
    static const char* const Nomes[] = {
        "Generica", "Filizola", "Toledo", "Toledo 2090", "Toledo 2180", "Urano", "LucasTec", "Magna", "Digitron",
        "Magellan", "Urano", "Lider", "Rinnert", "Muller", "Saturno", "AFTS", "Generica", "Libratek", "Micheletti",
        "Alfa", "Toledo 9091 8530 8540", "Weightech WT1000", "Marel", "Weightech WT3000_ABS", "Toledo 2090N",
        "Toledo BCS21", "Precision", "Digitron_UL", "Libratek WT3000IR", "Toledo Ti420", "WeightechWT27R_ETH",
        "Capital", "Marte", "Lenke LK2500", "Weigh TRU-Test"};
    return QString::fromLatin1(Modelo <= UltimoModelo ? Nomes[Modelo] : Nomes[0]);
}

std::unique_ptr<TVtmBALClass> TVtmBAL::CriaDriver(TVtmBALModelo Modelo) {
    switch (Modelo) {
    case balToledo:
        return std::make_unique<TVtmBALToledo>(this);
    case balMicheletti:
        return std::make_unique<TVtmBALMicheletti>(this);
    case balAlfa:
        return std::make_unique<TVtmBALAlfa>(this);
    case balToledo9091_8530_8540:
        return std::make_unique<TVtmBALToledo9091_8530_8540>(this);
    default:
        // The generic driver, also for the models whose drivers this build does not carry.
        return std::make_unique<TVtmBALClass>(this);
    }
}

void TVtmBAL::SetModelo(TVtmBALModelo Value) {
    if (Value == fsModelo) return;
    if (fsAtivo) throw EVtmError(QStringLiteral("Não é possível mudar o Modelo com VtmBAL Ativo"));
    const QString Log = fsBAL->ArqLOG;
    const int Ini = fsBAL->PosIni, Fim = fsBAL->PosFim;
    fsBAL.reset();
    fsBAL = CriaDriver(Value);
    fsBAL->PosIni = Ini;
    fsBAL->PosFim = Fim;
    fsBAL->ArqLOG = Log;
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
    SetMonitorarBalanca(false);
    if (!fsAtivo) Ativar();
    const double Peso = fsBAL->LePeso(MillisecTimeOut);
    if (OnLePeso) OnLePeso(fsBAL->UltimoPesoLido(), fsBAL->UltimaResposta());
    return Peso;
}

double TVtmBAL::InterpretarRepostaPeso(const QByteArray& aResposta) { return fsBAL->InterpretarRepostaPeso(aResposta); }

void TVtmBAL::LeSerial() {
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
