/*
 * Builds the bytes an indicator answers with in five layouts, and converts layout names to and
 * from text. Frame puts each layout's fixed bytes around a weight. The fixed-width layouts take
 * WeightField, which writes whole units of 1/scale kg in six digits. C takes DecimalText, which
 * writes the weight as kg text. Both pass the rounded weight through Effective first, so a weight
 * the field cannot hold becomes Overload or Negative, and any non-Stable state gives six copies of
 * its letter.
 */
#include "ToledoFrame.h"

#include <cmath>

namespace Toledo {

namespace {

// Six nines: the largest whole number the six-byte weight field holds.
constexpr int FieldWidth = 6;
constexpr double FieldMax = 999999;
// C's whole part stays within six digits too: a longer text could be taken for a P03 frame.
constexpr double TextMaxGrams = 999999999;
constexpr char Blank = 0x20;
const QByteArray Tare(FieldWidth, '0');

char Letter(State state) {
    switch (state) {
    case State::Unstable:
        return 'I';
    case State::Negative:
        return 'N';
    case State::Overload:
        return 'S';
    case State::Stable:
        break;
    }
    return '0';
}

// Out-of-range weights read as the letter state the indicator would show instead.
State Effective(double units, State state, double max) {
    if (state != State::Stable) return state;
    // NaN fails every comparison, so without this test it would pass as Stable.
    if (std::isnan(units) || units > max) return State::Overload;
    // Tested after rounding: -0.0004 kg at scale 1000 rounds to -0 and stays Stable, so it goes
    // out as 000000.
    if (units < 0) return State::Negative;
    return State::Stable;
}

// "1234.5", "12.345", "7.0": up to three decimals, at least one.
QByteArray DecimalText(double kg, State state) {
    const double grams = std::round(kg * 1000);
    state = Effective(grams, state, TextMaxGrams);
    if (state != State::Stable) return QByteArray(FieldWidth, Letter(state));
    const auto whole = static_cast<qint64>(grams);
    QByteArray text =
        QByteArray::number(whole / 1000) + '.' + QByteArray::number(whole % 1000).rightJustified(3, '0');
    // Drops trailing zeros but keeps one after the point: 7000 grams gives 7.000, then 7.0, and
    // 12340 gives 12.34.
    while (text.endsWith('0') && text.at(text.size() - 2) != '.')
        text.chop(1);
    // Pads to seven characters on the left and never truncates, so 999999.999 goes out at ten
    // characters.
    return text.rightJustified(7, ' ');
}

} // namespace

QByteArray WeightField(double kg, State state, int scale) {
    // Example: 12.3456 kg at scale 100 is 1234.56, which rounds to 1235 and becomes 001235.
    const double units = std::round(kg * scale);
    state = Effective(units, state, FieldMax);
    if (state != State::Stable) return QByteArray(FieldWidth, Letter(state));
    return QByteArray::number(static_cast<qint64>(units)).rightJustified(FieldWidth, '0');
}

double MaxKg(Layout layout, bool decimalFlag) {
    switch (layout) {
    case Layout::C:
        return TextMaxGrams / 1000;
    case Layout::P03:
    case Layout::A:
        return FieldMax / (decimalFlag ? 100 : 1000);
    case Layout::B:
    case Layout::Eth:
        break;
    }
    // Frame ignores the decimal flag for B and Eth, so their limit is always 999.999 kg.
    return FieldMax / 1000;
}

QByteArray Frame(Layout layout, double kg, State state, bool decimalFlag) {
    const int scale = decimalFlag ? 100 : 1000;
    const char status = decimalFlag ? char(Blank | DecimalBit) : Blank;
    QByteArray frame;
    switch (layout) {
    // 17 bytes: STX, status, two blanks, weight, tare, CR.
    case Layout::P03:
        frame += STX;
        frame += status;
        frame += QByteArray(2, Blank);
        frame += WeightField(kg, state, scale);
        frame += Tare;
        frame += CR;
        break;
    case Layout::A:
        frame += STX;
        frame += Blank;
        frame += WeightField(kg, state, scale);
        frame += status;
        frame += Tare;
        frame += QByteArray(6, Blank);
        frame += CR;
        break;
    case Layout::B:
        // No status byte to carry the flag, so always grams.
        frame += STX;
        frame += WeightField(kg, state, 1000);
        frame += ETX;
        break;
    // Variable length: the text is at least seven bytes, followed by kg and CR.
    case Layout::C:
        frame += STX;
        frame += DecimalText(kg, state);
        frame += "kg";
        frame += CR;
        break;
    case Layout::Eth:
        // Receivers read this one with a fixed divisor of 1000, so the flag is left out.
        frame += STX;
        frame += "02";
        frame += QByteArray(3, Blank);
        frame += WeightField(kg, state, 1000);
        frame += Tare;
        frame += QByteArray(42, Blank);
        frame += ETX;
        break;
    }
    return frame;
}

QString LayoutName(Layout layout) {
    switch (layout) {
    case Layout::P03:
        return QStringLiteral("P03");
    case Layout::A:
        return QStringLiteral("A");
    case Layout::B:
        return QStringLiteral("B");
    case Layout::C:
        return QStringLiteral("C");
    case Layout::Eth:
        return QStringLiteral("Eth");
    }
    return {};
}

std::optional<Layout> ParseLayout(const QString& name) {
    // Trims the name and ignores case, so " eth " and "ETH" both parse; any other text gives
    // nullopt.
    for (Layout layout : {Layout::P03, Layout::A, Layout::B, Layout::C, Layout::Eth})
        if (name.trimmed().compare(LayoutName(layout), Qt::CaseInsensitive) == 0) return layout;
    return std::nullopt;
}

} // namespace Toledo
