#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace oberin {

// The byte encodings of the unit's values. Multi-byte values are big-endian; "truncate" is a
// conversion toward zero, and the products with 10 and 1000 are taken in single precision,
// because that is what the unit expects to the last bit. A product that falls short of a whole
// step by no more than a float's rounding error (17.1f x 10 is 170.99999) counts as that step,
// so every value on the wire's steps is sent as itself.

std::array<std::uint8_t, 2> encodeU16(std::uint16_t value);
std::uint16_t decodeU16(std::uint8_t high, std::uint8_t low);
inline int asSigned(std::uint8_t byte) {
    return static_cast<std::int8_t>(byte);
}

// EQ Q: whole part, then the tenths digit. Reports carry hundredths: Q = b1 + b2 / 100.
std::array<std::uint8_t, 2> encodeEqQ(float q);
float decodeEqQ(std::uint8_t whole, std::uint8_t hundredths);

// EQ gain, offset by 18 dB: whole part of (gain + 18), then its tenths digit.
std::array<std::uint8_t, 2> encodeEqGain(float gainDb);
float decodeEqGain(std::uint8_t whole, std::uint8_t tenths);

// One EQ band entry: frequency (2), Q (2), gain (2).
inline constexpr std::size_t kEqBandBytes = 6;
struct EqBandValue {
    int frequency = 0;
    float q = 0;
    float gain = 0;
};
std::array<std::uint8_t, kEqBandBytes> encodeEqBand(std::uint16_t frequency, float q, float gainDb);
EqBandValue decodeEqBand(std::span<const std::uint8_t, kEqBandBytes> entry);

// Delay: whole milliseconds, then the thousandths as 16-bit big-endian.
inline constexpr std::size_t kDelayBytes = 3;
std::array<std::uint8_t, kDelayBytes> encodeDelay(float delayMs);
float decodeDelay(std::span<const std::uint8_t, kDelayBytes> entry);

// Output gain (trim), input threshold, KTV bass and treble gain: one signed byte.
std::uint8_t encodeSignedDb(float db);

// Source code of source index 0 to 6: 0x51 to 0x57.
inline constexpr std::uint8_t kFirstSourceCode = 0x51;
std::uint8_t encodeSourceCode(int sourceIndex);
int decodeSourceCode(std::uint8_t code);  // -1 for a byte that names no source

// Input mix mask: bit i = input channel i feeds the output. One byte when the input channel
// count is below 9, otherwise two bytes big-endian.
int mixMaskBytes(int inputChannelCount);
// Writes the mask into `out` (which holds at least mixMaskBytes bytes); returns bytes written.
int encodeMixMask(std::uint16_t mask, int inputChannelCount, std::span<std::uint8_t> out);
// Reads a mask of mixMaskBytes bytes from `in`.
int decodeMixMask(std::span<const std::uint8_t> in, int inputChannelCount);

// Input noise level: b1 - 100 + b2 / 10 dB.
inline constexpr std::size_t kInputNoiseBytes = 2;
float decodeInputNoise(std::uint8_t whole, std::uint8_t tenths);
// Calibration distance: b1 + b2 / 100.
inline constexpr std::size_t kIrcDistanceBytes = 2;
float decodeIrcDistance(std::uint8_t whole, std::uint8_t hundredths);

// Calibration spectrum entry: frequency = 16-bit + b3 / 100 Hz; gain = s4 + s5 / 100 dB.
struct SpectrumValue {
    float frequency = 0;
    float gain = 0;
};
inline constexpr std::size_t kSpectrumBytes = 5;
SpectrumValue decodeSpectrum(std::span<const std::uint8_t, kSpectrumBytes> entry);

}  // namespace oberin
