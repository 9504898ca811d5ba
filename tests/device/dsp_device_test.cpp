// The device object over a scripted transport: the ring and parser across reads, the queue,
// the worker and the delivery rule.
#include "device/dsp_device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "common/debug_log.h"
#include "device/protocol.h"
#include "device/recording_sink.h"
#include "sim/sim_frame.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_transport.h"

namespace oberin {
namespace {

using testing_support::ScriptedTransport;
using Bytes = std::vector<std::uint8_t>;

// Turns one frame into the bytes of a whole simulated input report, so a test can give it to the
// scripted transport as one read's answer.
Bytes reportOf(std::uint8_t mcmd, std::uint8_t subcmd, std::uint8_t optype, Bytes payload) {
    const auto r = sim::buildInputReport({mcmd, subcmd, optype, std::move(payload)});
    return Bytes(r.begin(), r.end());
}

// Each test starts with an open device on the fake clock that sends its events to sink_. Tests
// that need real waiting rebuild the device through makeDevice with the system clock.
class DspDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { makeDevice(fakeClock_); }
    // The device is destroyed before logging is switched off, so anything it logs while shutting
    // down still reaches an enabled log.
    void TearDown() override {
        device_.reset();
        debug_log::disable();
    }
    void makeDevice(Clock& clock) {
        // Any earlier device is destroyed first, so it is done with its own transport and log
        // before log_ and device_ are replaced.
        device_.reset();
        log_ = std::make_shared<ScriptedTransport::Log>();
        device_ =
            std::make_unique<DspDevice>(std::make_unique<ScriptedTransport>(log_, clock), clock);
        device_->setEventSink(&sink_);
        device_->OpenHIDDevice();
        ASSERT_TRUE(device_->IsOpen());
    }
    // Copies the event list under the log's mutex, because the device's worker thread can add to
    // it while a test reads.
    std::vector<std::string> events() {
        std::lock_guard lock(log_->mutex);
        return log_->events;
    }

    FakeClock fakeClock_;
    // Declared before device_, so device_, which holds a pointer to this sink, is destroyed first.
    RecordingSink sink_;
    std::shared_ptr<ScriptedTransport::Log> log_;
    std::unique_ptr<DspDevice> device_;
};

TEST_F(DspDeviceTest, FrameSplitOverTwoReportsIsDispatchedDuringTheSecondRead) {
    const Bytes full = reportOf(3, 8, 0xDD, {0x0A, 34, 15, 1});
    Bytes first(64, 0);
    Bytes second(64, 0);
    // The report starts with the sync bytes. The first five bytes (AA, 55, LEN, group, subcmd) go
    // at the end of one zero-filled report, and the other six (optype, four payload bytes,
    // checksum) start the next, so the parser must keep its state across two reads.
    std::copy(full.begin(), full.begin() + 5, first.end() - 5);
    std::copy(full.begin() + 5, full.begin() + 11, second.begin());
    log_->addAnswer(first);
    log_->addAnswer(second);

    EXPECT_EQ(device_->ReadHIDData(kReadTimeoutMs), DspResult::Ok);
    EXPECT_EQ(sink_.count(), 0u);
    EXPECT_EQ(device_->ReadHIDData(kReadTimeoutMs), DspResult::Ok);
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(device_->model(), 34);
}

TEST_F(DspDeviceTest, TimeOutAndFailureSayWhichAndKeepTheParserState) {
    const Bytes full = reportOf(3, 11, 0xDD, {1, 0, 2, 6});
    log_->addAnswer(Bytes(full.begin(), full.begin() + 6));
    // Six bytes end in the middle of a frame. The read still returns Ok and counts six bytes, but
    // delivers nothing.
    EXPECT_EQ(device_->ReadHIDData(500), DspResult::Ok);
    EXPECT_EQ(device_->lastReadCount(), 6);

    const auto before = fakeClock_.now();
    // With no answer scripted, the read waits the whole timeout on the fake clock, exactly 500 ms,
    // and reports NoAnswer rather than a failure.
    EXPECT_EQ(device_->ReadHIDData(500), DspResult::NoAnswer);
    EXPECT_EQ(fakeClock_.now() - before, std::chrono::milliseconds(500));
    EXPECT_EQ(device_->lastReadCount(), 0);
    log_->addAnswer({});
    EXPECT_EQ(device_->ReadHIDData(500), DspResult::NotOpen);  // read failure, at once
    EXPECT_EQ(device_->lastReadCount(), 0);

    // After a timeout and a failed read, the rest of the frame still completes the half frame kept
    // from the first read.
    log_->addAnswer(Bytes(full.begin() + 6, full.end()));
    EXPECT_EQ(device_->ReadHIDData(500), DspResult::Ok);
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.records()[0], UnitRecord(FlashVersionReport{{}, {1, 0, 2, 6}}));
}

TEST_F(DspDeviceTest, ClosedDeviceSendsNothingAndReadsReturnAtOnce) {
    device_->CloseHIDDevice(false);
    EXPECT_FALSE(device_->IsOpen());
    EXPECT_EQ(device_->SendCtrlCommand(1, 1, 0x66, {}), DspResult::NotOpen);
    const auto before = fakeClock_.now();
    EXPECT_EQ(device_->ReadHIDData(kReadTimeoutMs), DspResult::NotOpen);
    // The fake clock has not moved, so a closed device returns without waiting out the timeout.
    EXPECT_EQ(fakeClock_.now(), before);
    EXPECT_EQ(log_->writeCount(), 0u);
}

TEST_F(DspDeviceTest, CloseWithNotifySendsPcConnectZeroBeforeClosing) {
    device_->CloseHIDDevice(true);
    // The log writes group/subcmd/optype in decimal, so 187 is 0xBB. The PC_Connect write comes
    // before the close.
    EXPECT_EQ(events(), (std::vector<std::string>{"write 3/31/187", "close"}));
    EXPECT_EQ(log_->writes[0][7], 0);  // the payload byte: PC leaving
    device_->CloseHIDDevice(true);     // closing again does nothing
    EXPECT_EQ(events().size(), 2u);
}

TEST_F(DspDeviceTest, QueuedWritesAreSentInOrderEachFollowedByOneRead) {
    // All three answers are scripted before any write, one for the read that follows each queued
    // write.
    for (int i = 0; i < 3; ++i) {
        log_->addAnswer(reportOf(1, 2, 0xEE, {0x0A}));
    }
    device_->EnableSend();
    for (std::uint8_t item = 2; item <= 4; ++item) {
        const std::uint8_t value = item;
        EXPECT_EQ(device_->deliver(1, item, 0xBB, std::span(&value, 1), Delivery::Queued),
                  DspResult::Queued);
    }
    ASSERT_TRUE(log_->waitForWrites(3));
    // The third read may still be on its way; wait for the answer queue to empty.
    for (int i = 0; i < 2000 && events().size() < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(events(), (std::vector<std::string>{"write 1/2/187", "read 64", "write 1/3/187",
                                                  "read 64", "write 1/4/187", "read 64"}));
}

TEST_F(DspDeviceTest, QueuedWriteWhileSendingIsDisabledIsDropped) {
    const std::uint8_t value = 1;
    // Sending is not yet enabled, so this write is dropped at once rather than held for later.
    EXPECT_EQ(device_->deliver(1, 4, 0xBB, std::span(&value, 1), Delivery::Queued),
              DspResult::Dropped);
    device_->EnableSend();
    EXPECT_EQ(device_->deliver(1, 9, 0xBB, std::span(&value, 1), Delivery::Queued),
              DspResult::Queued);
    ASSERT_TRUE(log_->waitForWrites(1));
    // The queue is first in, first out: had the dropped write been queued, it would be first.
    EXPECT_EQ(events().front(), "write 1/9/187");
}

TEST_F(DspDeviceTest, SynchronousCommandWorksWhileSendingIsDisabled) {
    log_->addAnswer(reportOf(1, 2, 0xDD, {0xFA}));
    // Sending was never enabled in this test.
    EXPECT_FALSE(device_->sendEnabled());
    EXPECT_EQ(device_->deliver(1, 2, 0x66, {}, Delivery::Synchronous), DspResult::Ok);
    EXPECT_EQ(events(), (std::vector<std::string>{"write 1/2/102", "read 64"}));
    ASSERT_EQ(sink_.count(), 1u);
    // The answer byte 0xFA, read as a signed byte, is -6.
    EXPECT_EQ(sink_.records()[0], UnitRecord(MainVolumeReport{-6}));
}

// A synchronous call is refused by the unit only through its own acknowledgement: a not-ready
// acknowledgement of another item or group that the same read brings does not count.
TEST_F(DspDeviceTest, OnlyTheCallsOwnNotReadyAcknowledgementIsARefusal) {
    struct Case {
        const char* what;
        Bytes answer;
        DspResult expected;
    };
    // Only kStatusReady lets the call succeed. The undefined status 0x33 counts as a refusal, just
    // like kStatusNotReady.
    const Case cases[] = {
        {"its own, not ready", reportOf(1, 4, kOpAck, {kStatusNotReady}), DspResult::UnitRefused},
        {"its own, ready", reportOf(1, 4, kOpAck, {kStatusReady}), DspResult::Ok},
        {"its own, an undefined status", reportOf(1, 4, kOpAck, {0x33}), DspResult::UnitRefused},
        {"another item's", reportOf(1, 9, kOpAck, {kStatusNotReady}), DspResult::Ok},
        {"another group's", reportOf(2, 4, kOpAck, {kStatusNotReady}), DspResult::Ok},
        {"a report of its item", reportOf(1, 4, kOpReport, {kStatusNotReady}), DspResult::Ok},
    };
    const std::uint8_t value = 1;
    // Each case scripts one answer and then makes one synchronous write to item 4 of group 1 on
    // the same device.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_->addAnswer(c.answer);
        EXPECT_EQ(device_->deliver(1, 4, kOpWrite, std::span(&value, 1), Delivery::Synchronous),
                  c.expected);
    }
}

TEST_F(DspDeviceTest, OversizedPayloadIsRefused) {
    device_->EnableSend();
    const Bytes big(kMaxPayload + 1, 0);
    // Both delivery paths check the size before anything is written or queued.
    EXPECT_EQ(device_->deliver(1, 6, 0xBB, big, Delivery::Synchronous), DspResult::Refused);
    EXPECT_EQ(device_->deliver(1, 6, 0xBB, big, Delivery::Queued), DspResult::Refused);
    EXPECT_EQ(log_->writeCount(), 0u);
}

TEST_F(DspDeviceTest, ShutdownDropsQueuedCommandsUnsentAndEndsTheWorkerLast) {
    // The directory name carries the process id, so test runs that happen at the same time do not
    // share a log file.
    const auto dir =
        std::filesystem::temp_directory_path() / ("oberin_drain_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(debug_log::enable(dir / "save.log", false));
    // Real time: the first command's read waits for an answer that never comes, so the next
    // two stay queued until the device is destroyed.
    makeDevice(systemClock());
    device_->EnableSend();
    const std::uint8_t value = 7;
    // The worker takes this command, writes it, and then waits for an answer that never comes.
    device_->deliver(1, 2, 0xBB, std::span(&value, 1), Delivery::Queued);
    ASSERT_TRUE(log_->waitForWrites(1));
    device_->deliver(1, 3, 0xBB, std::span(&value, 1), Delivery::Queued);
    device_->deliver(1, 4, 0xBB, std::span(&value, 1), Delivery::Queued);
    // The device is destroyed while its worker is still waiting, so the last two commands must
    // never be written.
    device_.reset();
    debug_log::disable();

    EXPECT_EQ(log_->writeCount(), 1u);
    std::ifstream in(dir / "save.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::filesystem::remove_all(dir);
    // The last three lines must be the "get" lines of the two queued commands, in queue order, and
    // then the worker's end line.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "McuCmdThread end");
    EXPECT_EQ(lines[lines.size() - 3],
              "get mcmd 0x01 subcmd 0x03 optype 0xbb len 0x01 cmd_data[0](0x07) ");
    EXPECT_EQ(lines[lines.size() - 2],
              "get mcmd 0x01 subcmd 0x04 optype 0xbb len 0x01 cmd_data[0](0x07) ");
}

TEST_F(DspDeviceTest, CloseBreaksIntoAReadInProgress) {
    makeDevice(systemClock());
    // The handshake is expected to end with NotOpen, because the close breaks into its read.
    std::thread reader([&] { EXPECT_EQ(device_->Hand_Connect(), DspResult::NotOpen); });
    ASSERT_TRUE(log_->waitForWrites(1));
    // The handshake's read waits up to 10 s; the close takes the exchange lock as soon as the
    // read gives up at its next slice, and sends PC_Connect(0) after it.
    device_->CloseHIDDevice(true);
    reader.join();
    EXPECT_FALSE(device_->IsOpen());
    // Only the handshake write, the PC_Connect write and the close appear; no read event comes
    // between them.
    EXPECT_EQ(events(), (std::vector<std::string>{"write 3/8/187", "write 3/31/187", "close"}));
}

}  // namespace
}  // namespace oberin
