#include "PesoEstavel.h"

#include <algorithm>
#include <cmath>

bool TPesoEstavel::Dentro(const TLeitura& Nova) const {
    const auto [Menor, Maior] =
        std::minmax_element(FLeituras.begin(), FLeituras.end(),
                            [](const TLeitura& A, const TLeitura& B) { return A.Peso < B.Peso; });
    return std::max(Maior->Peso, Nova.Peso) - std::min(Menor->Peso, Nova.Peso) <= FRegra.Tolerancia + 1e-9;
}

bool TPesoEstavel::Acrescenta(double Peso, qint64 Momento) {
    if (!(Peso > 0) || !std::isfinite(Peso)) {
        Reinicia();
        return false;
    }
    const TLeitura Nova{Peso, Momento};
    // A weight beyond the tolerance keeps only the readings it agrees with, the latest ones.
    while (!FLeituras.empty() && !Dentro(Nova))
        FLeituras.pop_front();
    FLeituras.push_back(Nova);
    auto Basta = [this](std::size_t Desde) {
        return FLeituras.size() - Desde >= std::size_t(std::max(1, FRegra.Leituras)) &&
               FLeituras.back().Momento - FLeituras[Desde].Momento >= FRegra.Ms;
    };
    // A steady scale monitored for hours keeps only what the rule still needs.
    while (FLeituras.size() > 1 && Basta(1))
        FLeituras.pop_front();
    FEstavel = Basta(0);
    return FEstavel;
}

void TPesoEstavel::Reinicia() {
    FLeituras.clear();
    FEstavel = false;
}
