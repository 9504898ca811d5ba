// Every command payload is laid out from values within their rows' limits: a value outside is
// held at the nearest end of its limit and counted, one within passes untouched and uncounted.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "device/command_table.h"
#include "device/unit_limits.h"

namespace oberin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Encodes one payload from the given values. If encoding fails, it returns an empty vector, which
// the loop's ASSERT_FALSE catches.
Bytes payloadOf(const CommandDef& row, std::vector<CommandArg> values) {
    const auto payload = encodeCommand(row, CommandArgs(values), 4);
    return payload ? Bytes(payload->bytes().begin(), payload->bytes().end()) : Bytes{};
}

struct HeldCase {
    const char* name;
    const CommandDef& row;
    std::vector<CommandArg> given;
    std::vector<CommandArg> legal;  // what the unit is sent instead
    std::uint64_t outside;          // values of `given` outside their limits
};

TEST(LegalArgs, ValuesOutsideTheirLimitsAreHeldAndCounted) {
    using U8 = std::uint8_t;
    using S8 = std::int8_t;
    // These arrays are static so the spans passed as arguments below point at storage that
    // outlives the cases.
    static const std::array<float, 2> kDelays{40.0f, 1.5f};
    static const std::array<float, 2> kDelaysHeld{15.0f, 1.5f};
    static const std::array<U8, 2> kMutes{2, 1};
    static const std::array<U8, 2> kMutesHeld{1, 1};
    static const std::array<U8, 1> kTypes{40};
    static const std::array<U8, 1> kTypesHeld{24};
    static const std::array<std::uint32_t, 1> kMasks{0xFF};
    static const std::array<std::uint32_t, 1> kMasksHeld{63};
    static const std::array<float, 1> kTrims{-6.0f};
    static const std::array<float, 1> kTrimsHeld{0.0f};
    static const std::array<U8, 2> kPairs{0, 9};
    static const std::array<U8, 2> kPairsHeld{0, 5};
    // Worked examples: a main volume of -128 is sent as 0, an EQ frequency of 65000 as 20000, a
    // routing mask of 0xFF as 63, and an input threshold of -10 as -40. Each held value adds one
    // to the count.
    const HeldCase cases[] = {
        {"main volume", command("Main_Volume_Ctrl"), {S8{-128}}, {S8{0}}, 1},
        {"main volume within", command("Main_Volume_Ctrl"), {S8{11}}, {S8{11}}, 0},
        {"EQ Q and gain",
         command("EQ_Ctrl"),
         {U8{0}, U8{0}, U8{2}, U8{5}, std::uint16_t{1000}, 25.6f, -1e6f},
         {U8{0}, U8{0}, U8{2}, U8{5}, std::uint16_t{1000}, 9.0f, -18.0f},
         2},
        {"EQ frequency",
         command("EQ_Ctrl"),
         {U8{0}, U8{0}, U8{2}, U8{5}, std::uint16_t{65000}, 2.0f, 1.0f},
         {U8{0}, U8{0}, U8{2}, U8{5}, std::uint16_t{20000}, 2.0f, 1.0f},
         1},
        {"filter slope and type",
         command("Filter_Ctrl"),
         {U8{0}, U8{0}, U8{1}, U8{2}, std::uint16_t{80}, U8{30}, U8{0}},
         {U8{0}, U8{0}, U8{1}, U8{2}, std::uint16_t{80}, U8{8}, U8{1}},
         2},
        {"delays",
         command("Delay_Ctrl"),
         {U8{0}, U8{0}, U8{0}, U8{1}, std::span<const float>(kDelays)},
         {U8{0}, U8{0}, U8{0}, U8{1}, std::span<const float>(kDelaysHeld)},
         1},
        {"attenuation",
         command("Trim_Ctrl"),
         {U8{0}, U8{0}, U8{3}, U8{3}, std::span<const float>(kTrims)},
         {U8{0}, U8{0}, U8{3}, U8{3}, std::span<const float>(kTrimsHeld)},
         1},
        {"mutes",
         command("Mute_Ch_Ctrl"),
         {U8{0}, U8{0}, U8{0}, U8{1}, std::span<const U8>(kMutes)},
         {U8{0}, U8{0}, U8{0}, U8{1}, std::span<const U8>(kMutesHeld)},
         1},
        {"speaker type",
         command("CH_Type_Ctrl"),
         {U8{0}, U8{0}, U8{2}, U8{2}, std::span<const U8>(kTypes)},
         {U8{0}, U8{0}, U8{2}, U8{2}, std::span<const U8>(kTypesHeld)},
         1},
        {"routing mask",
         command("Mix_Ch_Ctrl"),
         {U8{0}, U8{5}, U8{2}, U8{2}, std::span<const std::uint32_t>(kMasks)},
         {U8{0}, U8{5}, U8{2}, U8{2}, std::span<const std::uint32_t>(kMasksHeld)},
         1},
        {"link pair",
         command("CH_Link_Ctrl"),
         {U8{0}, U8{1}, U8{1}, std::span<const U8>(kPairs)},
         {U8{0}, U8{1}, U8{1}, std::span<const U8>(kPairsHeld)},
         1},
        {"input threshold", command("Input_Ch_Threshold_Ctrl"), {S8{-10}}, {S8{-40}}, 1},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The count of values outside their limits keeps growing across cases, so only its change
        // during each case is checked.
        const std::uint64_t before = valuesOutsideLimits();
        const Bytes sent = payloadOf(c.row, c.given);
        EXPECT_EQ(valuesOutsideLimits() - before, c.outside);
        const Bytes legal = payloadOf(c.row, c.legal);
        // Encoding the values that are already legal must not raise the count any further.
        EXPECT_EQ(valuesOutsideLimits() - before, c.outside);
        ASSERT_FALSE(sent.empty());
        // The held payload must match, byte for byte, the payload built from the legal values.
        EXPECT_EQ(sent, legal);
    }
}

TEST(LegalArgs, AnEncoderMisreadingItsHeldArgumentsIsStillCaught) {
    // EQ_Ctrl reads its gain as a real: a byte given for it is a misuse, held or not.
    const std::vector<CommandArg> values{std::uint8_t{0},  std::uint8_t{0},     std::uint8_t{2},
                                         std::uint8_t{5},  std::uint16_t{1000}, 2.0f,
                                         std::uint8_t{200}};
    const CommandArgs args(values);
    // The encoding's result is not used. Only the misuse flag kept on the arguments is checked.
    encodeCommand(command("EQ_Ctrl"), args, 4);
    EXPECT_TRUE(args.misused());
}

}  // namespace
}  // namespace oberin
