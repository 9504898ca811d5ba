#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <initializer_list>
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
// Decoded reports are posted to the MessageSink on the thread that read them.
class DspDevice {
public:
    // The read slice: the longest a close waits for a read in progress.
    static constexpr int kReadSliceMs = 20;

    explicit DspDevice(std::unique_ptr<HidTransport> transport, Clock& clock = systemClock());
    ~DspDevice();
    DspDevice(const DspDevice&) = delete;
    DspDevice& operator=(const DspDevice&) = delete;

    // Where decoded reports go; nullptr drops them. Once this returns, the previous sink is no
    // longer used by any thread and may be destroyed.
    void setMessageSink(MessageSink* sink);

    // --- Link ---
    // Opens the unit (vendor 0483, product 5750), logs its descriptor strings and makes it
    // non-blocking; the frame parser starts afresh. Returns hid_init's failure code, or
    // hid_set_nonblocking's result; when no unit opens, IsOpen() stays false.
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
    // A write still waiting for the same target (command_target.h) is replaced in place: the
    // unit ends with the latest value and writes to other targets keep their order.
    void enqueue(const DspCommand& command);

    // --- Connection and identity ---
    // Announces the PC (1) or its leaving (0). Send-only: no read follows.
    void PC_Connect(std::uint8_t on);
    // The handshake: forgets the last handshake's results, then reads until the handshake
    // answer comes or 10 s pass; reports that come first take their normal path. True when the
    // answer came. Whether the unit accepted it is handshakeAccepted() afterwards; the identity
    // record (or the refusal) is posted to the main window.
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

    // ===== Command set: parameter writes, read requests, scene, KTV, calibration and system
    // commands. Each logs its line and delivers one frame. Writes with a syncMode follow the
    // delivery rule of deliver(); the others are synchronous. Every one returns false when it
    // was refused (the values do not fit its buffer or fewer values were given than the range
    // asks for: a log line, nothing sent), dropped (queued while sending is disabled) or, when
    // synchronous, not answered within its time-out; queued commands return true.

    // --- Parameter writes (group 1), dsp_writes.cpp ---
    bool Source_Switch_Ctrl(std::uint8_t sourceCode, bool syncMode);
    // value: 6 minus the volume in dB.
    bool Main_Volume_Ctrl(std::int8_t value, bool syncMode);
    bool Subwoofer_Volume_Ctrl(std::int8_t value, bool syncMode);
    bool Mute_Ctrl(std::uint8_t mute, bool syncMode);
    // filter: 2 high-pass, 1 low-pass; slope 0 for a bypassed filter.
    bool Filter_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                     std::uint8_t filter, std::uint16_t frequency, std::uint8_t slope,
                     std::uint8_t type, bool syncMode);
    bool EQ_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel, std::uint8_t band,
                 std::uint16_t frequency, float q, float gain, bool syncMode);
    // The range commands carry one value per channel from first to last inclusive.
    bool Delay_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first, std::uint8_t last,
                    std::span<const float> delaysMs, bool syncMode);
    bool Trim_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first, std::uint8_t last,
                   std::span<const float> gainsDb, bool syncMode);
    bool Mute_Ch_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                      std::uint8_t last, std::span<const std::uint8_t> mutes, bool syncMode);
    bool Phase_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first, std::uint8_t last,
                    std::span<const std::uint8_t> phases, bool syncMode);
    // Mask width by the input channel count at the time of the call.
    bool Mix_Ch_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first, std::uint8_t last,
                     std::span<const std::uint32_t> masks, bool syncMode);
    bool Remap_Ch_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t outputChannel,
                       std::span<const std::uint8_t> inputs, std::uint8_t count, bool syncMode);
    bool CH_Type_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                      std::uint8_t last, std::span<const std::uint8_t> types, bool syncMode);
    // The link commands: count pairs of (from channel, to channel), 2 x count bytes.
    bool CH_Link_Ctrl(std::uint8_t scene, std::uint8_t link, std::uint8_t count,
                      std::span<const std::uint8_t> pairs, bool syncMode);
    bool CH_Lock_Ctrl(std::uint8_t scene, std::uint8_t lock, bool syncMode);
    // The channel is only logged, not sent.
    bool DSP_Bypass_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                         std::uint8_t bypass, bool syncMode);
    bool PEQ_Reset_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t count,
                        std::span<const std::uint8_t> channels, bool syncMode);
    bool PEQ_Bypass_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                         std::uint8_t last, std::span<const std::uint8_t> bypass, bool syncMode);
    bool Input_Trim_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                         std::uint8_t last, std::span<const std::uint8_t> gains, bool syncMode);
    bool Mute_Input_Ch_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                            std::uint8_t last, std::span<const std::uint8_t> mutes, bool syncMode);
    bool Input_Phase_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                          std::uint8_t last, std::span<const std::uint8_t> phases, bool syncMode);
    // One value of each array per band from firstBand to lastBand; frequencies by their low
    // 16 bits.
    bool Input_EQ_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                       std::uint8_t firstBand, std::uint8_t lastBand,
                       std::span<const std::uint32_t> frequencies, std::span<const float> qs,
                       std::span<const float> gains, bool syncMode);
    bool Input_Mix_Trim_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t inputChannel,
                             std::uint8_t firstOutput, std::uint8_t lastOutput,
                             std::span<const std::uint8_t> trims, bool syncMode);
    bool Input_Ch_Threshold_Ctrl(std::int8_t thresholdDb, bool syncMode);
    bool CH_Trim_Link_Ctrl(std::uint8_t scene, std::uint8_t link, std::uint8_t count,
                           std::span<const std::uint8_t> pairs, bool syncMode);
    bool CH_Delay_Link_Ctrl(std::uint8_t scene, std::uint8_t link, std::uint8_t count,
                            std::span<const std::uint8_t> pairs, bool syncMode);

    // --- Read requests (group 1), dsp_reads.cpp: synchronous, true when a report arrived ---
    bool Get_Source_Config();  // 500 ms
    bool Get_Source();
    bool Get_Main_Volume();
    bool Get_Subwoofer_Volume();
    bool Get_Mute();
    bool Get_Filter(std::uint8_t scene, std::uint8_t source, std::uint8_t first, std::uint8_t last);
    bool Get_EQ(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                std::uint8_t firstBand, std::uint8_t lastBand);
    bool Get_Delay(std::uint8_t scene, std::uint8_t source, std::uint8_t first, std::uint8_t last);
    bool Get_Trim(std::uint8_t scene, std::uint8_t source, std::uint8_t first, std::uint8_t last);
    bool Get_Mute_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                     std::uint8_t last);
    bool Get_Phase(std::uint8_t scene, std::uint8_t source, std::uint8_t first, std::uint8_t last);
    bool Get_Mix_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first, std::uint8_t last);
    bool Get_Remap_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                      std::uint8_t last);
    bool Get_CH_Type(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                     std::uint8_t last);
    bool Get_CH_Link(std::uint8_t scene);
    bool Get_CH_Lock(std::uint8_t scene);
    bool Get_All_Bypass(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                        std::uint8_t last);
    bool Get_PEQ_Reset(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                       std::uint8_t last);
    bool Get_PEQ_Bypass(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                        std::uint8_t last);
    bool Get_Input_Trim(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                        std::uint8_t last);
    bool Get_Mute_Input_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                           std::uint8_t last);
    bool Get_Input_Phase(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                         std::uint8_t last);
    bool Get_Input_EQ(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                      std::uint8_t firstBand, std::uint8_t lastBand);
    bool Get_Input_Mix_CH_Trim(std::uint8_t scene, std::uint8_t source, std::uint8_t inputChannel,
                               std::uint8_t firstOutput, std::uint8_t lastOutput);
    // These two follow the delivery rule (the noise dialog queues Get_Input_Noise).
    bool Get_Input_Threshold(std::uint8_t scene, std::uint8_t source, bool syncMode);
    bool Get_Input_Noise(std::uint8_t firstInput, std::uint8_t lastInput, bool syncMode);
    bool Get_CH_Trim_Link(std::uint8_t scene);
    bool Get_CH_Delay_Link(std::uint8_t scene);

    // --- Scene commands (group 2), dsp_scene_commands.cpp: synchronous, 10 s ---
    bool SaveScene(std::uint8_t scene, std::uint8_t immediately);
    // to 0 makes scene `from` live; to 255 makes it readable under its own number.
    bool ReadScene(std::uint8_t from, std::uint8_t to);
    bool DeleteScene(std::uint8_t scene);
    // The first `length` bytes of `name`, at most 30.
    bool SetSceneName(std::uint8_t scene, std::span<const std::uint8_t> name, std::uint8_t length);
    bool Get_Scene_Name(std::uint8_t scene);
    // The first `length` bytes of `data` at offset `start` of the scene's data, at most 53.
    bool SetSceneProfile(std::uint8_t scene, std::uint16_t start,
                         std::span<const std::uint8_t> data, std::uint8_t length);
    bool GetSceneProfile(std::uint8_t scene, std::uint16_t start, std::uint8_t length);
    bool Get_Current_Scene();

    // --- KTV effects (group 7), dsp_ktv_commands.cpp: writes by the delivery rule, reads
    // synchronous, 10 s ---
    bool KTV_Mic_Vol_Ctrl(std::uint8_t value, bool syncMode);
    bool KTV_Music_Vol_Ctrl(std::uint8_t value, bool syncMode);
    bool KTV_Howling_Ctrl(std::uint8_t value, bool syncMode);
    bool KTV_Echo_Level_Ctrl(std::uint8_t value, bool syncMode);
    bool KTV_Echo_Delay_Ctrl(std::uint16_t value, bool syncMode);
    bool KTV_Reverb_Level_Ctrl(std::uint8_t value, bool syncMode);
    bool KTV_Reverb_Time_Ctrl(std::uint8_t value, bool syncMode);
    bool KTV_Voice_Changer_Ctrl(std::uint8_t value, bool syncMode);
    bool KTV_Bass_Gain_Ctrl(std::int8_t value, bool syncMode);
    bool KTV_Treble_Gain_Ctrl(std::int8_t value, bool syncMode);
    bool Get_KTV_Mic_Vol();
    bool Get_KTV_Music_Vol();
    bool Get_KTV_Howling();
    bool Get_KTV_Echo_Level();
    bool Get_KTV_Echo_Delay();
    bool Get_KTV_Reverb_Level();
    bool Get_KTV_Reverb_Time();
    bool Get_KTV_Voice_Changer();
    bool Get_KTV_Bass_Gain();
    bool Get_KTV_Treble_Gain();

    // --- Calibration (group 1), dsp_calibration_commands.cpp: the three writes by the delivery
    // rule, the requests synchronous, 10 s ---
    bool IRC_Ctrl(std::uint8_t on, std::uint16_t ircch, std::uint8_t eqmode, bool syncMode);
    bool IRC_Get();
    bool IRC_Get_Distance(std::uint8_t first, std::uint8_t last);
    bool IRC_Get_Trim(std::uint8_t first, std::uint8_t last);
    bool IRC_Get_EQ(std::uint8_t channel, std::uint8_t firstBand, std::uint8_t lastBand);
    bool IRC_Get_Spk_Size(std::uint8_t first, std::uint8_t last);
    bool IRC_Get_Spk_Phase(std::uint8_t first, std::uint8_t last);
    bool IRC_Get_Spk_Level(std::uint8_t first, std::uint8_t last);
    bool IRC_Get_Spectrum(std::uint8_t channel, std::uint8_t firstBand, std::uint8_t lastBand);
    bool IRC_Get_Noise_Level(std::uint8_t first, std::uint8_t last);
    bool IRC_Get_RTA();
    bool IRC_Set_Test_Mic(std::uint8_t on, bool syncMode);
    bool IRC_Sel_Test_Module(std::uint8_t module, bool syncMode);

    // --- System commands (group 3), dsp_system_commands.cpp ---
    bool Set_Power_Off_Time(std::uint16_t milliseconds, bool syncMode);
    bool Get_Delay_Power_Off_Time();  // 500 ms
    // The first `length` bytes of `password`, at most 27; the log never shows them.
    bool SetPWD(std::span<const std::uint8_t> password, std::uint8_t length);
    bool Get_PWD();
    bool Factory_Default_Ctrl();  // 30 s
    // ===== End of the command set.

    // Routes one frame to its decoder (used by the parser; public for tests).
    void DispatchFrame(std::uint8_t mcmd, std::span<const std::uint8_t> body);

private:
    class SinkProxy;

    // The shared shapes of the command set: a synchronous request with a few payload bytes, a
    // range request (scene, source, first, last), the range writes of one byte per channel
    // (logEntry writes the command's line for each channel, given its number and its position
    // in the range) and the three link writes (scene, link, count, count channel pairs).
    bool request(std::uint8_t mcmd, std::uint8_t subcmd,
                 std::initializer_list<std::uint8_t> payload, int timeoutMs = kReadTimeoutMs);
    bool requestRange(std::uint8_t item, std::uint8_t scene, std::uint8_t source,
                      std::uint8_t first, std::uint8_t last);
    using RangeEntryLog = void (*)(std::uint8_t scene, std::uint8_t source, int channel,
                                   int position, std::uint8_t value);
    bool writeByteRange(const char* command, std::uint8_t item, std::uint8_t scene,
                        std::uint8_t source, std::uint8_t first, std::uint8_t last,
                        std::span<const std::uint8_t> values, bool syncMode,
                        RangeEntryLog logEntry);
    bool writeLinks(const char* command, std::uint8_t item, std::uint8_t scene, std::uint8_t link,
                    std::uint8_t count, std::span<const std::uint8_t> pairs, bool syncMode);
    bool writeKtv(std::uint8_t item, std::span<const std::uint8_t> value, bool syncMode);
    bool requestKtv(std::uint8_t item);

    bool sendLocked(std::uint8_t mcmd, std::uint8_t subcmd, std::uint8_t optype,
                    std::span<const std::uint8_t> payload);
    bool readLocked(int timeoutMs);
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
    std::thread worker_;
};

}  // namespace oberin
