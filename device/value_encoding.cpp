#include "device/value_encoding.h"

#include <cmath>
#include <limits>

namespace oberin {
namespace {

// Conversion toward zero that stays defined for every float: NaN gives 0 and values outside
// the int range are held at its ends.
int truncateToInt(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    if (v >= kLimit) {
        return std::numeric_limits<int>::max();
    }
    if (v <= -kLimit) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

// A value on a step of the wire (a tenth of a dB, a thousandth of a millisecond) is a float a
// rounding error away from that step: 17.1f is 17.0999996, and 17.1f x 10 falls just short of
// 171. Truncated as it stands, it would be sent a whole step low, and every restore of a
// backup would lose another step. A product this close below a whole step counts as that step;
// anything further below is still truncated.
constexpr float kStepSlack = 0.01f;

int truncateSteps(float product) {
    return truncateToInt(product + (product < 0.0f ? -kStepSlack : kStepSlack));
}

std::uint8_t lowByte(int v) {
    return static_cast<std::uint8_t>(v);
}

}  // namespace

std::array<std::uint8_t, 2> encodeU16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
}

std::uint16_t decodeU16(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>((high << 8) | low);
}

// The whole part comes from the same count of tenths as the tenths digit, so the two agree.
std::array<std::uint8_t, 2> encodeEqQ(float q) {
    const int tenths = truncateSteps(q * 10.0f);
    return {lowByte(tenths / 10), static_cast<std::uint8_t>(lowByte(tenths) % 10)};
}

float decodeEqQ(std::uint8_t whole, std::uint8_t hundredths) {
    return static_cast<float>(whole) + static_cast<float>(hundredths) / 100.0f;
}

std::array<std::uint8_t, 2> encodeEqGain(float gainDb) {
    const int tenths = truncateSteps((gainDb + 18.0f) * 10.0f);
    return {lowByte(tenths / 10), lowByte(tenths % 10)};
}

float decodeEqGain(std::uint8_t whole, std::uint8_t tenths) {
    return static_cast<float>(whole) + static_cast<float>(tenths) / 10.0f - 18.0f;
}

std::array<std::uint8_t, kEqBandBytes> encodeEqBand(std::uint16_t frequency, float q,
                                                    float gainDb) {
    const auto f = encodeU16(frequency);
    const auto qb = encodeEqQ(q);
    const auto gb = encodeEqGain(gainDb);
    return {f[0], f[1], qb[0], qb[1], gb[0], gb[1]};
}

EqBandValue decodeEqBand(std::span<const std::uint8_t, kEqBandBytes> entry) {
    return {decodeU16(entry[0], entry[1]), decodeEqQ(entry[2], entry[3]),
            decodeEqGain(entry[4], entry[5])};
}

std::array<std::uint8_t, kDelayBytes> encodeDelay(float delayMs) {
    const int micro = truncateSteps(delayMs * 1000.0f);
    const auto thousandths = static_cast<std::uint16_t>(static_cast<std::uint16_t>(micro) % 1000);
    const auto t = encodeU16(thousandths);
    return {lowByte(micro / 1000), t[0], t[1]};
}

float decodeDelay(std::span<const std::uint8_t, kDelayBytes> entry) {
    return static_cast<float>(entry[0]) +
           static_cast<float>(decodeU16(entry[1], entry[2])) / 1000.0f;
}

std::uint8_t encodeSignedDb(float db) {
    return lowByte(truncateToInt(db));
}

std::uint8_t encodeSourceCode(int sourceIndex) {
    return static_cast<std::uint8_t>(kFirstSourceCode + sourceIndex);
}

int decodeSourceCode(std::uint8_t code) {
    const int index = code - kFirstSourceCode;
    return index >= 0 && index <= 6 ? index : -1;
}

int mixMaskBytes(int inputChannelCount) {
    return inputChannelCount < 9 ? 1 : 2;
}

int encodeMixMask(std::uint16_t mask, int inputChannelCount, std::span<std::uint8_t> out) {
    if (mixMaskBytes(inputChannelCount) == 1) {
        out[0] = static_cast<std::uint8_t>(mask);
        return 1;
    }
    const auto b = encodeU16(mask);
    out[0] = b[0];
    out[1] = b[1];
    return 2;
}

int decodeMixMask(std::span<const std::uint8_t> in, int inputChannelCount) {
    return mixMaskBytes(inputChannelCount) == 1 ? in[0] : decodeU16(in[0], in[1]);
}

float decodeInputNoise(std::uint8_t whole, std::uint8_t tenths) {
    return static_cast<float>(whole - 100) + static_cast<float>(tenths) / 10.0f;
}

float decodeIrcDistance(std::uint8_t whole, std::uint8_t hundredths) {
    return static_cast<float>(whole) + static_cast<float>(hundredths) / 100.0f;
}

SpectrumValue decodeSpectrum(std::span<const std::uint8_t, kSpectrumBytes> entry) {
    return {
        static_cast<float>(decodeU16(entry[0], entry[1])) + static_cast<float>(entry[2]) / 100.0f,
        static_cast<float>(asSigned(entry[3])) + static_cast<float>(asSigned(entry[4])) / 100.0f};
}

}  // namespace oberin
