#pragma once

#include <string>
#include <string_view>

namespace oberin {

// The kinds of number the interchange files carry, each with the range a sane file stays in.
enum class Quantity {
    FilterFrequency,  // Hz
    Gain,             // dB
    Q,
    Coefficient,
    MeasuredFrequency,  // Hz
    Level,              // dB, of a measurement or a target
    Phase,              // degrees, possibly unwrapped
    ShelfSlope,         // dB per octave
    DelayMs,
    DelaySamples,
};

// Why `value` is outside the range of `quantity`, as "<name> must ..."; empty when it fits.
std::string rangeProblem(std::string_view name, Quantity quantity, double value);

}  // namespace oberin
