#include "VtmBALModelos.h"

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

#include <iterator>

namespace {

template <class TDriver> std::unique_ptr<TVtmBALClass> Cria(TVtmBAL* AOwner) {
    return std::make_unique<TDriver>(AOwner);
}

// In the order of TVtmBALModelo: the stored ordinal indexes it. Names repeat where two models
// have always been shown alike.
constexpr TVtmBALRegistro Modelos[] = {
    {balNenhum, "Generica", Cria<TVtmBALClass>},
    {balFilizola, "Filizola", Cria<TVtmBALFilizola>},
    {balToledo, "Toledo", Cria<TVtmBALToledo>},
    {balToledo2090, "Toledo 2090", Cria<TVtmBALToledo2090>},
    {balToledo2180, "Toledo 2180", Cria<TVtmBALToledo2180>},
    {balUrano, "Urano", Cria<TVtmBALUrano>},
    {balLucasTec, "LucasTec", Cria<TVtmBALLucasTec>},
    {balMagna, "Magna", Cria<TVtmBALMagna>},
    {balDigitron, "Digitron", Cria<TVtmBALDigitron>},
    {balMagellan, "Magellan", Cria<TVtmBALMagellan>},
    {balUranoPOP, "Urano", Cria<TVtmBALUranoPOP>},
    {balLider, "Lider", Cria<TVtmBALLider>},
    {balRinnert, "Rinnert", Cria<TVtmBALRinnert>},
    {balMuller, "Muller", Cria<TVtmBALMuller>},
    {balSaturno, "Saturno", Cria<TVtmBALSaturno>},
    {balAFTS, "AFTS", Cria<TVtmBALAFTS>},
    {balGenerica, "Generica", Cria<TVtmBALClass>},
    {balLibratek, "Libratek", Cria<TVtmBALLibratek>},
    {balMicheletti, "Micheletti", Cria<TVtmBALMicheletti>},
    {balAlfa, "Alfa", Cria<TVtmBALAlfa>},
    {balToledo9091_8530_8540, "Toledo 9091 8530 8540", Cria<TVtmBALToledo9091_8530_8540>},
    {balWeightechWT1000, "Weightech WT1000", Cria<TVtmBALWeightechWT1000>},
    {balMarelCG62XL, "Marel", Cria<TVtmBALMarelCG62XL>},
    {balWeightechWT3000_ABS, "Weightech WT3000_ABS", Cria<TVtmBALWeightechWT3000_ABS>},
    {balToledo2090N, "Toledo 2090N", Cria<TVtmBALToledo2090N>},
    {balToledoBCS21, "Toledo BCS21", Cria<TVtmBALToledoBCS21>},
    {balPrecision, "Precision", Cria<TVtmBALPrecision>},
    {balDigitron_UL, "Digitron_UL", Cria<TVtmBALDigitron_UL>},
    {balLibratekWT3000IR, "Libratek WT3000IR", Cria<TVtmBALLibratekWT3000IR>},
    {balToledoTi420, "Toledo Ti420", Cria<TVtmBALToledoTi420>},
    {balWeightechWT27R_ETH, "WeightechWT27R_ETH", Cria<TVtmbalWeightechWT27R_ETH>},
    {balCapital, "Capital", Cria<TVtmBALCapital>},
    {balMarte, "Marte", Cria<TVtmBALMarte>},
    {balLenkeLK2500, "Lenke LK2500", Cria<TVtmBALLenkeLK2500>},
    {balWeighTRUTest, "Weigh TRU-Test", Cria<TVtmBALWeighTRUTest>},
};

constexpr bool NaOrdemDoEnum() {
    for (int Numero = 0; Numero < int(std::size(Modelos)); ++Numero)
        if (Modelos[Numero].Modelo != Numero) return false;
    return true;
}
static_assert(std::size(Modelos) == UltimoModelo + 1, "a model without its entry, or one too many");
static_assert(NaOrdemDoEnum(), "entries out of the order of TVtmBALModelo");

} // namespace

const TVtmBALRegistro& RegistroModelo(TVtmBALModelo Modelo) {
    return Modelos[Modelo <= UltimoModelo ? Modelo : balNenhum];
}
