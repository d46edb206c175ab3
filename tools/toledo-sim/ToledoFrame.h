#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Answer frames of a Toledo weighing indicator, byte for byte as its Ethernet adapter sends them.
namespace Toledo {

inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;
inline constexpr char ENQ = 0x05;
inline constexpr char CR = 0x0D;

// Status byte bit telling the receiver the weight has two decimals instead of three.
inline constexpr char DecimalBit = 0x08;

enum class Layout { P03, A, B, C, Eth };

// Anything but Stable replaces the weight with a row of one letter: I, N or S.
enum class State { Stable, Unstable, Negative, Overload };

// The frame answering one request. The fixed-width layouts carry the weight as a whole number of
// thousandths of a kilogram (hundredths when the decimal flag is on, P03 and A only), C as a text
// in kg; a weight the layout cannot hold goes out as Negative or Overload, as the indicator itself
// would show it.
QByteArray Frame(Layout layout, double kg, State state, bool decimalFlag);

// The heaviest weight the layout carries: six digits of grams (of hundredths with the decimal flag)
// in the fixed-width layouts, six whole digits in C, the only one that holds a truck.
double MaxKg(Layout layout, bool decimalFlag);

// Holds a truck's weight, and the station's Toledo driver reads it as sent.
inline constexpr Layout DefaultLayout = Layout::C;

// The 6-byte weight field of the fixed-width layouts, for a weight in units of 1/scale kg.
QByteArray WeightField(double kg, State state, int scale);

QString LayoutName(Layout layout);
// Accepts the names LayoutName gives, in any case.
std::optional<Layout> ParseLayout(const QString& name);

} // namespace Toledo
