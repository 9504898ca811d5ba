/*
 * Checks how output reports are built and how the frame parser reads bytes. A frame is AA 55, a
 * LEN byte, the group (mcmd), a body of subcmd, optype and payload, and a CHK byte that makes the
 * bytes from LEN through CHK sum to 0 modulo 256. buildOutputReport puts one frame after a leading
 * zero byte and pads the rest of the report with zeros. FrameParser takes one byte per feed call,
 * keeps any partial frame between calls, and calls back once for each valid frame. The helpers
 * frameBytes, cat and parseAll build byte streams and collect the parsed frames so they can be
 * compared.
 */
#include "device/frame.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace oberin {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(FrameBuild, KnownFramesAndTheirChecksums) {
    struct Case {
        const char* what;
        std::uint8_t mcmd, subcmd, optype;
        Bytes payload;
        Bytes frame;  // from the first sync byte through CHK
    };
    // Worked checksum for Get_Source: 03 + 01 + 01 + 66 is 0x6B, and 0x6B + 0x95 is 0x100, so CHK
    // 0x95 brings the sum to 0.
    const Case cases[] = {
        {"Get_Source", 1, 1, 0x66, {}, {0xAA, 0x55, 0x03, 0x01, 0x01, 0x66, 0x95}},
        {"SaveScene(3, 0)",
         2,
         8,
         0xBB,
         {3, 0},
         {0xAA, 0x55, 0x05, 0x02, 0x08, 0xBB, 0x03, 0x00, 0x33}},
        {"Hand_Connect", 3, 8, 0xBB, {}, {0xAA, 0x55, 0x03, 0x03, 0x08, 0xBB, 0x37}},
        {"PC_Connect(1)", 3, 31, 0xBB, {1}, {0xAA, 0x55, 0x04, 0x03, 0x1F, 0xBB, 0x01, 0x1E}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto report = buildOutputReport(c.mcmd, c.subcmd, c.optype, c.payload);
        ASSERT_TRUE(report);
        EXPECT_EQ((*report)[0], 0);
        EXPECT_EQ(
            Bytes(report->begin() + 1, report->begin() + 1 + static_cast<long>(c.frame.size())),
            c.frame);
        // Every byte after the frame, up to the end of the report, must be zero padding.
        EXPECT_TRUE(std::all_of(report->begin() + 1 + static_cast<long>(c.frame.size()),
                                report->end(), [](std::uint8_t b) { return b == 0; }));
    }
}

TEST(FrameBuild, LargestPayloadFillsTheReportAndOneMoreIsRefused) {
    Bytes payload(kMaxPayload);
    std::iota(payload.begin(), payload.end(), 1);
    const auto report = buildOutputReport(1, 6, 0xBB, payload);
    ASSERT_TRUE(report);
    // LEN counts the group, subcmd, optype and payload bytes, so it equals the payload length plus
    // 3.
    EXPECT_EQ((*report)[3], kMaxPayload + 3);
    // The byte sum from LEN through CHK, the last byte of the report, is 0.
    const unsigned sum = std::accumulate(report->begin() + 3, report->end(), 0u);
    EXPECT_EQ(sum % 256, 0u);
    // The checksum sits at index 64, the last byte of the report, so the largest payload leaves no
    // padding.
    EXPECT_NE((*report)[64], 0);

    payload.push_back(0);
    // One more byte no longer fits, and the builder returns nothing rather than a shortened
    // report.
    EXPECT_FALSE(buildOutputReport(1, 6, 0xBB, payload));
}

// A valid frame of group `mcmd` with the body subcmd, optype, payload.
Bytes frameBytes(std::uint8_t mcmd, Bytes body) {
    // LEN counts the group byte plus the body. For example, the body {2, 0xDD, 0xFA} gives LEN 4.
    const auto len = static_cast<std::uint8_t>(body.size() + 1);
    Bytes f{0xAA, 0x55, len, mcmd};
    for (std::uint8_t b : body) {
        f.push_back(b);
    }
    // The checksum comes from the library's own frameChecksum, the same function the report
    // builder under test is checked against.
    f.push_back(frameChecksum(len, mcmd, body));
    return f;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        for (std::uint8_t b : p) {
            out.push_back(b);
        }
    }
    return out;
}

struct Parsed {
    std::uint8_t mcmd;
    Bytes body;
    // Defaulted equality lets whole vectors of results be compared with EXPECT_EQ.
    bool operator==(const Parsed&) const = default;
};

std::vector<Parsed> parseAll(FrameParser& parser, const Bytes& bytes) {
    std::vector<Parsed> out;
    for (std::uint8_t b : bytes) {
        // The body is copied out inside the callback so the results can be compared after feeding
        // ends.
        parser.feed(b, [&](const Frame& f) {
            out.push_back({f.mcmd, Bytes(f.body().begin(), f.body().end())});
        });
    }
    return out;
}

TEST(FrameParserTest, ByteStreams) {
    const Bytes handshake = frameBytes(3, {8, 0xDD, 0x0A, 34, 15, 1});
    const Bytes volume = frameBytes(1, {2, 0xDD, 0xFA});
    Bytes badChecksum = volume;
    // Flipping every bit of the checksum makes the frame invalid but leaves its LEN unchanged, so
    // the parser still reads it to its end.
    badChecksum.back() ^= 0xFF;
    Bytes body60(60, 0x11);
    Bytes body61(61, 0x22);
    const Bytes zeros(40, 0);
    // The body holds bytes that look like another frame's header. With the outer checksum spoiled,
    // the case expects no frame at all.
    Bytes spoiledSyncInside = frameBytes(1, {2, 0xDD, 0xAA, 0x55, 0x03, 0x01, 0x02, 0x00, 0x00});
    spoiledSyncInside.back() ^= 0xFF;

    struct Case {
        const char* what;
        Bytes stream;
        std::vector<Parsed> expected;
    };
    const Case cases[] = {
        {"frame then zero padding", cat({handshake, zeros}), {{3, {8, 0xDD, 0x0A, 34, 15, 1}}}},
        {"garbage before the sync bytes",
         cat({{0x00, 0x13, 0x55, 0xAA}, volume}),
         // The stray AA moves to state 1 and the frame's own AA is skipped there.
         {{1, {2, 0xDD, 0xFA}}}},
        {"bytes between AA and 55 are skipped",
         cat({{0xAA, 0x12, 0x34}, Bytes(volume.begin() + 1, volume.end())}),
         {{1, {2, 0xDD, 0xFA}}}},
        {"bad checksum dropped, next frame taken",
         cat({badChecksum, volume}),
         {{1, {2, 0xDD, 0xFA}}}},
        {"two frames in one report",
         cat({volume, handshake, zeros}),
         {{1, {2, 0xDD, 0xFA}}, {3, {8, 0xDD, 0x0A, 34, 15, 1}}}},
        {"largest body (LEN 61) completes", frameBytes(1, body60), {{1, body60}}},
        {"LEN 62 is dropped at the 64th byte, parsing resumes",
         cat({frameBytes(1, body61), volume}),
         {{1, {2, 0xDD, 0xFA}}}},
        {"LEN 1 gives an empty body", frameBytes(7, {}), {{7, {}}}},
        // A unit that resets in the middle of a frame: the half frame must not take the next
        // answer with it.
        {"half a frame, then a whole one",
         cat({Bytes(handshake.begin(), handshake.begin() + 6), volume, zeros}),
         {{1, {2, 0xDD, 0xFA}}}},
        {"half a frame with a long LEN, then two whole ones",
         cat({{0xAA, 0x55, 0x30, 0x01}, volume, handshake, zeros}),
         {{1, {2, 0xDD, 0xFA}}, {3, {8, 0xDD, 0x0A, 34, 15, 1}}}},
        {"sync bytes inside a dropped frame's body start nothing without their checksum",
         cat({spoiledSyncInside, zeros}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh parser, so no half frame carries over from one case to the next.
        FrameParser parser;
        EXPECT_EQ(parseAll(parser, c.stream), c.expected);
    }
}

TEST(FrameParserTest, FrameSplitOverTwoReportsIsJoined) {
    const Bytes frame = frameBytes(3, {11, 0xDD, 1, 0, 2, 6});
    FrameParser parser;
    // These five bytes stop after the subcmd, so nothing is emitted until the rest arrives in the
    // next call.
    EXPECT_TRUE(parseAll(parser, Bytes(frame.begin(), frame.begin() + 5)).empty());
    EXPECT_EQ(parseAll(parser, cat({Bytes(frame.begin() + 5, frame.end()), Bytes(20, 0)})),
              (std::vector<Parsed>{{3, {11, 0xDD, 1, 0, 2, 6}}}));
}

}  // namespace
}  // namespace oberin
