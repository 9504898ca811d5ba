#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "device/clock.h"
#include "device/command_args.h"
#include "device/device_identity.h"
#include "device/dsp_command.h"
#include "device/dsp_result.h"
#include "device/frame.h"
#include "device/hid_transport.h"
#include "device/protocol.h"
#include "device/report_decoder.h"
#include "device/unit_event_sink.h"
#include "device/upgrade_status.h"

namespace oberin {

struct CommandDef;

// The device object: owns the link to one unit (real or simulated, through the transport it
// is given), the frame parser of the receive side, the command queue with its worker thread, the
// send-enable flag, the identity members and the report decoders.
//
// Threads. The worker (McuCmdThread) starts in the constructor and ends in the destructor; it
// sleeps on a condition variable while the queue is empty. Any thread may call the public
// functions. One lock (the exchange lock) is held for each whole send-and-read exchange, for
// the worker and for a synchronous caller alike, and also by CloseHIDDevice, so frames never
// interleave on the wire and the handle is never closed under a read. Reads wait in short
// slices, so CloseHIDDevice and the destructor break into a long read within one slice.
//
// Decoded reports are published to the UnitEventSink on the thread that read them.
class DspDevice {
public:
    // The read slice: the longest a close waits for a read in progress.
    static constexpr int kReadSliceMs = 20;

    explicit DspDevice(std::unique_ptr<HidTransport> transport, Clock& clock = systemClock());
    ~DspDevice();
    DspDevice(const DspDevice&) = delete;
    DspDevice& operator=(const DspDevice&) = delete;

    // Where decoded records go; nullptr drops them. Once this returns, the previous sink is no
    // longer used by any thread and may be destroyed.
    void setEventSink(UnitEventSink* sink);
    // The time the device waits by, for the threads that work the unit through it.
    Clock& clock() { return clock_; }

    // --- Link ---
    // Opens the unit (vendor 0483, product 5750), logs its descriptor strings and makes it
    // non-blocking; the frame parser starts afresh. Ok when the unit is open (IsOpen() is then
    // true), NotOpen when hid_init failed or no unit answers to the ids. A unit that cannot be
    // made non-blocking is still open: every read waits with a time-out anyway.
    DspResult OpenHIDDevice();
    bool IsOpen() const;
    // Frames the command and writes it as one output report. Ok when the report was written,
    // Refused for a payload longer than one frame (57 bytes), NotOpen without a unit or when
    // the write failed.
    DspResult SendCtrlCommand(std::uint8_t mcmd, std::uint8_t subcmd, std::uint8_t optype,
                              std::span<const std::uint8_t> payload);
    // Waits up to timeoutMs for one input report, parses its bytes and dispatches every
    // complete frame to the decoders on this thread. Ok when at least one byte arrived,
    // NoAnswer after the time-out, NotOpen without a unit, when the read failed or when a
    // close broke into it.
    DspResult ReadHIDData(int timeoutMs);
    // With notify, sends PC_Connect(0) while the handle is still open; then closes it. Waits for
    // an exchange in progress (a read gives up within one slice), so it must not be called from
    // inside UnitEventSink::publish.
    void CloseHIDDevice(bool notify);
    // Bytes returned by the most recent read; 0 after a time-out, a failure or no handle.
    int lastReadCount() const { return lastReadCount_.load(); }

    // --- Queue and delivery ---
    void EnableSend() { sendEnabled_.store(true); }
    void DisableSend() { sendEnabled_.store(false); }
    bool sendEnabled() const { return sendEnabled_.load(); }
    // The delivery rule of every encoder. Synchronous: send and read on this thread and return
    // the exchange's result. Queued: hand the command to the worker when sending is enabled
    // (Queued) or drop it (Dropped). A payload longer than one frame is Refused.
    // `answerOp`: see exchange().
    DspResult deliver(std::uint8_t mcmd, std::uint8_t subcmd, std::uint8_t optype,
                      std::span<const std::uint8_t> payload, Delivery delivery,
                      int timeoutMs = kReadTimeoutMs,
                      std::optional<std::uint8_t> answerOp = std::nullopt);
    // One synchronous exchange: send, then read with the time-out, under the exchange lock.
    // Without `answerOp` the first report read ends it; with it, the reading goes on until a
    // frame of the command's group and item with that operation (or the unit's acknowledgement
    // of the command) comes, so that a report about another item is never taken for the answer
    // (it still takes its normal path). Ok when the answer arrived, UnitRefused when it was
    // the unit's not-ready acknowledgement of this command, NoAnswer after the time-out,
    // NotOpen when there is no unit or the write or read failed.
    DspResult exchange(const DspCommand& command, int timeoutMs,
                       std::optional<std::uint8_t> answerOp = std::nullopt);
    // Queues a command for the worker; never waits for the unit. Ignores the send-enable flag.
    // A write still waiting for the same target (command_target.h) is replaced in place: the
    // unit ends with the latest value and writes to other targets keep their order.
    void enqueue(const DspCommand& command);

    // --- Connection and identity ---
    // Announces the PC (1) or its leaving (0). Send-only: no read follows; the result is the
    // write's.
    DspResult PC_Connect(std::uint8_t on);
    // The handshake: forgets the last handshake's results, then reads until the handshake
    // answer comes or 10 s pass; reports that come first take their normal path. Ok when the
    // answer came, NoAnswer when it did not, NotOpen without a unit. Whether the unit accepted
    // it is handshakeAccepted() afterwards; the identity record (or the refusal) is published.
    DspResult Hand_Connect();

    int model() const { return identity_.model.load(); }
    bool handshakeAccepted() const { return identity_.handshakeAccepted.load(); }
    // The last handshake was answered, accepted or refused.
    bool handshakeAnswered() const { return identity_.handshakeAnswered.load(); }
    std::uint8_t bootloaderVersion() const { return identity_.bootloaderVersion.load(); }
    int outputChannelCount() const { return identity_.outputChannelCount.load(); }
    int inputChannelCount() const { return identity_.inputChannelCount.load(); }
    int expectedModel() const { return identity_.expectedModel.load(); }
    void setOutputChannelCount(int n) { identity_.outputChannelCount.store(n); }
    void setInputChannelCount(int n) { identity_.inputChannelCount.store(n); }
    void setExpectedModel(int m) { identity_.expectedModel.store(m); }

    // ===== Command set. Every command is a row of the command table (device/command_table.h):
    // its frame, arguments, log line, encoder, time-out and how it is exchanged.
    //
    // Runs one command of the table with its arguments (in the row's order and kinds): logs
    // its line, lays out its payload and exchanges one frame as the row says. A row the
    // caller may queue follows the delivery rule of deliver(); the others ignore `delivery`.
    // Says what happened: Refused when the arguments do not match the row, or its values do
    // not fit its buffer or are fewer than its range asks for (a log line, nothing sent),
    // Dropped when queued while sending is disabled, Queued when handed to the worker, and for
    // a synchronous call the exchange's result (Ok, UnitRefused, NoAnswer or NotOpen).
    DspResult call(const CommandDef& definition, std::span<const CommandArg> args,
                   Delivery delivery);

    // The named operations over this link are UnitCommands' (device/unit_commands.h).

    // --- Firmware upgrade ---
    // What the unit's acknowledgements of a firmware transfer change (moved by the decoders);
    // the transfer itself is FirmwareTransfer's, over this link.
    UpgradeStatus& upgradeStatus() { return upgrade_; }
    UpgradeState upgradeState() const { return upgrade_.state.load(); }
    ImageKind imageKind() const { return upgrade_.kind.load(); }
    // Whether the link is to the simulated unit (which alone may take its test images).
    bool simulatedLink() const;
    // A transfer's start re-reads the bootloader version and takes no frame from before it for
    // its acknowledgement.
    void forgetBootloaderVersion() { identity_.bootloaderVersion.store(0); }
    void discardReceived();

    // Routes one frame to its decoder (used by the parser; public for tests).
    void DispatchFrame(std::uint8_t mcmd, std::span<const std::uint8_t> body);

private:
    class SinkProxy;

    DspResult sendLocked(std::uint8_t mcmd, std::uint8_t subcmd, std::uint8_t optype,
                         std::span<const std::uint8_t> payload);
    // Reads once; `answering`, when given, is the command whose acknowledgement decides between
    // Ok and UnitRefused; with `answerOp` too, reads on until its answer came (exchange()).
    DspResult readLocked(int timeoutMs, const DspCommand* answering = nullptr,
                         std::optional<std::uint8_t> answerOp = std::nullopt);
    // Waits until `deadline` for one input report in short slices: its byte count, 0 at the
    // deadline, -1 when the read failed or a close broke into it.
    int readReportLocked(Clock::time_point deadline);
    void McuCmdThread();
    static void logCommand(const DspCommand& c);

    Clock& clock_;
    std::unique_ptr<HidTransport> transport_;
    DeviceIdentity identity_;
    std::unique_ptr<SinkProxy> sinkProxy_;

    // Held for each whole exchange and by CloseHIDDevice.
    std::mutex exchangeMutex_;
    // Set while a close or the destructor waits for the exchange lock: reads stop at the next
    // slice.
    std::atomic<bool> abortReads_{false};
    std::atomic<bool> open_{false};
    std::atomic<int> lastReadCount_{0};
    int handleNumber_ = 0;  // counts opens; stands for the handle value in the log
    // Receive side, touched only under the exchange lock. The parser starts afresh at each open.
    std::array<std::uint8_t, kOutputReportSize> receiveBuffer_{};
    FrameParser parser_;

    // Queue and worker.
    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<DspCommand> queue_;
    bool running_ = true;  // under queueMutex_
    std::atomic<bool> sendEnabled_{false};

    // The state a firmware transfer's acknowledgements move on.
    UpgradeStatus upgrade_;

    std::thread worker_;
};

}  // namespace oberin
