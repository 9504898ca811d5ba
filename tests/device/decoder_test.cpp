/*
 * Drives hand-built frame bodies through DispatchFrame and checks the unit records it posts, along
 * with what it writes into the device identity. Each body starts with the item byte and the
 * operation byte, followed by the item's payload, while the group travels separately as mcmd. The
 * fixture keeps one sink, identity and upgrade status for a whole test, so identity changes made
 * by one decode are seen by the next, while each decode call returns only its own records. The
 * cases cover cutting ranges to the bytes present, array capacity, value signedness and layout,
 * frames that post nothing, channel-count shaping and the handshake.
 */
#include <gtest/gtest.h>

#include <vector>

#include "device/protocol.h"
#include "device/recording_sink.h"
#include "device/report_decoder.h"

namespace oberin {
namespace {

using Bytes = std::vector<std::uint8_t>;

class DecoderTest : public ::testing::Test {
protected:
    // A fresh context referring to the fixture members is built on every call, and the records are
    // taken out of the sink afterwards, so the next call starts from an empty result.
    std::vector<UnitRecord> decode(std::uint8_t mcmd, const Bytes& body) {
        DecodeContext ctx{sink_, identity_, upgrade_};
        DispatchFrame(ctx, mcmd, body);
        return sink_.take();
    }
    RecordingSink sink_;
    // Read and written by the decoders: channel counts set by a test shape link and mix reports,
    // and a handshake report stores the model here.
    DeviceIdentity identity_;
    UpgradeStatus upgrade_;
};

// The EQ band entry of frequency 1000 + band, Q 5.80, gain -3.5.
Bytes eqEntry(int band) {
    // Band 8 gives 1008, sent big-endian as 0x03, 0xF0; the next two bytes, 5 and 80, read back as
    // Q 5.80, just as 5 and 50 give 5.5 in the input EQ case below.
    const auto f = static_cast<std::uint16_t>(1000 + band);
    return {static_cast<std::uint8_t>(f >> 8), static_cast<std::uint8_t>(f & 0xFF), 5, 80, 14, 5};
}

Bytes eqReport(std::uint8_t item, int channel, int first, int last, int entries) {
    // Two zero bytes precede channel, first band and last band; entries is given apart from the
    // range, so a body can claim more or fewer bands than it carries.
    Bytes body{item,
               kOpReport,
               0,
               0,
               static_cast<std::uint8_t>(channel),
               static_cast<std::uint8_t>(first),
               static_cast<std::uint8_t>(last)};
    for (int i = 0; i < entries; ++i) {
        // Entry i carries band first + i in its frequency, which lets the EQ test check the order
        // of the records.
        const Bytes e = eqEntry(first + i);
        for (std::uint8_t b : e) {
            body.push_back(b);
        }
    }
    return body;
}

TEST_F(DecoderTest, EqReportsOneRecordPerBandInOrder) {
    // Channel 2, bands 8 to 15 with eight entries: eight records, band 8 + i at frequency 1008 +
    // i.
    const auto messages = decode(kGroupDsp, eqReport(dsp_item::kEq, 2, 8, 15, 8));
    ASSERT_EQ(messages.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const auto& r = std::get<EqBandReport>(messages[i]);
        EXPECT_EQ(r.channel, 2);
        EXPECT_EQ(r.band, 8 + i);
        EXPECT_EQ(r.frequency, 1008 + i);
        EXPECT_FLOAT_EQ(r.q, 5.8f);
        EXPECT_FLOAT_EQ(r.gain, -3.5f);
    }
}

TEST_F(DecoderTest, RangesThatAreInvertedOrLargerThanTheReportAreCut) {
    struct Case {
        const char* what;
        std::uint8_t mcmd;
        Bytes body;
        std::size_t expectedMessages;
    };
    // Records follow the bytes actually present: a range whose last is below its first yields
    // none, and a range wider than the body yields one record per complete entry, as EQ 0 to 30
    // with 8 entries gives 8 and calibration distance 0 to 200 with two 2-byte entries gives 2.
    const Case cases[] = {
        {"EQ bands 9 to 8", kGroupDsp, eqReport(dsp_item::kEq, 0, 9, 8, 0), 0},
        {"EQ bands 0 to 30 with 8 entries", kGroupDsp, eqReport(dsp_item::kEq, 0, 0, 30, 8), 8},
        {"input EQ bands 0 to 255 with 2 entries", kGroupDsp,
         eqReport(dsp_item::kInputEq, 1, 0, 255, 2), 2},
        {"calibration EQ inverted", kGroupDsp, {dsp_item::kIrcEq, kOpReport, 0, 5, 4}, 0},
        {"trim channels 0 to 255 with 3 bytes",
         kGroupDsp,
         {dsp_item::kTrim, kOpReport, 0, 0, 0, 255, 1, 2, 3},
         3},
        {"delay channels 2 to 1", kGroupDsp, {dsp_item::kDelay, kOpReport, 0, 0, 2, 1, 1, 0, 0}, 0},
        {"filter with a half entry",
         kGroupDsp,
         {dsp_item::kFilter, kOpReport, 0, 0, 0, 1, 1, 0, 80, 2, 0, 0x4E, 0x20, 2, 9, 9},
         1},
        {"calibration distance 0 to 200",
         kGroupDsp,
         {dsp_item::kIrcDistance, kOpReport, 0, 200, 1, 50, 2, 25},
         2},
        {"empty body", kGroupDsp, {}, 0},
        {"unknown group", 5, {1, kOpReport, 1}, 0},
        {"read request, not a report", kGroupDsp, {dsp_item::kVolume, kOpReadRequest, 1}, 0},
        {"speaker type acknowledgement", kGroupDsp, {dsp_item::kChannelType, kOpAck, 0x0A}, 0},
    };
    // A filter entry is eight bytes, so the trailing 9, 9 of the half-entry case is dropped and
    // one record remains; an empty body, the unknown group 5, a read request and a speaker-type
    // acknowledgement post nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.mcmd, c.body).size(), c.expectedMessages);
    }
}

TEST_F(DecoderTest, ArrayRecordsAreBoundedByTheirCapacity) {
    // Input trims claimed for channels 0 to 40 with 50 bytes: the record keeps channels 0-15.
    Bytes trims{dsp_item::kInputTrim, kOpReport, 0, 1, 0, 40};
    for (int i = 0; i < 50; ++i) {
        trims.push_back(static_cast<std::uint8_t>(100 + i));
    }
    auto messages = decode(kGroupDsp, trims);
    ASSERT_EQ(messages.size(), 1u);
    const auto& array = std::get<InputTrimsReport>(messages[0]);
    // The range comes back as claimed, 40, even though the values stop at index 15.
    EXPECT_EQ(array.lastChannel, 40);
    EXPECT_EQ(array.values[0], 100);
    EXPECT_EQ(array.values[15], 115);

    // Input noise for channels 14 to 20: channels 14 and 15 fit the record.
    messages = decode(kGroupDsp, {dsp_item::kInputNoise, kOpReport, 14, 20, 40, 5, 50, 0, 60, 0});
    ASSERT_EQ(messages.size(), 1u);
    const auto& noise = std::get<NoiseReport>(messages[0]);
    // Channels 14 and 15 take the byte pairs 40, 5 and 50, 0 in order; the pairs for channels 16
    // onward are dropped.
    EXPECT_FLOAT_EQ(noise.noise[14], -59.5f);
    EXPECT_FLOAT_EQ(noise.noise[15], -50.0f);

    // Mix trims from output 3 to 250: the record holds 16 positions.
    Bytes mixTrims{dsp_item::kInputMixTrim, kOpReport, 0, 2, 1, 3, 250};
    // Padding to 58 bytes with 7 gives more trims than the record holds, so trims[15] is still a 7
    // from the body.
    mixTrims.resize(58, 7);
    messages = decode(kGroupDsp, mixTrims);
    ASSERT_EQ(messages.size(), 1u);
    const auto& mt = std::get<MixTrimReport>(messages[0]);
    EXPECT_EQ(mt.firstOutput, 3);
    EXPECT_EQ(mt.trims[15], 7);

    // A password claiming 200 bytes keeps 12; the remark length byte is past the payload.
    Bytes password{system_item::kPassword, kOpReport, 200};
    password.resize(58, 'x');
    messages = decode(kGroupSystem, password);
    ASSERT_EQ(messages.size(), 1u);
    const auto& pw = std::get<PasswordReport>(messages[0]);
    // The claimed length 200 comes back as kPasswordCapacity, the size password holds.
    EXPECT_EQ(pw.passwordLength, kPasswordCapacity);
    EXPECT_EQ(pw.password[11], 'x');
    EXPECT_EQ(pw.remarkLength, 0);
}

TEST_F(DecoderTest, SingleValueAndRecordReports) {
    struct Case {
        const char* what;
        std::uint8_t mcmd;
        Bytes body;
        UnitRecord expected;
    };
    // Only three of the four link bytes in the body below reach the record: with the default
    // identity the 0x67 is not kept, and ChannelCountsShapeLinkAndMixReports shows the output
    // count changing that length.
    LinkReport link{0, 1, {0x01, 0x23, 0x45, 0, 0, 0, 0, 0}};
    SceneNameReport erased{0, 2, {}};
    SceneNameReport kept{0, 0, {}};
    // A name of 0xFF bytes but one is kept unchanged, whereas erasedBody, sixteen 0xFF bytes after
    // the item, operation and index bytes, comes back as an all-zero name.
    kept.name.fill(0xFF);
    kept.name[7] = 0x42;
    Bytes erasedBody{scene_item::kName, kOpReport, 3};
    erasedBody.resize(19, 0xFF);
    Bytes keptBody{scene_item::kName, kOpReport, 1};
    for (std::uint8_t b : kept.name) {
        keptBody.push_back(b);
    }
    // Channel 0 gets -59.5 from the byte pair 40, 5, and each 0, 0 pair of channels 1 to 3 gives
    // -100.0.
    NoiseReport noise{0, 3, {}};
    noise.noise = {-59.5f, -100.0f, -100.0f, -100.0f};

    // Worked values: 0xFA is -6 as a signed byte, delay bytes 1, 0x00, 0x15 give 1.021, 0x13, 0x88
    // is 5000 and 0x01, 0x2C is 300 big-endian, and a mix byte 0x05 sets inputs 0 and 2.
    // Calibration control bytes are status, index, a zero, progress and failure code: status 3
    // gives a step record with status and progress, 7 and 8 carry the index, 9, 10 and 12 carry
    // the progress, and 11 carries the failure code.
    const Case cases[] = {
        {"trim 0xFA",
         kGroupDsp,
         {dsp_item::kTrim, kOpReport, 0, 0, 1, 1, 0xFA},
         TrimReport{0, 1, -6.0f}},
        {"delay 1.021",
         kGroupDsp,
         {dsp_item::kDelay, kOpReport, 0, 0, 4, 4, 1, 0x00, 0x15},
         DelayReport{0, 4, 1.021f}},
        {"filter",
         kGroupDsp,
         {dsp_item::kFilter, kOpReport, 0, 0, 5, 5, 1, 0, 80, 2, 0, 0x4E, 0x20, 3},
         FilterReport{0, 5, 1, 80, 2, 0, 20000, 3}},
        {"main volume signed",
         kGroupDsp,
         {dsp_item::kVolume, kOpReport, 0xFA},
         MainVolumeReport{-6}},
        {"source code unsigned",
         kGroupDsp,
         {dsp_item::kSourceSwitch, kOpReport, 0x52},
         SourceReport{0x52}},
        {"phase signed",
         kGroupDsp,
         {dsp_item::kPhase, kOpReport, 0, 0, 3, 3, 0xFF},
         PhaseReport{0, 3, -1}},
        {"mix mask of inputs 0 and 2",
         kGroupDsp,
         {dsp_item::kMix, kOpReport, 0, 4, 1, 1, 0x05},
         MixReport{0, 4, 1, 0x05}},
        {"link bytes", kGroupDsp, {dsp_item::kLink, kOpReport, 0, 1, 0x01, 0x23, 0x45, 0x67}, link},
        {"threshold",
         kGroupDsp,
         {dsp_item::kInputThreshold, kOpReport, 0xEC},
         InputThresholdReport{-20}},
        {"noise of channels 0 to 3",
         kGroupDsp,
         {dsp_item::kInputNoise, kOpReport, 0, 3, 40, 5, 0, 0, 0, 0, 0, 0},
         noise},
        {"calibration failure, no microphone",
         kGroupDsp,
         {dsp_item::kIrcControl, kOpReport, 11, 0, 0, 40, 1},
         CalibrationFailedReport{1}},
        {"calibration spectrum update carries the index",
         kGroupDsp,
         {dsp_item::kIrcControl, kOpReport, 7, 9, 0, 40, 0},
         CalibrationSpectrumReadyReport{9}},
        {"calibration progress",
         kGroupDsp,
         {dsp_item::kIrcControl, kOpReport, 3, 9, 0, 40, 0},
         CalibrationStepReport{3, 40}},
        {"calibration data ready",
         kGroupDsp,
         {dsp_item::kIrcControl, kOpReport, 9, 2, 0, 60, 0},
         CalibrationDataReport{60}},
        {"calibration done",
         kGroupDsp,
         {dsp_item::kIrcControl, kOpReport, 10, 2, 0, 100, 0},
         CalibrationDoneReport{100}},
        {"calibration left",
         kGroupDsp,
         {dsp_item::kIrcControl, kOpReport, 12, 2, 0, 70, 0},
         CalibrationExitReport{70}},
        {"calibration EQ ready carries the index",
         kGroupDsp,
         {dsp_item::kIrcControl, kOpReport, 8, 3, 0, 40, 0},
         CalibrationEqReadyReport{3}},
        {"calibration speaker phase signed",
         kGroupDsp,
         {dsp_item::kIrcSpeakerPhase, kOpReport, 2, 2, 0xFF},
         IrcSpeakerPhaseReport{2, -1}},
        {"scene saved", kGroupScene, {scene_item::kSave, kOpAck, 0x0A, 3}, SceneSavedReport{3}},
        {"scene deleted",
         kGroupScene,
         {scene_item::kDelete, kOpAck, 0x0A, 4},
         SceneDeletedReport{4}},
        {"erased scene name is empty", kGroupScene, erasedBody, erased},
        {"one even byte keeps the name", kGroupScene, keptBody, kept},
        {"current scene", kGroupScene, {scene_item::kCurrent, kOpReport, 5}, CurrentSceneReport{5}},
        {"flash version",
         kGroupSystem,
         {system_item::kFlashVersion, kOpReport, 1, 0, 2, 6},
         FlashVersionReport{{}, {1, 0, 2, 6}}},
        {"power-off delay",
         kGroupSystem,
         {system_item::kPowerOffDelay, kOpReport, 0x13, 0x88},
         PowerOffDelayReport{5000}},
        {"KTV echo delay",
         kGroupKtv,
         {ktv_item::kEchoDelay, kOpReport, 0x01, 0x2C},
         KtvReport{KtvEffect::EchoDelay, 300}},
        {"KTV bass gain signed",
         kGroupKtv,
         {ktv_item::kBassGain, kOpReport, 0xFE},
         KtvReport{KtvEffect::BassGain, -2}},
        {"KTV music volume",
         kGroupKtv,
         {ktv_item::kMusicVolume, kOpReport, 200, 0, 0},
         KtvReport{KtvEffect::MusicVolume, 200}},
        // Signedness, wparam and target of the remaining rows.
        {"subwoofer volume signed",
         kGroupDsp,
         {dsp_item::kSubwooferVolume, kOpReport, 0xF9},
         SubwooferVolumeReport{-7}},
        {"channel mute unsigned",
         kGroupDsp,
         {dsp_item::kMuteChannel, kOpReport, 0, 0, 2, 2, 0xFF},
         MuteReport{0, 2, 255}},
        {"speaker type unsigned",
         kGroupDsp,
         {dsp_item::kChannelType, kOpReport, 3, 0, 1, 1, 0x80},
         SpeakerTypeReport{3, 1, 128}},
        {"EQ bypass unsigned",
         kGroupDsp,
         {dsp_item::kEqBypass, kOpReport, 0, 0, 5, 5, 0xFF},
         EqBypassReport{0, 5, 255}},
        {"input phase signed",
         kGroupDsp,
         {dsp_item::kInputPhase, kOpReport, 0, 1, 3, 3, 0xFF},
         InputPhaseReport{0, 3, -1}},
        {"input EQ band under its own item",
         kGroupDsp,
         {dsp_item::kInputEq, kOpReport, 2, 1, 3, 4, 4, 0x03, 0xE8, 5, 50, 14, 5},
         InputEqBandReport{2, 3, 4, 1000, 5.5f, -3.5f}},
        {"lock", kGroupDsp, {dsp_item::kLock, kOpReport, 4, 1}, LockReport{4, 1}},
        {"trim link",
         kGroupDsp,
         {dsp_item::kTrimLink, kOpReport, 2, 1, 0x12, 0x34, 0x56},
         TrimLinkReport{2, 1, {0x12, 0x34, 0x56, 0, 0, 0, 0, 0}}},
        {"calibration trim unsigned",
         kGroupDsp,
         {dsp_item::kIrcTrim, kOpReport, 1, 1, 0xFF},
         IrcTrimReport{1, 255}},
        {"calibration noise level unsigned",
         kGroupDsp,
         {dsp_item::kIrcNoiseLevel, kOpReport, 4, 4, 0x90},
         IrcNoiseLevelReport{4, 0x90}},
        {"calibration distance",
         kGroupDsp,
         {dsp_item::kIrcDistance, kOpReport, 0, 0, 2, 50},
         IrcDistanceReport{0, 2.5f}},
        {"calibration EQ band",
         kGroupDsp,
         {dsp_item::kIrcEq, kOpReport, 2, 5, 5, 0x03, 0xE8, 0, 50, 30, 5},
         IrcEqReport{2, 5, 1000, 0.5f, 12.5f}},
        {"calibration spectrum, gain signed",
         kGroupDsp,
         {dsp_item::kIrcSpectrum, kOpReport, 1, 3, 3, 0x03, 0xE8, 50, 0xFE, 0xCE},
         IrcSpectrumReport{1, 3, 1000.5f, -2.5f}},
        {"KTV treble gain signed",
         kGroupKtv,
         {ktv_item::kTrebleGain, kOpReport, 0xF6},
         KtvReport{KtvEffect::TrebleGain, -10}},
        {"KTV reverb time",
         kGroupKtv,
         {ktv_item::kReverbTime, kOpReport, 9, 0, 0},
         KtvReport{KtvEffect::ReverbTime, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto messages = decode(c.mcmd, c.body);
        ASSERT_EQ(messages.size(), 1u);
        // Records are compared whole, so both the variant alternative and every member must match.
        EXPECT_EQ(messages[0], c.expected);
    }
}

TEST_F(DecoderTest, ReportsThatPostNothing) {
    // Frames that post no record: unknown calibration failure codes and statuses, the unhandled
    // KTV item 11, and acknowledgements of items that carry values.
    const std::pair<std::uint8_t, Bytes> cases[] = {
        {kGroupDsp, {dsp_item::kIrcControl, kOpReport, 11, 0, 0, 0, 6}},  // unknown failure code
        {kGroupDsp, {dsp_item::kIrcControl, kOpReport, 13, 0, 0, 0, 0}},  // unknown status
        {kGroupDsp, {dsp_item::kSourceConfig, kOpReport, 200, 0x51}},     // logged only
        {kGroupDsp, {dsp_item::kEqReset, kOpReport, 0}},
        {kGroupScene, {scene_item::kSave, kOpAck, 0x60, 3}},  // not ready
        {kGroupSystem, {system_item::kMcuInit, kOpAck}},
        {kGroupSystem, {system_item::kPcConnect, kOpReport, 1}},
        {kGroupKtv, {11, kOpReport, 1}},
        {kGroupKtv, {ktv_item::kMicVolume, kOpAck, 0x0A}},  // acknowledgements carry no value
        {kGroupDsp, {dsp_item::kVolume, kOpAck, 0x0A}},
        {kGroupSystem, {system_item::kPowerOffDelay, kOpAck, 0x0A}},
        {kGroupScene, {scene_item::kName, kOpAck, 0x0A}},
    };
    for (const auto& [mcmd, body] : cases) {
        // The message names group and item; every body here has at least one byte, so body[0]
        // exists.
        EXPECT_TRUE(decode(mcmd, body).empty()) << int(mcmd) << "/" << int(body[0]);
    }
}

TEST_F(DecoderTest, ChannelCountsShapeLinkAndMixReports) {
    // With four outputs the delay link keeps two bytes, 0x01 and 0x23, and the 0x45 sent after
    // them is dropped.
    identity_.outputChannelCount = 4;
    auto messages = decode(kGroupDsp, {dsp_item::kDelayLink, kOpReport, 0, 1, 0x01, 0x23, 0x45});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(std::get<DelayLinkReport>(messages[0]).linkBytes,
              (std::array<std::uint8_t, 8>{0x01, 0x23, 0, 0, 0, 0, 0, 0}));

    // With ten inputs each mix mask takes two big-endian bytes, so outputs 0 to 1 read 0x02, 0x05
    // as 0x0205 and 0x00, 0x01 as 0x0001; with the default identity a mask is one byte.
    identity_.inputChannelCount = 10;
    messages = decode(kGroupDsp, {dsp_item::kMix, kOpReport, 0, 0, 0, 1, 0x02, 0x05, 0x00, 0x01});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(std::get<MixReport>(messages[0]).inputMask, 0x0205);
    EXPECT_EQ(std::get<MixReport>(messages[1]).inputMask, 0x0001);
}

TEST_F(DecoderTest, HandshakeSetsTheIdentityMembers) {
    // Status 0x0A accepts the handshake, and the bytes 34, 15, 1 become the model and the
    // following fields of the identity report.
    auto messages = decode(kGroupSystem, {system_item::kHandshake, kOpReport, 0x0A, 34, 15, 1});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], UnitRecord(IdentityReport{0, 34, 15, 1}));
    EXPECT_TRUE(identity_.handshakeAccepted);
    EXPECT_EQ(identity_.model, 34);

    // This refusal relies on the decode before it: identity_ persists across calls, so the check
    // that the model stays 34 needs the accepted handshake first.
    messages = decode(kGroupSystem, {system_item::kHandshake, kOpReport, kStatusRefused, 35, 1, 1});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<HandshakeRefusedReport>(messages[0]));
    EXPECT_FALSE(identity_.handshakeAccepted);
    EXPECT_EQ(identity_.model, 34);  // a refusal leaves the last model

    // Only reports count; a stray acknowledgement of item 8 changes nothing.
    EXPECT_TRUE(decode(kGroupSystem, {system_item::kHandshake, kOpAck, 0x0A, 36, 1, 1}).empty());
    EXPECT_EQ(identity_.model, 34);

    // A bootloader version report posts nothing and only updates the identity.
    EXPECT_TRUE(decode(kGroupSystem, {system_item::kBootloaderVersion, kOpReport, 7}).empty());
    EXPECT_EQ(identity_.bootloaderVersion, 7);
}

}  // namespace
}  // namespace oberin
