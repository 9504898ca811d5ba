#include "formats/eq_filter_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace oberin {
namespace {

EqFilter filter(EqFilterKind kind, double fc, std::optional<double> gain = std::nullopt,
                std::optional<double> q = std::nullopt, bool enabled = true) {
    return EqFilter{enabled, kind, fc, gain, q};
}

const EqFilter kEmptySlot{};

struct FormCase {
    const char* name;
    std::string text;
    EqFilterText expected;
};

class EqFilterForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(EqFilterForms, ParseToTheirValues) {
    const Parsed<EqFilterText> parsed = parseEqFilterText(GetParam().text);
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(*parsed.value, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Documented, EqFilterForms,
    ::testing::Values(
        FormCase{"HeaderPreampAndEmptySlotWithCrLf",
                 "Filter Settings file\r\n\r\nRoom EQ V5.20\r\nPreamp: -6 dB\r\n"
                 "Filter 1: ON PK Fc 321.0 Hz Gain -1.90 dB Q 1.554\r\n"
                 "Filter 2: ON None\r\n",
                 {{"Filter Settings file", "Room EQ V5.20"},
                  {{{}, -6.0, {filter(EqFilterKind::Peaking, 321.0, -1.9, 1.554), kEmptySlot}}}}},
        FormCase{
            "EveryKind",
            "Filter: ON HP Fc 30 Hz\n"
            "Filter: ON LPQ Fc 10000 Hz Q 0.400\n"
            "Filter 3: ON LS Fc 100 Hz Gain 4 dB\n"
            "Filter 4: OFF HS Fc 8000 Hz Gain -2 dB\n"
            "Filter 5: ON NO Fc 50 Hz\n"
            "Filter 6: ON LSC Fc 120 Hz Gain 3.5 dB Q 0.707\n"
            "Filter 7: ON HSC Fc 6000 Hz Gain -1.5 dB\n"
            "Filter 8: ON HPQ Fc 25 Hz Q 0.5\n"
            "Filter 9: ON LP Fc 18000 Hz\n"
            "Filter 10: ON BP Fc 1000 Hz Q 2\n"
            "Filter 11: OFF None\n",
            {{},
             {{{},
               0.0,
               {filter(EqFilterKind::Highpass, 30), filter(EqFilterKind::LowpassQ, 10000, {}, 0.4),
                filter(EqFilterKind::LowShelf, 100, 4.0),
                filter(EqFilterKind::HighShelf, 8000, -2.0, {}, false),
                filter(EqFilterKind::Notch, 50), filter(EqFilterKind::LowShelfQ, 120, 3.5, 0.707),
                filter(EqFilterKind::HighShelfQ, 6000, -1.5),
                filter(EqFilterKind::HighpassQ, 25, {}, 0.5), filter(EqFilterKind::Lowpass, 18000),
                filter(EqFilterKind::Bandpass, 1000, {}, 2.0),
                EqFilter{false, EqFilterKind::None, 0, {}, {}}}}}}},
        FormCase{"ChannelsWithTheirOwnPreamps",
                 "Preamp: -3.0 dB\n"
                 "Channel: L\n"
                 "Filter 1: ON PK Fc 100 Hz Gain 2 dB Q 1\n"
                 "Channel: 1 2\n"
                 "Preamp: -1.5 dB\n"
                 "Filter 2: ON PK Fc 200 Hz Gain -2 dB Q 2\n",
                 {{},
                  {{{}, -3.0, {}},
                   {{"L"}, 0.0, {filter(EqFilterKind::Peaking, 100, 2.0, 1.0)}},
                   {{"1", "2"}, -1.5, {filter(EqFilterKind::Peaking, 200, -2.0, 2.0)}}}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(EqFilterText, WritesTheCustomaryLines) {
    const EqFilterText value{
        {"Exported by the tuner"},
        {{{}, -6.0, {filter(EqFilterKind::Peaking, 321.0, -1.9, 1.554), kEmptySlot}},
         {{"R"}, 0.0, {filter(EqFilterKind::HighShelf, 8000, -2.0, {}, false)}}}};
    EXPECT_EQ(eqFilterText(value),
              "Exported by the tuner\n"
              "Preamp: -6.0 dB\n"
              "Filter 1: ON PK Fc 321.0 Hz Gain -1.90 dB Q 1.554\n"
              "Filter 2: ON None\n"
              "Channel: R\n"
              "Filter 3: OFF HS Fc 8000.0 Hz Gain -2.00 dB\n");
}

TEST(EqFilterText, WrittenValuesReadBackExactly) {
    const EqFilterText value{
        {"# header kept as written", "  indented note"},
        {{{},
          -0.123456789012345,
          {filter(EqFilterKind::Peaking, 1234.56789012345, 5.00000001, 0.7071067811865476)}},
         {{"L", "R"},
          0.0,
          {filter(EqFilterKind::LowShelfQ, 33.3333333333333, -12.3456789, 1.0 / 3.0),
           filter(EqFilterKind::Notch, 99999.99999, {}, 99.999999999), kEmptySlot,
           filter(EqFilterKind::Highpass, 1.0000000001)}}}};
    const Parsed<EqFilterText> back = parseEqFilterText(eqFilterText(value));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.value, value);
}

}  // namespace
}  // namespace oberin
