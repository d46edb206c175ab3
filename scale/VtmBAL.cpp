#include "VtmBAL.h"

#include "VtmBALAFTS.h"
#include "VtmBALAlfa.h"
#include "VtmBALCapital.h"
#include "VtmBALDigitron.h"
#include "VtmBALDigitron_UL.h"
#include "VtmBALFilizola.h"
#include "VtmBALLenkeLK2500.h"
#include "VtmBALLibratek.h"
#include "VtmBALLibratekWT3000IR.h"
#include "VtmBALLider.h"
#include "VtmBALLucasTec.h"
#include "VtmBALMagellan.h"
#include "VtmBALMagna.h"
#include "VtmBALMarelCG62XL.h"
#include "VtmBALMarte.h"
#include "VtmBALMicheletti.h"
#include "VtmBALMuller.h"
#include "VtmBALPrecision.h"
#include "VtmBALRinnert.h"
#include "VtmBALSaturno.h"
#include "VtmBALToledo.h"
#include "VtmBALToledo2090.h"
#include "VtmBALToledo2090N.h"
#include "VtmBALToledo2180.h"
#include "VtmBALToledo9091.h"
#include "VtmBALToledoBCS21.h"
#include "VtmBALToledoTi420.h"
#include "VtmBALUrano.h"
#include "VtmBALUranoPOP.h"
#include "VtmBALWeighTRUTest.h"
#include "VtmBALWeightechWT1000.h"
#include "VtmBALWeightechWT27R_ETH.h"
#include "VtmBALWeightechWT3000_ABS.h"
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
    case balFilizola:
        return std::make_unique<TVtmBALFilizola>(this);
    case balToledo:
        return std::make_unique<TVtmBALToledo>(this);
    case balToledo2090:
        return std::make_unique<TVtmBALToledo2090>(this);
    case balToledo2180:
        return std::make_unique<TVtmBALToledo2180>(this);
    case balUrano:
        return std::make_unique<TVtmBALUrano>(this);
    case balLucasTec:
        return std::make_unique<TVtmBALLucasTec>(this);
    case balMagna:
        return std::make_unique<TVtmBALMagna>(this);
    case balDigitron:
        return std::make_unique<TVtmBALDigitron>(this);
    case balMagellan:
        return std::make_unique<TVtmBALMagellan>(this);
    case balUranoPOP:
        return std::make_unique<TVtmBALUranoPOP>(this);
    case balLider:
        return std::make_unique<TVtmBALLider>(this);
    case balRinnert:
        return std::make_unique<TVtmBALRinnert>(this);
    case balMuller:
        return std::make_unique<TVtmBALMuller>(this);
    case balSaturno:
        return std::make_unique<TVtmBALSaturno>(this);
    case balAFTS:
        return std::make_unique<TVtmBALAFTS>(this);
    case balLibratek:
        return std::make_unique<TVtmBALLibratek>(this);
    case balMicheletti:
        return std::make_unique<TVtmBALMicheletti>(this);
    case balAlfa:
        return std::make_unique<TVtmBALAlfa>(this);
    case balToledo9091_8530_8540:
        return std::make_unique<TVtmBALToledo9091_8530_8540>(this);
    case balWeightechWT1000:
        return std::make_unique<TVtmBALWeightechWT1000>(this);
    case balMarelCG62XL:
        return std::make_unique<TVtmBALMarelCG62XL>(this);
    case balWeightechWT3000_ABS:
        return std::make_unique<TVtmBALWeightechWT3000_ABS>(this);
    case balToledo2090N:
        return std::make_unique<TVtmBALToledo2090N>(this);
    case balToledoBCS21:
        return std::make_unique<TVtmBALToledoBCS21>(this);
    case balPrecision:
        return std::make_unique<TVtmBALPrecision>(this);
    case balDigitron_UL:
        return std::make_unique<TVtmBALDigitron_UL>(this);
    case balLibratekWT3000IR:
        return std::make_unique<TVtmBALLibratekWT3000IR>(this);
    case balToledoTi420:
        return std::make_unique<TVtmBALToledoTi420>(this);
    case balWeightechWT27R_ETH:
        return std::make_unique<TVtmbalWeightechWT27R_ETH>(this);
    case balCapital:
        return std::make_unique<TVtmBALCapital>(this);
    case balMarte:
        return std::make_unique<TVtmBALMarte>(this);
    case balLenkeLK2500:
        return std::make_unique<TVtmBALLenkeLK2500>(this);
    case balWeighTRUTest:
        return std::make_unique<TVtmBALWeighTRUTest>(this);
    default:
        // balNenhum, balGenerica and anything not in the table: the generic driver.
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
    // Positions the operator set carry over; a model that brings its own keeps them otherwise.
    if (Ini != 0 || Fim != 0) {
        fsBAL->PosIni = Ini;
        fsBAL->PosFim = Fim;
    }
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
