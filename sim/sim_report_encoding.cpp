/*
 * Turns the values the simulated unit holds into the bytes it reports. Each value is clamped,
 * rounded to a fixed number of decimals and split into a whole byte and a fraction byte, with
 * 16-bit parts going through encodeU16. reportedEqBand reshapes a band as it was written, and the
 * unit functions encode values the unit works out itself.
 */
#include "sim/sim_report_encoding.h"

#include <algorithm>
#include <cmath>

#include "device/value_encoding.h"

namespace oberin::sim {
namespace {

// Whole part and the first `digits` decimals of a non-negative value, each as a byte.
std::array<std::uint8_t, 2> wholeAndFraction(float value, int scale) {
    // Clamping before scaling keeps the whole part within a byte: q 5.8 at scale 100 rounds to
    // 580, giving {5, 80}.
    const long scaled = std::lround(std::clamp(value, 0.0f, 255.0f) * static_cast<float>(scale));
    return {static_cast<std::uint8_t>(std::min(scaled / scale, 255L)),
            static_cast<std::uint8_t>(scaled % scale)};
}

}  // namespace

SimEqBand reportedEqBand(std::span<const std::uint8_t, 6> written) {
    // The tenths digit becomes hundredths; a digit past 9 carries into the whole part.
    const int hundredths = written[2] * 100 + written[3] * 10;
    // Written Q bytes 5 and 8 give 580 hundredths, so {5, 80}; a tenths byte of 12 gives 620, so
    // {6, 20}.
    return {written[0],
            written[1],
            static_cast<std::uint8_t>(std::min(hundredths / 100, 255)),
            static_cast<std::uint8_t>(hundredths % 100),
            written[4],
            written[5]};
}

SimEqBand unitEqBand(std::uint16_t frequency, float q, float gainDb) {
    const auto f = encodeU16(frequency);
    const auto qBytes = wholeAndFraction(q, 100);
    // Gain is offset by 18 dB, so -18 dB reports as {0, 0} and -3.5 dB as {14, 5}.
    const auto g = wholeAndFraction(gainDb + 18.0f, 10);
    return {f[0], f[1], qBytes[0], qBytes[1], g[0], g[1]};
}

SimDelay unitDelay(float delayMs) {
    // A delay of 1.234 ms becomes 1234 µs: whole byte 1, then 234 through encodeU16.
    const long micro = std::lround(std::clamp(delayMs, 0.0f, 255.999f) * 1000.0f);
    const auto th = encodeU16(static_cast<std::uint16_t>(micro % 1000));
    return {static_cast<std::uint8_t>(micro / 1000), th[0], th[1]};
}

std::array<std::uint8_t, 2> unitInputNoise(float db) {
    return wholeAndFraction(db + 100.0f, 10);
}

std::array<std::uint8_t, 2> unitIrcDistance(float distance) {
    return wholeAndFraction(distance, 100);
}

std::array<std::uint8_t, 5> unitSpectrum(float frequency, float gainDb) {
    const long f = std::lround(std::clamp(frequency, 0.0f, 65535.99f) * 100.0f);
    const auto whole = encodeU16(static_cast<std::uint16_t>(f / 100));
    const long g = std::lround(std::clamp(gainDb, -127.0f, 127.0f) * 100.0f);
    return {whole[0], whole[1], static_cast<std::uint8_t>(f % 100),
            static_cast<std::uint8_t>(static_cast<std::int8_t>(g / 100)),
            static_cast<std::uint8_t>(static_cast<std::int8_t>(g % 100))};
}

}  // namespace oberin::sim
