#include "device/value_encoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/unit_steps.h"

namespace oberin {
namespace {

using B2 = std::array<std::uint8_t, 2>;
using B3 = std::array<std::uint8_t, 3>;

TEST(ValueEncoding, EqGain) {
    struct Case {
        float gain;
        B2 bytes;
    };
    const Case cases[] = {
        {-18.0f, {0, 0}}, {12.5f, {30, 5}}, {0.0f, {18, 0}}, {-3.5f, {14, 5}}, {18.0f, {36, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(encodeEqGain(c.gain), c.bytes) << c.gain;
        EXPECT_FLOAT_EQ(decodeEqGain(c.bytes[0], c.bytes[1]), c.gain) << c.gain;
    }
}

TEST(ValueEncoding, EqQIsWrittenInTenthsAndReportedInHundredths) {
    EXPECT_EQ(encodeEqQ(0.5f), (B2{0, 5}));
    EXPECT_EQ(encodeEqQ(5.8f), (B2{5, 8}));
    EXPECT_EQ(encodeEqQ(25.6f), (B2{25, 0}));  // 256 tenths: taken modulo 256 first, then 10
    EXPECT_FLOAT_EQ(decodeEqQ(0, 50), 0.5f);
    EXPECT_FLOAT_EQ(decodeEqQ(5, 80), 5.8f);
}

TEST(ValueEncoding, DelayAndFrequency) {
    EXPECT_EQ(encodeDelay(1.0215f), (B3{1, 0x00, 0x15}));
    EXPECT_EQ(encodeDelay(15.0f), (B3{15, 0, 0}));
    const B3 report{1, 0x00, 0x15};
    EXPECT_FLOAT_EQ(decodeDelay(report), 1.021f);
    EXPECT_EQ(encodeU16(1000), (B2{0x03, 0xE8}));
    EXPECT_EQ(decodeU16(0x03, 0xE8), 1000);
    const std::array<std::uint8_t, 6> band{0x03, 0xE8, 5, 80, 14, 5};
    const EqBandValue v = decodeEqBand(band);
    EXPECT_EQ(v.frequency, 1000);
    EXPECT_FLOAT_EQ(v.q, 5.8f);
    EXPECT_FLOAT_EQ(v.gain, -3.5f);
    EXPECT_EQ(encodeEqBand(1000, 5.8f, -3.5f),
              (std::array<std::uint8_t, 6>{0x03, 0xE8, 5, 8, 14, 5}));
}

// Every value on a step of the wire is sent as that step, and what the unit reports back is
// sent again unchanged: a backup restored any number of times stays as it was. (17.1f x 10 is
// 170.99999 in single precision; truncated as it stands it went out a tenth low.)
TEST(ValueEncoding, ValuesOnTheWireStepsSurviveEveryRoundTrip) {
    for (int tenths = -180; tenths <= 180; ++tenths) {
        const auto sent = encodeEqGain(static_cast<float>(tenths) / 10.0f);
        const float back = decodeEqGain(sent[0], sent[1]);
        ASSERT_EQ(std::lround(back * 10.0f), tenths) << tenths;
        ASSERT_EQ(encodeEqGain(back), sent) << tenths;
    }
    for (int tenths = 5; tenths <= 90; ++tenths) {
        const auto sent = encodeEqQ(static_cast<float>(tenths) / 10.0f);
        // The unit reports the tenths digit as hundredths.
        const float back = decodeEqQ(sent[0], static_cast<std::uint8_t>(sent[1] * 10));
        ASSERT_EQ(std::lround(back * 10.0f), tenths) << tenths;
        ASSERT_EQ(encodeEqQ(back), sent) << tenths;
    }
    for (int micro = 0; micro <= 15000; ++micro) {
        const auto sent = encodeDelay(static_cast<float>(micro) / 1000.0f);
        const float back = decodeDelay(sent);
        ASSERT_EQ(std::lround(back * 1000.0f), micro) << micro;
        ASSERT_EQ(encodeDelay(back), sent) << micro;
    }
    // Between the steps the encodings still truncate.
    EXPECT_EQ(encodeEqGain(-3.46f), (B2{14, 5}));
    EXPECT_EQ(encodeEqQ(5.87f), (B2{5, 8}));
    EXPECT_EQ(encodeDelay(1.0219f), (B3{1, 0x00, 0x15}));
}

// The window takes Q, gain and delay to the unit's nearest step before it shows, keeps and
// sends them; the encodings then carry exactly that step, never the one below it.
TEST(ValueEncoding, AValueTakenToTheNearestStepIsSentAsThatStep) {
    const auto nearest = [](float v, double steps) {
        return static_cast<int>(std::lround(static_cast<double>(v) * steps));
    };
    for (int milli = 500; milli <= 9000; ++milli) {
        const float q = static_cast<float>(milli) / 1000.0f;
        const auto sent = encodeEqQ(qOnUnitStep(q));
        ASSERT_EQ(sent[0] * 10 + sent[1], nearest(q, 10.0)) << q;
    }
    for (int milli = -18000; milli <= 12000; ++milli) {
        const float gain = static_cast<float>(milli) / 1000.0f;
        const auto sent = encodeEqGain(gainOnUnitStep(gain));
        ASSERT_EQ(sent[0] * 10 + sent[1] - 180, nearest(gain, 10.0)) << gain;
    }
    for (int tenthUs = 0; tenthUs <= 150000; ++tenthUs) {
        const double ms = tenthUs / 10000.0;
        const auto sent = encodeDelay(delayOnUnitStep(ms));
        ASSERT_EQ(sent[0] * 1000 + decodeU16(sent[1], sent[2]), std::lround(ms * 1000.0)) << ms;
    }
}

TEST(ValueEncoding, ReportOnlyQuantities) {
    EXPECT_FLOAT_EQ(decodeInputNoise(40, 5), -59.5f);
    EXPECT_FLOAT_EQ(decodeIrcDistance(2, 35), 2.35f);
    const std::array<std::uint8_t, 5> spectrum{0x03, 0xE8, 25, 0xFE, 0xCE};  // -2, -50
    const SpectrumValue s = decodeSpectrum(spectrum);
    EXPECT_FLOAT_EQ(s.frequency, 1000.25f);
    EXPECT_FLOAT_EQ(s.gain, -2.5f);
}

TEST(ValueEncoding, BytesCodesAndMasks) {
    EXPECT_EQ(encodeSignedDb(-6.0f), 0xFA);
    EXPECT_EQ(encodeSignedDb(-6.9f), 0xFA);  // toward zero
    EXPECT_EQ(asSigned(0xFA), -6);
    EXPECT_EQ(encodeSourceCode(0), 0x51);
    EXPECT_EQ(encodeSourceCode(6), 0x57);
    EXPECT_EQ(decodeSourceCode(0x53), 2);
    EXPECT_EQ(decodeSourceCode(0x58), -1);

    std::array<std::uint8_t, 2> out{};
    EXPECT_EQ(encodeMixMask(0x05, 4, out), 1);
    EXPECT_EQ(out[0], 0x05);
    EXPECT_EQ(encodeMixMask(0x0105, 9, out), 2);
    EXPECT_EQ(out, (B2{0x01, 0x05}));
    EXPECT_EQ(decodeMixMask(out, 9), 0x0105);
    EXPECT_EQ(decodeMixMask(out, 8), 0x01);
}

TEST(ValueEncoding, NonFiniteAndHugeValuesStayDefined) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), -1e30f, 1e30f};
    for (float v : values) {
        // Only that nothing undefined happens (UBSan checks the conversions).
        (void)encodeEqGain(v);
        (void)encodeEqQ(v);
        (void)encodeDelay(v);
        (void)encodeSignedDb(v);
    }
    EXPECT_EQ(encodeSignedDb(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace oberin
