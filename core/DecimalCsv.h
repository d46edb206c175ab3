#pragma once

#include <QString>

#include <optional>

// How the numbers of an imported file are written. A file is read by one convention chosen for
// it, never by the PC's language, so that the same file gives the same numbers on every station.
enum class TDecimalCsv {
    Virgula, // Brazilian: "12500", "12.500", "12.500,5", "12500,5"
    Ponto,   // "12500", "12500.5"
};

// The number Texto holds under the convention, a leading minus sign allowed; none when it does
// not fit it: "12.5" under Virgula (not a group of thousands), "12,500" under Ponto (a comma
// there could be either mark).
std::optional<double> NumeroCsv(const QString& Texto, TDecimalCsv Decimal);
