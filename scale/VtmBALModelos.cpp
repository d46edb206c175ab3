/*
 * Keeps one registry entry per TVtmBALModelo: the name shown for choosing, a one-line description
 * of the model's request and frame, and a factory that builds its driver. TVtmBAL reaches all of
 * it through RegistroModelo, for NomeModelo, QuadroModelo and CriaDriver alike. Entries are
 * indexed by the enum's ordinal, and two compile-time checks hold the table to the enum's count
 * and order. Adding a model therefore means adding its value and its entry together.
 */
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

// One factory per driver class; each builds the driver with the owning component, which the
// driver's constructor requires and from which it takes the port and the log.
template <class TDriver> std::unique_ptr<TVtmBALClass> Cria(TVtmBAL* AOwner) {
    return std::make_unique<TDriver>(AOwner);
}

// In the order of TVtmBALModelo: the stored ordinal indexes it. Names repeat where two models
// have always been shown alike.
constexpr TVtmBALRegistro Modelos[] = {
    {balNenhum, "Generica",
     "Pedido ENQ; o peso nas posições de início e fim informadas, inteiro em milésimos", Cria<TVtmBALClass>},
    {balFilizola, "Filizola", "Quadro STX … ETX (ou CR), peso em milésimos; pede de novo enquanto instável",
     Cria<TVtmBALFilizola>},
    {balToledo, "Toledo",
     "Pedido ENQ; quadro STX … CR (protocolos A, P03 e C) ou STX … ETX (B e Ethernet), reconhecido pelo "
     "formato",
     Cria<TVtmBALToledo>},
    {balToledo2090, "Toledo 2090",
     "Pedido ENQ; resposta em duas linhas, o estado e o peso na segunda (STX, 16 ou 17 caracteres)",
     Cria<TVtmBALToledo2090>},
    {balToledo2180, "Toledo 2180",
     "Linhas até CR, peso de 6 caracteres após \"`\"; três leituras iguais seguidas",
     Cria<TVtmBALToledo2180>},
    {balUrano, "Urano", "Texto \"PESO L: 12,345 kg\"; pede de novo enquanto instável", Cria<TVtmBALUrano>},
    {balLucasTec, "LucasTec",
     "Pesos marcados \"kg L\", \"kg T\" e \"kg B\" após STX, até CR; três respostas iguais em quatro",
     Cria<TVtmBALLucasTec>},
    {balMagna, "Magna", "Pedido \"P\"; peso após o último TAB, antes de \"kg\", quadro até CR",
     Cria<TVtmBALMagna>},
    {balDigitron, "Digitron", "Quadro STX … ETX nos 10 primeiros caracteres, peso em centésimos",
     Cria<TVtmBALDigitron>},
    {balMagellan, "Magellan",
     "Pedido \"W\"; quadro STX … ETX (ou CR), ou resposta longa com peso de 6 dígitos",
     Cria<TVtmBALMagellan>},
    {balUranoPOP, "Urano", "Texto \"PESO L: 12345 kg\", lido uma vez após pausa de 600 ms",
     Cria<TVtmBALUranoPOP>},
    {balLider, "Lider",
     "Envia sozinha: SOH, peso, \"E\" estável ou \"I\" instável, STX; espera o peso estável",
     Cria<TVtmBALLider>},
    {balRinnert, "Rinnert", "Peso de 7 caracteres após \"+\" (quadro de 8); pede de novo enquanto instável",
     Cria<TVtmBALRinnert>},
    {balMuller, "Muller", "Como a Rinnert: peso após \"+\"; sem ETX, só os dígitos contam",
     Cria<TVtmBALMuller>},
    {balSaturno, "Saturno", "Pedido ENQ; peso até as letras da unidade, dígitos com o bit alto aceitos",
     Cria<TVtmBALSaturno>},
    {balAFTS, "AFTS", "Quadro de 10 caracteres, peso nos caracteres 2 a 8 escrito de trás para frente",
     Cria<TVtmBALAFTS>},
    {balGenerica, "Generica",
     "Pedido ENQ; o peso nas posições de início e fim informadas, inteiro em milésimos", Cria<TVtmBALClass>},
    {balLibratek, "Libratek",
     "Envia sozinha: \"ST\" estável, \"US\" instável, \"OL\" sobrecarga; peso nos caracteres 7 a 15",
     Cria<TVtmBALLibratek>},
    {balMicheletti, "Micheletti", "Quadro de 10 caracteres, peso decimal nos caracteres 4 a 10",
     Cria<TVtmBALMicheletti>},
    {balAlfa, "Alfa", "Quadro de 10 caracteres, peso em centésimos nos caracteres 5 a 10", Cria<TVtmBALAlfa>},
    {balToledo9091_8530_8540, "Toledo 9091 8530 8540",
     "Pedido ENQ; quadro STX de 10 caracteres, peso inteiro de 6 dígitos em kg",
     Cria<TVtmBALToledo9091_8530_8540>},
    {balWeightechWT1000, "Weightech WT1000",
     "Registro de 25 caracteres após LF, \"1\" no início quando instável, peso nos caracteres 19 a 25",
     Cria<TVtmBALWeightechWT1000>},
    {balMarelCG62XL, "Marel",
     "Quadro STX de 23 caracteres, peso inteiro de 9 caracteres a partir do 15º; pede de novo enquanto "
     "instável",
     Cria<TVtmBALMarelCG62XL>},
    {balWeightechWT3000_ABS, "Weightech WT3000_ABS",
     "Registro de 16 caracteres após LF, \"1\" no início quando instável, peso nos caracteres 8 a 14",
     Cria<TVtmBALWeightechWT3000_ABS>},
    {balToledo2090N, "Toledo 2090N",
     "Quadro STX, três bytes de estado, peso e tara de 6 dígitos em milésimos, ETX",
     Cria<TVtmBALToledo2090N>},
    {balToledoBCS21, "Toledo BCS21",
     "Quadro STX … CR: \"S+\" estável, \"S-\" negativo, \"D\" em movimento, peso de 8 caracteres",
     Cria<TVtmBALToledoBCS21>},
    {balPrecision, "Precision", "Envia sozinha: quadro STX … CR, peso de 6 dígitos em milésimos",
     Cria<TVtmBALPrecision>},
    {balDigitron_UL, "Digitron_UL",
     "Quadro de 8 caracteres: letra de estado (D, E, F ou @) e peso em centésimos", Cria<TVtmBALDigitron_UL>},
    {balLibratekWT3000IR, "Libratek WT3000IR",
     "Quadro de 19 caracteres: \"ST\", \"US\" ou \"OL\" e peso nos caracteres 8 a 15",
     Cria<TVtmBALLibratekWT3000IR>},
    {balToledoTi420, "Toledo Ti420",
     "Como a Toledo 2180: peso de 6 caracteres após \"`\"; três leituras iguais seguidas",
     Cria<TVtmBALToledoTi420>},
    {balWeightechWT27R_ETH, "WeightechWT27R_ETH",
     "Quadro de 15 caracteres: estado, unidade e peso de 6 dígitos (\"999999\" sobrecarga)",
     Cria<TVtmbalWeightechWT27R_ETH>},
    {balCapital, "Capital", "Quadro até CR; peso após o último \"E\", antes da unidade",
     Cria<TVtmBALCapital>},
    {balMarte, "Marte", "Pedidos ENQ e \"D05\"; o peso nas posições de início e fim informadas",
     Cria<TVtmBALMarte>},
    {balLenkeLK2500, "Lenke LK2500",
     "Envia sozinha: quadro STX … CR, peso em milésimos, \"MP\" instável e \"MN\" negativo",
     Cria<TVtmBALLenkeLK2500>},
    {balWeighTRUTest, "Weigh TRU-Test",
     "Pedido \"{RW}\"; resposta lida em 200 ms, \"U\" no início quando instável", Cria<TVtmBALWeighTRUTest>},
};

// Checks at compile time that each entry sits at the index of its own model, since lookups index
// the array by the ordinal and never search it.
constexpr bool NaOrdemDoEnum() {
    for (int Numero = 0; Numero < int(std::size(Modelos)); ++Numero)
        if (Modelos[Numero].Modelo != Numero) return false;
    return true;
}
// The table must have exactly one entry per enum value from balNenhum to UltimoModelo; a new value
// with no entry, or a stray entry, stops the build.
static_assert(std::size(Modelos) == UltimoModelo + 1, "a model without its entry, or one too many");
// Together with the count check this makes the index RegistroModelo uses equal the model asked
// for.
static_assert(NaOrdemDoEnum(), "entries out of the order of TVtmBALModelo");

} // namespace

// Both balNenhum and balGenerica build the generic driver and are named Generica, the name the
// generic driver's LePeso tests to repeat requests.
const TVtmBALRegistro& RegistroModelo(TVtmBALModelo Modelo) {
    // An ordinal beyond UltimoModelo, such as 200 read back from storage, falls back to the
    // balNenhum entry instead of indexing past the array.
    return Modelos[Modelo <= UltimoModelo ? Modelo : balNenhum];
}
