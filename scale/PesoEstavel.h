#pragma once

#include <QtGlobal>

#include <deque>

// The stability rule's settings, as the station stores them.
struct TRegraEstavel {
    int Leituras = 3;
    double Tolerancia = 0;
    int Ms = 1000;
};

// When a weight counts as stable: the indicator reports a weight (a result above 0) and the last
// Leituras readings lie within Tolerancia kg of each other, spanning at least Ms milliseconds.
// Fed every reading in the order it was taken; a state or a failed reading starts over.
class TPesoEstavel {
public:
    using TRegra = TRegraEstavel;

    explicit TPesoEstavel(const TRegra& Regra = {}) : FRegra(Regra) {}

    // Takes a reading read at Momento (milliseconds on a steady clock); true when it is stable.
    bool Acrescenta(double Peso, qint64 Momento);
    bool Estavel() const { return FEstavel; }
    void Reinicia();

private:
    struct TLeitura {
        double Peso;
        qint64 Momento;
    };
    bool Dentro(const TLeitura& Nova) const;

    TRegra FRegra;
    // The readings since the last one beyond the tolerance, the oldest dropped once not needed.
    std::deque<TLeitura> FLeituras;
    bool FEstavel = false;
};
