#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

#include "device/clock.h"
#include "device/device_identity.h"
#include "device/device_message.h"
#include "device/dsp_command.h"
#include "device/frame.h"
#include "device/hid_transport.h"
#include "device/protocol.h"
#include "device/report_decoder.h"

namespace oberin {

// The device object: owns the link to one unit (real or simulated, through the transport it
// is given), the receive ring and frame parser, the command queue with its worker thread, the
// send-enable flag, the identity members and the report decoders.
//
// Threads. The worker (McuCmdThread) starts in the constructor and ends in the destructor; it
// sleeps on a condition variable while the queue is empty. Any thread may call the public
// functions. One lock (the exchange lock) is held for each whole send-and-read exchange, for
// the worker and for a synchronous caller alike, and also by CloseHIDDevice, so frames never
// interleave on the wire and the handle is never closed under a read. Reads wait in short
// slices, so CloseHIDDevice and the destructor break into a long read within one slice.
//
// Decoded reports are posted to the MessageSink on the thread that read them.
class DspDevice {
public:
    // The read slice: the longest a close waits for a read in progress.
    static constexpr int kReadSliceMs = 20;

    explicit DspDevice(std::unique_ptr<HidTransport> transport, Clock& clock = systemClock());
    ~DspDevice();
    DspDevice(const DspDevice&) = delete;
    DspDevice& operator=(const DspDevice&) = delete;

    // Where decoded reports go; nullptr drops them. Set before connecting; the sink must
    // outlive the device or be replaced first.
    void setMessageSink(MessageSink* sink);

    // --- Link ---
    // Opens the unit (vendor 0483, product 5750), logs its descriptor strings and makes it
    // non-blocking. Returns hid_init's failure code, or hid_set_nonblocking's result; when no
    // unit opens, IsOpen() stays false.
    int OpenHIDDevice();
    bool IsOpen() const;
    // Frames the command and writes it as one output report (payload at most 57 bytes). True
    // when the report was written.
    bool SendCtrlCommand(std::uint8_t mcmd, std::uint8_t subcmd, std::uint8_t optype,
                         std::span<const std::uint8_t> payload);
    // Waits up to timeoutMs for one input report, parses its bytes and dispatches every
    // complete frame to the decoders on this thread. True when at least one byte arrived.
    bool ReadHIDData(int timeoutMs);
    // With notify, sends PC_Connect(0) while the handle is still open; then closes it. Waits for
    // an exchange in progress (a read gives up within one slice), so it must not be called from
    // inside MessageSink::post.
    void CloseHIDDevice(bool notify);
    // Bytes returned by the most recent read; 0 after a time-out, a failure or no handle.
    int lastReadCount() const { return lastReadCount_.load(); }

    // --- Queue and delivery ---
    void EnableSend() { sendEnabled_.store(true); }
    void DisableSend() { sendEnabled_.store(false); }
    bool sendEnabled() const { return sendEnabled_.load(); }
    // The delivery rule of every encoder: with syncMode, send and read on this thread (returns
    // the read's result); otherwise queue the command when sending is enabled (returns true)
    // or drop it (returns false). A payload longer than one frame is dropped (false).
    bool deliver(std::uint8_t mcmd, std::uint8_t subcmd, std::uint8_t optype,
                 std::span<const std::uint8_t> payload, bool syncMode,
                 int timeoutMs = kReadTimeoutMs);
    // One synchronous exchange: send, then read once with the time-out, under the exchange
    // lock. Returns the read's result: true when any report arrived.
    bool exchange(const DspCommand& command, int timeoutMs);
    // Queues a command for the worker; never waits for the unit. Ignores the send-enable flag.
    void enqueue(const DspCommand& command);

    // --- Connection and identity ---
    // Announces the PC (1) or its leaving (0). Send-only: no read follows.
    void PC_Connect(std::uint8_t on);
    // The handshake: true when any report arrived within 10 s. Whether the unit accepted it is
    // handshakeAccepted() afterwards; the identity record is posted to the main window.
    bool Hand_Connect();
    // Version queries (500 ms); the flash version is posted, the bootloader version stored.
    // True when a report arrived.
    bool Get_Flash_Version();
    bool Get_Bootloader_Version();

    int model() const { return identity_.model.load(); }
    bool handshakeAccepted() const { return identity_.handshakeAccepted.load(); }
    std::uint8_t bootloaderVersion() const { return identity_.bootloaderVersion.load(); }
    int outputChannelCount() const { return identity_.outputChannelCount.load(); }
    int inputChannelCount() const { return identity_.inputChannelCount.load(); }
    int expectedModel() const { return identity_.expectedModel.load(); }
    void setOutputChannelCount(int n) { identity_.outputChannelCount.store(n); }
    void setInputChannelCount(int n) { identity_.inputChannelCount.store(n); }
    void setExpectedModel(int m) { identity_.expectedModel.store(m); }

    // Routes one frame to its decoder (used by the parser; public for tests).
    void DispatchFrame(std::uint8_t mcmd, std::span<const std::uint8_t> body);

private:
    class SinkProxy;

    bool sendLocked(std::uint8_t mcmd, std::uint8_t subcmd, std::uint8_t optype,
                    std::span<const std::uint8_t> payload);
    bool readLocked(int timeoutMs);
    void McuCmdThread();
    static void logCommand(const DspCommand& c);

    Clock& clock_;
    std::unique_ptr<HidTransport> transport_;
    DeviceIdentity identity_;
    std::atomic<MessageSink*> sink_{nullptr};
    std::unique_ptr<SinkProxy> sinkProxy_;

    // Held for each whole exchange and by CloseHIDDevice.
    std::mutex exchangeMutex_;
    // Set while a close or the destructor waits for the exchange lock: reads stop at the next
    // slice.
    std::atomic<bool> abortReads_{false};
    std::atomic<bool> open_{false};
    std::atomic<int> lastReadCount_{0};
    int handleNumber_ = 0;  // counts opens; stands for the handle value in the log
    // Receive side, touched only under the exchange lock.
    std::array<std::uint8_t, kOutputReportSize> receiveBuffer_{};
    std::array<std::uint8_t, 1024> ring_{};
    std::size_t ringWrite_ = 0;
    std::size_t ringRead_ = 0;
    FrameParser parser_;

    // Queue and worker.
    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<DspCommand> queue_;
    bool running_ = true;  // under queueMutex_
    std::atomic<bool> sendEnabled_{false};
    std::thread worker_;
};

}  // namespace oberin
