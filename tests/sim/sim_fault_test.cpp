// DspDevice against the simulated unit with injected faults, in fake time.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "device/command_table.h"
#include "device/dsp_device.h"
#include "device/recording_sink.h"
#include "device/unit_commands.h"
#include "sim/sim_transport.h"
#include "tests/support/fake_clock.h"

namespace oberin::sim {
namespace {

class SimFaultTest : public ::testing::Test {
protected:
    SimFaultTest()
        : unit_(std::make_shared<SimUnit>(clock_, SimTiming{{}, std::chrono::milliseconds(11000)})),
          device_(std::make_unique<SimTransport>(unit_), clock_) {
        device_.setEventSink(&sink_);
        device_.OpenHIDDevice();
    }
    ~SimFaultTest() override { device_.setEventSink(nullptr); }

    // Waits in real time (generously) until the unit has received n frames.
    bool waitForFrames(std::uint64_t n) {
        for (int i = 0; i < 4000 && unit_->frameCount() < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return unit_->frameCount() >= n;
    }

    FakeClock clock_;
    std::shared_ptr<SimUnit> unit_;
    RecordingSink sink_;
    DspDevice device_;
};

TEST_F(SimFaultTest, HandshakeWithTheDefaultUnit) {
    ASSERT_TRUE(device_.IsOpen());
    device_.PC_Connect(1);
    EXPECT_TRUE(unit_->state().pcConnected);
    EXPECT_EQ(device_.Hand_Connect(), DspResult::Ok);
    EXPECT_TRUE(device_.handshakeAccepted());
    EXPECT_EQ(device_.model(), 34);
    EXPECT_EQ(UnitCommands(device_).Get_Bootloader_Version(), DspResult::Ok);
    EXPECT_EQ(device_.bootloaderVersion(), 3);
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.records()[0], UnitRecord(IdentityReport{0, 34, 15, 1}));
    device_.CloseHIDDevice(true);
    EXPECT_FALSE(unit_->state().pcConnected);
}

TEST_F(SimFaultTest, RefusedHandshakeStillReturnsOk) {
    SimIdentity id;
    id.refuseHandshake = true;
    unit_->setIdentity(id);
    EXPECT_EQ(device_.Hand_Connect(), DspResult::Ok);
    EXPECT_FALSE(device_.handshakeAccepted());
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_TRUE(std::holds_alternative<HandshakeRefusedReport>(sink_.records()[0]));
}

TEST_F(SimFaultTest, AnotherModelAndOldFirmwareAreReported) {
    unit_->setIdentity(SimIdentity{35, 16, 0, {}, 1, false});
    EXPECT_EQ(device_.Hand_Connect(), DspResult::Ok);
    EXPECT_EQ(device_.model(), 35);
    unit_->setIdentity(SimIdentity{34, 15, 0, {}, 1, false});
    EXPECT_EQ(device_.Hand_Connect(), DspResult::Ok);
    const auto messages = sink_.take();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(judgeIdentity(std::get<IdentityReport>(messages[0])), IdentityVerdict::WrongModel);
    EXPECT_EQ(judgeIdentity(std::get<IdentityReport>(messages[1])), IdentityVerdict::NeedsUpgrade);
}

TEST_F(SimFaultTest, LostAnswerDelaysTheNextQueuedCommandByTheTimeOutAndNoMore) {
    unit_->injectAnswerFault(AnswerFault::Lost);
    device_.EnableSend();
    const std::uint8_t value = 1;
    device_.deliver(1, 4, 0xBB, std::span(&value, 1), Delivery::Queued);
    device_.deliver(1, 9, 0xBB, std::span(&value, 1), Delivery::Queued);
    ASSERT_TRUE(waitForFrames(2));
    const auto frames = unit_->receivedFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].frame.subcmd, 9);
    const auto gap = frames[1].at - frames[0].at;
    EXPECT_GE(gap, std::chrono::milliseconds(kReadTimeoutMs));
    EXPECT_LE(gap, std::chrono::milliseconds(kReadTimeoutMs + DspDevice::kReadSliceMs));
}

TEST_F(SimFaultTest, LateAnswerIsPickedUpByTheNextRead) {
    unit_->injectAnswerFault(AnswerFault::Late);
    EXPECT_EQ(device_.Hand_Connect(), DspResult::NoAnswer);
    EXPECT_FALSE(device_.handshakeAccepted());
    EXPECT_EQ(device_.ReadHIDData(kReadTimeoutMs), DspResult::Ok);
    EXPECT_TRUE(device_.handshakeAccepted());
}

TEST_F(SimFaultTest, WrongChecksumIsDroppedAndTheNextAnswerCounts) {
    unit_->injectAnswerFault(AnswerFault::WrongChecksum);
    // A spoilt answer is no answer: the call waits out its time-out.
    EXPECT_EQ(UnitCommands(device_).Get_Bootloader_Version(), DspResult::NoAnswer);
    EXPECT_EQ(device_.bootloaderVersion(), 0);
    EXPECT_EQ(UnitCommands(device_).Get_Bootloader_Version(), DspResult::Ok);
    EXPECT_EQ(device_.bootloaderVersion(), 3);

    // The handshake waits for its answer: a spoilt one is no answer, and the time-out ends it.
    unit_->injectAnswerFault(AnswerFault::WrongChecksum);
    const auto start = clock_.now();
    EXPECT_EQ(device_.Hand_Connect(), DspResult::NoAnswer);
    EXPECT_EQ(clock_.now() - start, std::chrono::milliseconds(kReadTimeoutMs));
    EXPECT_FALSE(device_.handshakeAccepted());
    EXPECT_EQ(sink_.count(), 0u);
    EXPECT_EQ(device_.Hand_Connect(), DspResult::Ok);
    EXPECT_TRUE(device_.handshakeAccepted());
}

TEST_F(SimFaultTest, SplitAnswerIsJoinedByTheFollowingRead) {
    // A call reads on until its answer is whole.
    unit_->injectAnswerFault(AnswerFault::Split);
    EXPECT_EQ(UnitCommands(device_).Get_Flash_Version(), DspResult::Ok);
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_TRUE(std::holds_alternative<FlashVersionReport>(sink_.records()[0]));

    // The handshake reads on until its answer is whole.
    unit_->injectAnswerFault(AnswerFault::Split);
    EXPECT_EQ(device_.Hand_Connect(), DspResult::Ok);
    EXPECT_TRUE(device_.handshakeAccepted());
    EXPECT_EQ(sink_.count(), 2u);
}

TEST_F(SimFaultTest, ReportsBeforeTheHandshakeAnswerTakeTheirNormalPath) {
    // The unit's INIT notice first: logged only, and the handshake goes on to its answer.
    unit_->injectAnswerFault(AnswerFault::InitFirst);
    EXPECT_EQ(device_.Hand_Connect(), DspResult::Ok);
    EXPECT_TRUE(device_.handshakeAccepted());
    auto messages = sink_.take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], UnitRecord(IdentityReport{0, 34, 15, 1}));

    // An unasked report first (a main volume of -6): decoded and posted, then the answer.
    unit_->sendUnsolicited({1, 2, 0xDD, {0xFA}});
    EXPECT_EQ(device_.Hand_Connect(), DspResult::Ok);
    EXPECT_TRUE(device_.handshakeAccepted());
    messages = sink_.take();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], UnitRecord(MainVolumeReport{-6}));
    EXPECT_EQ(messages[1], UnitRecord(IdentityReport{0, 34, 15, 1}));

    // A refusal behind the notice is still the unit's refusal, reported as such.
    SimIdentity refusing;
    refusing.refuseHandshake = true;
    unit_->setIdentity(refusing);
    unit_->injectAnswerFault(AnswerFault::InitFirst);
    EXPECT_EQ(device_.Hand_Connect(), DspResult::Ok);
    EXPECT_FALSE(device_.handshakeAccepted());
    messages = sink_.take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<HandshakeRefusedReport>(messages[0]));
}

TEST_F(SimFaultTest, RefusalAfterAnAcceptedSessionIsNotTakenForAcceptance) {
    ASSERT_EQ(device_.Hand_Connect(), DspResult::Ok);
    ASSERT_TRUE(device_.handshakeAccepted());
    ASSERT_EQ(device_.model(), 34);
    device_.CloseHIDDevice(true);

    SimIdentity refusing;
    refusing.refuseHandshake = true;
    unit_->setIdentity(refusing);
    struct Case {
        const char* what;
        std::optional<AnswerFault> fault;
        bool answered;
    };
    const Case cases[] = {
        {"refused", std::nullopt, true},
        {"refusal lost", AnswerFault::Lost, false},
        {"refusal spoilt", AnswerFault::WrongChecksum, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device_.OpenHIDDevice();
        ASSERT_TRUE(device_.IsOpen());
        if (c.fault) {
            unit_->injectAnswerFault(*c.fault);
        }
        EXPECT_EQ(device_.Hand_Connect() == DspResult::Ok, c.answered);
        EXPECT_FALSE(device_.handshakeAccepted());
        EXPECT_EQ(device_.model(), -1);
        device_.CloseHIDDevice(true);
    }
}

TEST_F(SimFaultTest, HalfFrameLeftAtCloseDoesNotSwallowTheFirstAnswerAfterReopening) {
    // The session ends in the middle of a frame: its first half was read, the rest never came.
    unit_->injectAnswerFault(AnswerFault::Cut);
    EXPECT_EQ(UnitCommands(device_).Get_Flash_Version(), DspResult::NoAnswer);
    EXPECT_EQ(sink_.count(), 0u);
    device_.CloseHIDDevice(true);

    device_.OpenHIDDevice();
    device_.PC_Connect(1);
    EXPECT_EQ(device_.Hand_Connect(), DspResult::Ok);
    EXPECT_TRUE(device_.handshakeAccepted());
    EXPECT_EQ(UnitCommands(device_).Get_Main_Volume(), DspResult::Ok);
    const auto messages = sink_.take();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], UnitRecord(IdentityReport{0, 34, 15, 1}));
    EXPECT_EQ(messages[1], UnitRecord(MainVolumeReport{-5}));
}

TEST_F(SimFaultTest, UnplugInTheMiddleOfQueuedCommandsNeitherHangsNorCrashes) {
    unit_->unplugAtFrame(2);
    device_.EnableSend();
    // Five writes to five targets (the mute of channels 0-4), so none replaces another in the
    // queue.
    for (std::uint8_t ch = 0; ch < 5; ++ch) {
        const std::uint8_t mute[] = {0, 0, ch, ch, 1};
        device_.deliver(1, 9, 0xBB, mute, Delivery::Queued);
    }
    for (int i = 0; i < 4000 && unit_->present(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(unit_->present());
    // Every later write and read fails at once: a synchronous exchange says the link is gone
    // rather than waiting, and the close completes.
    EXPECT_EQ(device_.Hand_Connect(), DspResult::NotOpen);
    device_.CloseHIDDevice(true);
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_EQ(unit_->receivedFrames().size(), 1u);
}

TEST_F(SimFaultTest, UnplugDuringASynchronousReadEndsIt) {
    // Real time here: the unplug comes from another thread while the read waits.
    auto unit = std::make_shared<SimUnit>(systemClock(), SimTiming{{}, {}});
    DspDevice device(std::make_unique<SimTransport>(unit));
    device.OpenHIDDevice();
    unit->injectAnswerFault(AnswerFault::Lost);
    std::thread reader([&] { EXPECT_EQ(device.Hand_Connect(), DspResult::NotOpen); });
    while (unit->frameCount() < 1) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    unit->unplug();
    reader.join();
    EXPECT_EQ(device.lastReadCount(), 0);
    device.CloseHIDDevice(true);
}

TEST_F(SimFaultTest, UnaskedReportIsTakenByTheReadOfTheNextCommand) {
    unit_->sendUnsolicited({1, 2, 0xDD, {0xFA}});
    // Nothing reads while no command is made; the next command's read takes the older report
    // on its normal path and reads on to its own answer.
    EXPECT_EQ(UnitCommands(device_).Get_Flash_Version(), DspResult::Ok);
    ASSERT_EQ(sink_.count(), 2u);
    EXPECT_EQ(sink_.records()[0], UnitRecord(MainVolumeReport{-6}));
    EXPECT_TRUE(std::holds_alternative<FlashVersionReport>(sink_.records()[1]));
}

// A fault planned for the k-th frame from now spoils that frame's answer alone. An answer for
// another item is a whole answer of the unit: taken on its normal path, never for the one asked.
TEST_F(SimFaultTest, APlannedFaultSpoilsTheAnswerOfItsFrameAlone) {
    unit_->injectFaultAt(2, AnswerFault::OtherItem);
    EXPECT_EQ(UnitCommands(device_).Get_Mute(), DspResult::Ok);
    sink_.take();
    const auto start = clock_.now();
    EXPECT_EQ(UnitCommands(device_).Get_Mute(), DspResult::NoAnswer);
    EXPECT_EQ(clock_.now() - start, std::chrono::milliseconds(kReadTimeoutMs));
    const auto records = sink_.take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<MainVolumeReport>(records[0]));
    EXPECT_EQ(UnitCommands(device_).Get_Mute(), DspResult::Ok);
    const auto answered = sink_.take();
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<MainMuteReport>(answered[0]));

    // Planned for the third frame from now: the first two go through.
    unit_->injectFaultAt(3, AnswerFault::Unplugged);
    EXPECT_EQ(UnitCommands(device_).Get_Mute(), DspResult::Ok);
    EXPECT_EQ(UnitCommands(device_).Get_Mute(), DspResult::Ok);
    EXPECT_EQ(UnitCommands(device_).Get_Mute(), DspResult::NotOpen);
    EXPECT_FALSE(unit_->present());
}

// As with a real handle, what the unit had sent that was never read is gone with the handle.
TEST_F(SimFaultTest, AnAnswerNotReadBeforeTheCloseIsGoneWithTheHandle) {
    constexpr const CommandDef& volume = command("Get_Main_Volume");
    ASSERT_EQ(device_.SendCtrlCommand(volume.group, volume.item, volume.optype, {}), DspResult::Ok);
    device_.CloseHIDDevice(false);
    ASSERT_EQ(device_.OpenHIDDevice(), DspResult::Ok);
    EXPECT_EQ(device_.ReadHIDData(kShortReadTimeoutMs), DspResult::NoAnswer);
    EXPECT_EQ(sink_.count(), 0u);
}

// Every outcome of a call, each produced through the simulated unit, with what reached it.
TEST_F(SimFaultTest, EachCallSaysWhatBecameOfIt) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<DspResult(DspDevice&)> call;
        DspResult expected;
        std::uint64_t framesReceived;
    };
    const auto sync = Delivery::Synchronous;
    const auto queued = Delivery::Queued;
    // clang-format off
    const std::vector<Case> cases = {
        {"answered write", [] {}, [&](UnitCommands d) { return d.Mute_Ctrl(1, sync); }, DspResult::Ok, 1},
        {"answered read", [] {}, [](UnitCommands d) { return d.Get_EQ(0, 0, 2, 0, 3); }, DspResult::Ok, 1},
        {"write to an output that does not exist",
            [] {}, [&](UnitCommands d) { return d.EQ_Ctrl(0, 0, 9, 0, 1000, 5.8f, 3, sync); }, DspResult::UnitRefused, 1},
        {"read of a stored scene not made readable",
            [] {}, [](UnitCommands d) { return d.Get_EQ(3, 0, 2, 0, 3); }, DspResult::UnitRefused, 1},
        {"not-ready acknowledgement of a valid write",
            [&] { unit_->injectAnswerFault(AnswerFault::NotReady); },
            [&](UnitCommands d) { return d.Mute_Ctrl(1, sync); }, DspResult::UnitRefused, 1},
        {"lost answer", [&] { unit_->injectAnswerFault(AnswerFault::Lost); },
            [](UnitCommands d) { return d.Get_Mute(); }, DspResult::NoAnswer, 1},
        {"past its buffer", [] {},
            [&](UnitCommands d) { return d.Delay_Ctrl(0, 0, 0, 12, std::vector<float>(13), sync); }, DspResult::Refused, 0},
        {"queued while sending is disabled", [&] { device_.DisableSend(); },
            [&](UnitCommands d) { return d.Mute_Ctrl(1, queued); }, DspResult::Dropped, 0},
        {"queued while sending is enabled", [&] { device_.EnableSend(); },
            [&](UnitCommands d) { return d.Mute_Ctrl(1, queued); }, DspResult::Queued, 1},
        {"the unit is gone", [&] { unit_->unplug(); },
            [](UnitCommands d) { return d.Get_Mute(); }, DspResult::NotOpen, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = unit_->frameCount();
        c.arrange();
        EXPECT_EQ(c.call(device_), c.expected);
        EXPECT_TRUE(waitForFrames(before + c.framesReceived));
        // Let a queued command's exchange finish before the next case counts frames.
        device_.DisableSend();
        EXPECT_EQ(unit_->frameCount(), before + c.framesReceived);
    }
    // Opening without a unit says so.
    device_.CloseHIDDevice(false);
    EXPECT_EQ(device_.OpenHIDDevice(), DspResult::NotOpen);
    unit_->plug();
    EXPECT_EQ(device_.OpenHIDDevice(), DspResult::Ok);
}

TEST_F(SimFaultTest, NoUnitMeansNoHandle) {
    device_.CloseHIDDevice(false);
    unit_->unplug();
    EXPECT_EQ(device_.OpenHIDDevice(), DspResult::NotOpen);
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_EQ(device_.Hand_Connect(), DspResult::NotOpen);
}

}  // namespace
}  // namespace oberin::sim
