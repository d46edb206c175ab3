// Every answer an indicator could send goes through the decoding of each model the component
// builds: no crash, no undefined behaviour, and always a finite weight result.
#include "VtmBAL.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static std::unique_ptr<TVtmBAL> Balancas[UltimoModelo + 1];
    if (!Balancas[0])
        for (int Modelo = 0; Modelo <= UltimoModelo; ++Modelo) {
            Balancas[Modelo] = std::make_unique<TVtmBAL>();
            Balancas[Modelo]->SetModelo(TVtmBALModelo(Modelo));
            Balancas[Modelo]->SetPosIni(3);
            Balancas[Modelo]->SetPosFim(6);
        }
    const QByteArray Resposta(reinterpret_cast<const char*>(Data), qsizetype(Size));
    for (auto& Balanca : Balancas)
        if (!std::isfinite(Balanca->InterpretarRepostaPeso(Resposta))) std::abort();
    return 0;
}
