// The firmware transfer of DspDevice against the simulated unit in fake time: the blocks on the
// wire, the faults of the unit and how each one ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/dsp_device.h"
#include "device/recording_sink.h"
#include "sim/sim_firmware_image.h"
#include "sim/sim_transport.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fault_sweep.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/scripted_transport.h"
#include "tests/upgrade/image_builder.h"
#include "upgrade/firmware_transfer.h"

namespace oberin {
namespace {

using namespace std::chrono_literals;
using sim::SimUnit;
using sim::SimUpgradeOptions;

std::string fileNameOf(ImageKind kind) {
    switch (kind) {
        case ImageKind::DspFlash:
            return "OA_AUDIO_FLASH_UPG.bin";
        case ImageKind::Bootloader:
            return "OA_AUDIO_BL_UPG.bin";
        default:
            return "OA_AUDIO_MCU_UPG.bin";
    }
}

// The payload of an image file: what the unit must end up with.
std::span<const std::uint8_t> payloadOf(const std::vector<std::uint8_t>& image) {
    return std::span(image).subspan(kImageHeaderSize, image.size() - kImageOverhead);
}

struct Block {
    std::size_t offset;
    std::vector<std::uint8_t> data;  // as on the wire, padding included
};

class UpgradeTransferTest : public ::testing::Test {
protected:
    UpgradeTransferTest()
        : unit_(std::make_shared<SimUnit>(clock_, sim::SimTiming{{}, 11000ms})),
          device_(std::make_unique<sim::SimTransport>(unit_), clock_) {
        device_.setEventSink(&sink_);
    }
    ~UpgradeTransferTest() override { device_.setEventSink(nullptr); }

    // Connects as the application does: the unit runs its application and shook hands.
    void connect() {
        ASSERT_EQ(device_.OpenHIDDevice(), DspResult::Ok);
        device_.PC_Connect(1);
        ASSERT_EQ(device_.Hand_Connect(), DspResult::Ok);
        ASSERT_TRUE(device_.handshakeAccepted());
    }

    std::filesystem::path writeImage(ImageKind kind, const std::vector<std::uint8_t>& image) {
        const auto path = dir_ / fileNameOf(kind);
        test::writeFile(path, image);
        return path;
    }

    struct Run {
        UpgradeStartResult start = UpgradeStartResult::Invalid;
        std::vector<std::uint8_t> steps;  // every step's result, the last above 100
    };

    Run upgrade(const std::filesystem::path& path) {
        Run run;
        run.start = transfer_.UpgradeStart(path);
        if (run.start != UpgradeStartResult::Ready) {
            return run;
        }
        // A transfer always ends; the bound only keeps a broken one from spinning the test.
        for (int i = 0; i < 200000; ++i) {
            run.steps.push_back(transfer_.UpgradeStep());
            if (run.steps.back() > 100) {
                break;
            }
        }
        return run;
    }

    // The data blocks the unit received, in order, for the part of `kind`.
    std::vector<Block> blocksOnTheWire(ImageKind kind) const {
        std::vector<Block> blocks;
        for (const auto& received : unit_->receivedFrames()) {
            const sim::SimFrame& f = received.frame;
            const bool flash = f.mcmd == kGroupScene && f.subcmd == scene_item::kFlashUpgradeData;
            const bool mcu =
                f.mcmd == kGroupSystem &&
                f.subcmd == (kind == ImageKind::Bootloader ? system_item::kMcu2UpgradeData
                                                           : system_item::kMcuUpgradeData);
            if ((kind == ImageKind::DspFlash && flash) || (kind != ImageKind::DspFlash && mcu)) {
                const std::size_t offset = readBigEndian32(std::span(f.payload).first<4>());
                const std::size_t skip = flash ? 5 : 4;
                blocks.push_back(
                    {offset, {f.payload.begin() + static_cast<long>(skip), f.payload.end()}});
                if (flash) {
                    EXPECT_EQ(f.payload[4], blocks.back().data.size());
                }
            }
        }
        return blocks;
    }

    bool sawCommand(std::uint8_t group, std::uint8_t item) const {
        const auto frames = unit_->receivedFrames();
        return std::any_of(frames.begin(), frames.end(), [&](const auto& r) {
            return r.frame.mcmd == group && r.frame.subcmd == item;
        });
    }

    // After a transfer, good or not: nothing held, the state idle, and the unit (once it is on
    // the bus again) reachable with a new handshake.
    void expectUsableAgain() {
        EXPECT_FALSE(transfer_.upgradePayloadLoaded());
        EXPECT_EQ(device_.upgradeState(), UpgradeState::Idle);
        EXPECT_EQ(transfer_.UpgradeStep(), kUpgradeFailed);  // no transfer runs
        if (!unit_->present()) {
            unit_->plug();
        }
        clock_.advance(20s);  // past any re-enumeration
        device_.CloseHIDDevice(false);
        ASSERT_EQ(device_.OpenHIDDevice(), DspResult::Ok);
        EXPECT_EQ(device_.Hand_Connect(), DspResult::Ok);
        EXPECT_TRUE(device_.handshakeAccepted());
    }

    test::ScratchDir dir_{"oberin_upgrade_transfer"};
    FakeClock clock_;
    std::shared_ptr<SimUnit> unit_;
    RecordingSink sink_;
    DspDevice device_;
    FirmwareTransfer transfer_{device_};
};

struct SequenceCase {
    const char* name;
    ImageKind kind;
    std::size_t payloadSize;
    std::size_t firstOffset;
    std::size_t firstLength;  // data bytes of the first block (the rest is zero padding)
    std::size_t blocks;
    std::size_t lastOffset;
    std::size_t lastLength;
};

class BlockSequence : public UpgradeTransferTest,
                      public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(BlockSequence, CoversThePayloadOnceInItsOrderAndBringsTheNewVersion) {
    const SequenceCase& c = GetParam();
    connect();
    const std::array<std::uint8_t, 4> version{16, 2, 7, 9};
    const auto image = sim::simFirmwareImage(c.kind, c.payloadSize, version);
    const auto payload = payloadOf(image);
    const auto started = clock_.now();
    const Run run = upgrade(writeImage(c.kind, image));
    ASSERT_EQ(run.start, UpgradeStartResult::Ready);
    ASSERT_FALSE(run.steps.empty());
    EXPECT_EQ(run.steps.back(), kUpgradeFinished);
    // The progress only grows, reaches 100 with the last block, and the finish follows.
    EXPECT_TRUE(std::is_sorted(run.steps.begin(), run.steps.end() - 1));
    EXPECT_EQ(run.steps.end()[-2], 100);

    const auto blocks = blocksOnTheWire(c.kind);
    ASSERT_EQ(blocks.size(), c.blocks);
    EXPECT_EQ(blocks.front().offset, c.firstOffset);
    EXPECT_EQ(blocks.back().offset, c.lastOffset);
    const bool mcuPart = c.kind != ImageKind::DspFlash;
    EXPECT_EQ(blocks.back().data.size(), mcuPart ? 32u : c.lastLength);
    // Every block carries the payload's bytes at its offset; an MCU block is padded with zeros.
    std::vector<bool> seen(c.payloadSize, false);
    for (const Block& b : blocks) {
        const std::size_t length = std::min(b.data.size(), c.payloadSize - b.offset);
        ASSERT_TRUE(std::equal(b.data.begin(), b.data.begin() + static_cast<long>(length),
                               payload.begin() + static_cast<long>(b.offset)))
            << "block at " << b.offset;
        EXPECT_TRUE(std::all_of(b.data.begin() + static_cast<long>(length), b.data.end(),
                                [](std::uint8_t x) { return x == 0; }));
        for (std::size_t i = b.offset; i < b.offset + length; ++i) {
            EXPECT_FALSE(seen[i]);
            seen[i] = true;
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(c.payloadSize));
    EXPECT_EQ(std::min(blocks.front().data.size(), c.payloadSize - blocks.front().offset),
              c.firstLength);

    const sim::SimUpgrade received = unit_->state().upgrade;
    EXPECT_TRUE(received.lastComplete);
    EXPECT_EQ(received.lastDigest, sim::firmwareDigest(payload));
    EXPECT_EQ(received.lastSize, c.payloadSize);
    EXPECT_EQ(sawCommand(kGroupSystem, system_item::kMcuReboot), c.kind == ImageKind::DspFlash);
    // The bootloader's upgrade runs in the application: no re-enumeration, no 8 s wait.
    const auto took = clock_.now() - started;
    if (c.kind == ImageKind::Bootloader) {
        EXPECT_LT(took, std::chrono::milliseconds(kUpgradeReconnectWaitMs));
        EXPECT_EQ(unit_->identity().bootloaderVersion, 16);
    } else {
        EXPECT_GE(took, std::chrono::milliseconds(kUpgradeReconnectWaitMs));
    }
    expectUsableAgain();
    if (c.kind == ImageKind::Mcu) {
        const auto messages = sink_.take();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), UnitRecord(IdentityReport{0, 34, 16, 2}));
    }
    if (c.kind == ImageKind::DspFlash) {
        EXPECT_EQ(unit_->identity().flashVersion, version);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, BlockSequence,
    ::testing::Values(
        // 73,743 = 2,304 x 32 + 15: a 15-byte block at the end first, then down to offset 0.
        SequenceCase{"Mcu73743", ImageKind::Mcu, 73743, 73728, 15, 2305, 0, 32},
        SequenceCase{"McuMultipleOf32", ImageKind::Mcu, 4096, 4064, 32, 128, 0, 32},
        SequenceCase{"McuShorterThanABlock", ImageKind::Mcu, 20, 0, 20, 1, 0, 32},
        SequenceCase{"Bootloader", ImageKind::Bootloader, 1000, 992, 8, 32, 0, 32},
        // 92,736 = 1,854 x 50 + 36: from the start in blocks of 50, the last of 36.
        SequenceCase{"Flash92736", ImageKind::DspFlash, 92736, 0, 50, 1855, 92700, 36},
        SequenceCase{"FlashMultipleOf50", ImageKind::DspFlash, 500, 0, 50, 10, 450, 50}),
    [](const auto& param) { return std::string(param.param.name); });

// How each fault of the unit ends: the start's result, or the transfer's, and within what time.
struct FaultCase {
    const char* name;
    ImageKind kind;
    SimUpgradeOptions options;
    UpgradeStartResult start;
    std::uint8_t end;             // the last step's result (when the start was Ready)
    std::chrono::seconds atMost;  // fake time from the start to the end
};

SimUpgradeOptions with(void (*change)(SimUpgradeOptions&)) {
    SimUpgradeOptions o;
    change(o);
    return o;
}

class UnitFault : public UpgradeTransferTest, public ::testing::WithParamInterface<FaultCase> {};

constexpr std::size_t kFaultPayload = 1000;  // 20 DSP blocks, 32 MCU blocks

TEST_P(UnitFault, EndsInItsResultReleasingEverything) {
    const FaultCase& c = GetParam();
    connect();
    unit_->setUpgradeOptions(c.options);
    const auto image = sim::simFirmwareImage(c.kind, kFaultPayload, {16, 0, 0, 0});
    const auto started = clock_.now();
    const Run run = upgrade(writeImage(c.kind, image));
    EXPECT_EQ(run.start, c.start);
    if (c.start == UpgradeStartResult::Ready) {
        ASSERT_FALSE(run.steps.empty());
        EXPECT_EQ(run.steps.back(), c.end);
        EXPECT_TRUE(std::all_of(run.steps.begin(), run.steps.end() - 1,
                                [](std::uint8_t p) { return p <= 100; }));
    } else {
        EXPECT_TRUE(run.steps.empty());
    }
    EXPECT_LE(clock_.now() - started, c.atMost);
    // A DSP transfer that got as far as its start ends with the controller's restart.
    if (c.kind == ImageKind::DspFlash && c.start == UpgradeStartResult::Ready &&
        c.options.unplugAtBlock == 0) {
        EXPECT_TRUE(sawCommand(kGroupSystem, system_item::kMcuReboot));
    }
    const auto received = unit_->state().upgrade;
    if (c.end == kUpgradeFinished) {
        EXPECT_TRUE(received.lastComplete);
        EXPECT_EQ(received.lastDigest, sim::firmwareDigest(payloadOf(image)));
    } else {
        EXPECT_FALSE(received.lastComplete);
    }
    expectUsableAgain();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Faults, UnitFault,
    ::testing::Values(
        FaultCase{"EnterUnanswered", ImageKind::Mcu, with([](auto& o) { o.silentEnter = true; }), UpgradeStartResult::NotAcknowledged, 0, 11s},
        FaultCase{"FlashEnterUnanswered", ImageKind::DspFlash, with([](auto& o) { o.silentEnter = true; }), UpgradeStartResult::NotAcknowledged, 0, 11s},
        FaultCase{"NeverBackOnTheBus", ImageKind::Mcu, with([](auto& o) { o.neverReturns = true; }), UpgradeStartResult::UnitNotFound, 0, 14s},
        FaultCase{"BackJustInTime", ImageKind::Mcu, with([](auto& o) { o.reenumerationDelay = 12s; }), UpgradeStartResult::Ready, kUpgradeFinished, 14s},
        FaultCase{"StartUnanswered", ImageKind::Mcu, with([](auto& o) { o.silentStart = true; }), UpgradeStartResult::Ready, kUpgradeFailed, 39s},
        FaultCase{"LateStartAcknowledgement", ImageKind::DspFlash, with([](auto& o) { o.startAckDelay = 15s; }), UpgradeStartResult::Ready, kUpgradeFinished, 24s},
        FaultCase{"NotReadyOnce", ImageKind::Mcu, with([](auto& o) { o.notReadyAtBlock = 5; }), UpgradeStartResult::Ready, kUpgradeFinished, 9s},
        FaultCase{"FlashNotReadyOnce", ImageKind::DspFlash, with([](auto& o) { o.notReadyAtBlock = 5; o.notReadyFor = 12s; }), UpgradeStartResult::Ready, kUpgradeFinished, 21s},
        FaultCase{"NotReadyForGood", ImageKind::Mcu, with([](auto& o) { o.notReadyAtBlock = 5; o.notReadyForGood = true; }), UpgradeStartResult::Ready, kUpgradeFailed, 39s},
        FaultCase{"FlashNotReadyForGood", ImageKind::DspFlash, with([](auto& o) { o.notReadyAtBlock = 5; o.notReadyForGood = true; }), UpgradeStartResult::Ready, kUpgradeFailed, 49s},
        FaultCase{"BlockAcknowledgementLost", ImageKind::DspFlash, with([](auto& o) { o.loseAckAtBlock = 3; }), UpgradeStartResult::Ready, kUpgradeFailed, 49s},
        FaultCase{"UnpluggedAtTheFirstBlock", ImageKind::Mcu, with([](auto& o) { o.unplugAtBlock = 1; }), UpgradeStartResult::Ready, kUpgradeFailed, 9s},
        FaultCase{"UnpluggedAtAMiddleBlock", ImageKind::DspFlash, with([](auto& o) { o.unplugAtBlock = 10; }), UpgradeStartResult::Ready, kUpgradeFailed, 9s},
        FaultCase{"UnpluggedAtTheLastBlock", ImageKind::Mcu, with([](auto& o) { o.unplugAtBlock = 32; }), UpgradeStartResult::Ready, kUpgradeFailed, 9s},
        FaultCase{"FlashUnpluggedAtTheLastBlock", ImageKind::DspFlash, with([](auto& o) { o.unplugAtBlock = 20; }), UpgradeStartResult::Ready, kUpgradeFailed, 9s}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

// One transfer of a short image with a fault on one of its exchanges, on a fixture of its own.
class SweptTransfer final : public UpgradeTransferTest {
public:
    void TestBody() override {}

    // The exchanges of the transfer when nothing goes wrong.
    std::uint64_t cleanExchanges(const std::vector<std::uint8_t>& image, ImageKind kind) {
        connect();
        const auto before = unit_->frameCount();
        EXPECT_EQ(upgrade(writeImage(kind, image)).steps.back(), kUpgradeFinished);
        return unit_->frameCount() - before;
    }

    void runWithFault(const std::vector<std::uint8_t>& image, ImageKind kind, int step,
                      sim::AnswerFault fault) {
        connect();
        unit_->injectFaultAt(step, fault);
        const auto started = clock_.now();
        const Run run = upgrade(writeImage(kind, image));
        // At most the re-enumeration with its tries, one acknowledgement's patience and the
        // controller's restart.
        constexpr auto kLongest =
            std::chrono::milliseconds(kUpgradeReconnectWaitMs +
                                      kUpgradeReconnectAttempts * kUpgradeReconnectRetryMs +
                                      kUpgradeAckPatienceMs + kReadTimeoutMs) +
            1s;
        EXPECT_LE(clock_.now() - started, kLongest);
        const bool finished = run.start == UpgradeStartResult::Ready && !run.steps.empty() &&
                              run.steps.back() == kUpgradeFinished;
        const bool failed = run.start != UpgradeStartResult::Ready ||
                            (!run.steps.empty() && run.steps.back() == kUpgradeFailed);
        EXPECT_TRUE(finished || failed);
        const auto received = unit_->state().upgrade;
        // Finished means the whole image is in (a unit pulled out at the controller's restart
        // that ends a flash transfer has it all the same).
        if (finished) {
            EXPECT_TRUE(received.lastComplete);
            EXPECT_EQ(received.lastDigest, sim::firmwareDigest(payloadOf(image)));
        }
        expectUsableAgain();
    }
};

// A fault of every kind on each exchange of a short transfer of either part: each ends in a
// result that says what happened (never a success without the image in the unit), within the
// transfer's patience, and leaves the unit usable again.
TEST(UpgradeFaultSweep, EveryStepOfATransferEndsInItsResult) {
    for (const ImageKind kind : {ImageKind::Mcu, ImageKind::DspFlash}) {
        SCOPED_TRACE(fileNameOf(kind));
        const auto image = sim::simFirmwareImage(kind, 200, {16, 0, 0, 0});
        const auto length = static_cast<int>(SweptTransfer().cleanExchanges(image, kind));
        test::sweepFaults(length, [&](int step, sim::AnswerFault fault) {
            SweptTransfer().runWithFault(image, kind, step, fault);
        });
    }
}

TEST_F(UpgradeTransferTest, ImagesThatMayNotTravelAreRefusedBeforeAnythingIsSent) {
    connect();
    const auto framesBefore = unit_->frameCount();
    // A name that names no part, an image for another model, a broken checksum, a missing file.
    auto image = sim::simFirmwareImage(ImageKind::Mcu, 100, {16, 0, 0, 0});
    const auto odd = dir_ / "firmware.bin";
    test::writeFile(odd, image);
    EXPECT_EQ(transfer_.UpgradeStart(odd), UpgradeStartResult::Invalid);
    EXPECT_EQ(transfer_.UpgradeStart(
                  writeImage(ImageKind::Mcu, sim::simFirmwareImage(ImageKind::Mcu, 100, {}, 35))),
              UpgradeStartResult::Invalid);
    image[10] ^= 1;
    EXPECT_EQ(transfer_.UpgradeStart(writeImage(ImageKind::DspFlash, image)),
              UpgradeStartResult::Invalid);
    EXPECT_EQ(transfer_.UpgradeStart(dir_ / "OA_AUDIO_MCU_UPG.bin.missing" / "x_MCU_UPG.bin"),
              UpgradeStartResult::CannotOpen);
    EXPECT_EQ(unit_->frameCount(), framesBefore);
    EXPECT_FALSE(transfer_.upgradePayloadLoaded());
    EXPECT_EQ(device_.upgradeState(), UpgradeState::Idle);

    // Without a unit nothing is parsed into memory and nothing is sent.
    device_.CloseHIDDevice(false);
    EXPECT_EQ(transfer_.UpgradeStart(writeImage(
                  ImageKind::DspFlash, sim::simFirmwareImage(ImageKind::DspFlash, 100, {}))),
              UpgradeStartResult::UnitNotFound);
    EXPECT_FALSE(transfer_.upgradePayloadLoaded());
    EXPECT_EQ(device_.upgradeState(), UpgradeState::Idle);
}

TEST(TestFirmware, TravelsOnlyToTheSimulatedUnit) {
    FakeClock clock;
    auto log = std::make_shared<testing_support::ScriptedTransport::Log>();
    DspDevice device(std::make_unique<testing_support::ScriptedTransport>(log, clock), clock);
    FirmwareTransfer transfer(device);
    ASSERT_EQ(device.OpenHIDDevice(), DspResult::Ok);
    test::ScratchDir dir{"test_firmware"};
    const auto path = dir.path() / "OA_AUDIO_MCU_UPG.bin";

    // The simulated unit's own image passes every check, and still nothing of it is sent.
    test::writeFile(path, sim::simFirmwareImage(ImageKind::Mcu, 1000, {16, 0, 0, 0}));
    EXPECT_EQ(transfer.UpgradeStart(path), UpgradeStartResult::Invalid);
    EXPECT_EQ(log->writeCount(), 0U);
    EXPECT_FALSE(transfer.upgradePayloadLoaded());
    EXPECT_EQ(device.upgradeState(), UpgradeState::Idle);

    // An image without the mark goes on to the unit (which does not answer here).
    test::writeFile(path, test::singleImage({.payloadSize = 1000}));
    EXPECT_EQ(transfer.UpgradeStart(path), UpgradeStartResult::NotAcknowledged);
    EXPECT_GT(log->writeCount(), 0U);
}

TEST(SimReenumeration, AnAnswerTheHostHadReceivedIsReadEvenAfterTheUnitLeft) {
    FakeClock clock;
    auto unit = std::make_shared<SimUnit>(clock, sim::SimTiming{1ms, 11000ms});
    sim::SimTransport before(unit);
    ASSERT_TRUE(before.open(kUnitVendorId, kUnitProductId));
    const auto enter = buildOutputReport(kGroupSystem, system_item::kMcuUpgradeEnter, kOpWrite, {});
    ASSERT_EQ(before.write(*enter), static_cast<int>(kOutputReportSize));
    // A host slow to read: the unit is gone by then, its acknowledgement is not.
    clock.advance(1s);
    EXPECT_FALSE(unit->present());
    std::array<std::uint8_t, kInputReportSize> in{};
    ASSERT_EQ(before.read(in, 100), static_cast<int>(kInputReportSize));
    EXPECT_EQ(in[5], kOpAck);
    EXPECT_EQ(before.read(in, 100), -1);
}

TEST(SimReenumeration, AHandleFromBeforeTheUnitLeftStaysDeadAfterItIsBack) {
    FakeClock clock;
    auto unit = std::make_shared<SimUnit>(clock, sim::SimTiming{{}, 11000ms});
    SimUpgradeOptions options;
    options.reenumerationDelay = 2s;
    unit->setUpgradeOptions(options);
    sim::SimTransport before(unit);
    ASSERT_TRUE(before.open(kUnitVendorId, kUnitProductId));
    const auto enter = buildOutputReport(kGroupSystem, system_item::kMcuUpgradeEnter, kOpWrite, {});
    ASSERT_EQ(before.write(*enter), static_cast<int>(kOutputReportSize));
    std::array<std::uint8_t, kInputReportSize> in{};
    EXPECT_EQ(before.read(in, 100), static_cast<int>(kInputReportSize));  // its acknowledgement
    clock.advance(1s);
    EXPECT_FALSE(unit->present());
    sim::SimTransport during(unit);
    EXPECT_FALSE(during.open(kUnitVendorId, kUnitProductId));
    clock.advance(2s);
    EXPECT_TRUE(unit->present());
    EXPECT_EQ(before.write(*enter), -1);
    EXPECT_EQ(before.read(in, 100), -1);
    sim::SimTransport after(unit);
    ASSERT_TRUE(after.open(kUnitVendorId, kUnitProductId));
    const auto handshake = buildOutputReport(kGroupSystem, system_item::kHandshake, kOpWrite, {});
    EXPECT_EQ(after.write(*handshake), static_cast<int>(kOutputReportSize));
    EXPECT_EQ(after.read(in, 100), static_cast<int>(kInputReportSize));
}

}  // namespace
}  // namespace oberin
