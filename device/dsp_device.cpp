// DspDevice: the link (open, send, read, close) and the command queue with its worker.
#include "device/dsp_device.h"

#include <algorithm>
#include <string>

#include "common/debug_log.h"
#include "device/command_table.h"
#include "device/command_target.h"
#include "device/report_dump.h"

namespace oberin {

// Forwards to whichever sink is set. Posting and replacing take one lock, so once
// setEventSink returns the old sink is no longer in use on any thread.
class DspDevice::SinkProxy final : public UnitEventSink {
public:
    void publish(UnitRecord record) override {
        std::lock_guard lock(mutex_);
        if (target_ != nullptr) {
            target_->publish(std::move(record));
        }
    }
    void set(UnitEventSink* target) {
        std::lock_guard lock(mutex_);
        target_ = target;
    }

private:
    std::mutex mutex_;
    UnitEventSink* target_ = nullptr;
};

DspDevice::DspDevice(std::unique_ptr<HidTransport> transport, Clock& clock)
    : clock_(clock), transport_(std::move(transport)), sinkProxy_(std::make_unique<SinkProxy>()) {
    worker_ = std::thread([this] { McuCmdThread(); });
}

DspDevice::~DspDevice() {
    {
        std::lock_guard lock(queueMutex_);
        running_ = false;
    }
    // A read in progress is given up at its next slice rather than waited out.
    abortReads_.store(true);
    queueChanged_.notify_all();
    worker_.join();
    std::lock_guard lock(exchangeMutex_);
    if (transport_->isOpen()) {
        transport_->close();
    }
}

void DspDevice::setEventSink(UnitEventSink* sink) {
    sinkProxy_->set(sink);
}

DspResult DspDevice::OpenHIDDevice() {
    std::lock_guard lock(exchangeMutex_);
    // A frame left half-parsed by the last session would swallow this session's first answer.
    parser_ = FrameParser{};
    if (transport_->init() < 0) {
        return DspResult::NotOpen;
    }
    if (!transport_->open(kUnitVendorId, kUnitProductId)) {
        OLOG("unable to open device\n");
        open_.store(false);
        return DspResult::NotOpen;
    }
    ++handleNumber_;
    struct StringLine {
        DescriptorString which;
        const char* failure;
    };
    constexpr StringLine kStrings[] = {
        {DescriptorString::Manufacturer, "Unable to read manufacturer string\n"},
        {DescriptorString::Product, "Unable to read product string\n"},
        {DescriptorString::SerialNumber, "Unable to read serial number string\n"},
        {DescriptorString::Indexed1, "Unable to read indexed string 1\n"},
    };
    for (const StringLine& s : kStrings) {
        const auto text = transport_->descriptorString(s.which);
        if (!text) {
            OLOG("%s", s.failure);
        }
        const std::wstring value = text.value_or(L"");
        switch (s.which) {
            case DescriptorString::Manufacturer:
                OLOGW(L"Manufacturer String: %ls\n", value.c_str());
                break;
            case DescriptorString::Product:
                OLOGW(L"Product String: %ls\n", value.c_str());
                break;
            case DescriptorString::SerialNumber:
                OLOGW(L"Serial Number String: (%d) %ls", value.empty() ? 0 : int(value[0]),
                      value.c_str());
                OLOG("\n");
                break;
            case DescriptorString::Indexed1:
                OLOGW(L"Indexed String 1: %ls\n", value.c_str());
                break;
        }
    }
    open_.store(true);
    // The handle stays usable when this fails: every read waits with its own time-out.
    transport_->setNonblocking(true);
    return DspResult::Ok;
}

bool DspDevice::IsOpen() const {
    return open_.load();
}

bool DspDevice::simulatedLink() const {
    return transport_->simulated();
}

void DspDevice::discardReceived() {
    std::lock_guard lock(exchangeMutex_);
    parser_ = FrameParser{};
}

DspResult DspDevice::SendCtrlCommand(std::uint8_t mcmd, std::uint8_t subcmd, std::uint8_t optype,
                                     std::span<const std::uint8_t> payload) {
    std::lock_guard lock(exchangeMutex_);
    return sendLocked(mcmd, subcmd, optype, payload);
}

DspResult DspDevice::ReadHIDData(int timeoutMs) {
    std::lock_guard lock(exchangeMutex_);
    return readLocked(timeoutMs);
}

DspResult DspDevice::exchange(const DspCommand& command, int timeoutMs,
                              std::optional<std::uint8_t> answerOp) {
    std::lock_guard lock(exchangeMutex_);
    const DspResult sent =
        sendLocked(command.mcmd, command.subcmd, command.optype, command.payload());
    // The read follows even after a failed send: it collects any report the unit sent unasked,
    // and with no unit it returns at once. What it brings is no answer to a command that did
    // not go out, though.
    const DspResult answer = readLocked(timeoutMs, &command, answerOp);
    return sent == DspResult::Ok ? answer : sent;
}

DspResult DspDevice::sendLocked(std::uint8_t mcmd, std::uint8_t subcmd, std::uint8_t optype,
                                std::span<const std::uint8_t> payload) {
    if (!open_.load()) {
        return DspResult::NotOpen;
    }
    const auto report = buildOutputReport(mcmd, subcmd, optype, payload);
    if (!report) {
        OLOG("SendCtrlCommand: payload of %zu bytes does not fit one frame\n", payload.size());
        return DspResult::Refused;
    }
    debug_log::logTimeStamp();
    OLOG("SendCtrlCommand\n");
    if (debug_log::enabled()) {
        OLOG("begain to write data to devices:\n%s\n", reportDump(*report).c_str());
    }
    OLOG("set WRITE_ROPRT = TRUE\n");
    if (transport_->write(*report) < 0) {
        OLOG("Write HidDeviceObject = %d errot = %s\n", handleNumber_,
             transport_->lastError().c_str());
        return DspResult::NotOpen;
    }
    OLOG("write data ok! HidDeviceObject = %d\n", handleNumber_);
    debug_log::logTimeStamp();
    return DspResult::Ok;
}

namespace {

// Whether a frame is the unit's acknowledgement of `command` with a status other than READY.
// The unit defines NOT_READY (0x60) besides READY; any other status is no acceptance either.
bool refusesCommand(const Frame& frame, const DspCommand& command) {
    const auto body = frame.body();
    return frame.mcmd == command.mcmd && body.size() > 2 && body[0] == command.subcmd &&
           body[1] == kOpAck && body[2] != kStatusReady;
}

// Whether a frame answers `command` with the operation its row names, or acknowledges it.
bool answersCommand(const Frame& frame, const DspCommand& command, std::uint8_t answerOp) {
    const auto body = frame.body();
    return frame.mcmd == command.mcmd && body.size() > 1 && body[0] == command.subcmd &&
           (answerOp == kAnyOperation || body[1] == answerOp || body[1] == kOpAck);
}

}  // namespace

int DspDevice::readReportLocked(Clock::time_point deadline) {
    // Read in short slices up to the time-out, so a close or shutdown never waits out a long
    // read; a report that comes after the time-out stays with the transport for the next read.
    for (;;) {
        if (abortReads_.load()) {
            OLOG("mHidHandle is NULL\n");
            return -1;
        }
        // Rounded up, so the last part of a millisecond is waited for rather than spun on.
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - clock_.now());
        const int slice =
            static_cast<int>(std::clamp<long long>(remaining.count(), 0, kReadSliceMs));
        const int count =
            transport_->read(std::span(receiveBuffer_).first(kInputReportSize), slice);
        if (count != 0 || clock_.now() >= deadline) {
            return count;
        }
    }
}

DspResult DspDevice::readLocked(int timeoutMs, const DspCommand* answering,
                                std::optional<std::uint8_t> answerOp) {
    const long start = clock_.ticksMs();
    OLOG("ReadHIDData timestart = %ld\n", start);
    if (!open_.load()) {
        OLOG("mHidHandle is NULL\n");
        lastReadCount_.store(0);
        return DspResult::NotOpen;
    }
    const auto deadline = clock_.now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int count = readReportLocked(deadline);
        OLOG("ReadHIDData done timeend-timestart = %ld\n", clock_.ticksMs() - start);
        OLOG("ReadHIDData NumberOfBytesRead = %d\n", count);
        if (count <= 0) {
            lastReadCount_.store(0);
            // A failed read means the link is gone (an unplugged unit, for one).
            return count == 0 ? DspResult::NoAnswer : DspResult::NotOpen;
        }
        lastReadCount_.store(count);
        if (debug_log::enabled()) {
            OLOG("read data: %s\n",
                 reportDump(std::span(receiveBuffer_).first(static_cast<std::size_t>(count)))
                     .c_str());
        }
        // Every byte is parsed as it comes; the parser alone carries a frame split over two
        // reports on to the next read.
        bool refused = false;
        bool answered = answering == nullptr || !answerOp;
        for (const std::uint8_t byte :
             std::span(receiveBuffer_).first(static_cast<std::size_t>(count))) {
            parser_.feed(byte, [&](const Frame& frame) {
                refused = refused || (answering != nullptr && refusesCommand(frame, *answering));
                answered = answered || answersCommand(frame, *answering, *answerOp);
                DispatchFrame(frame.mcmd, frame.body());
            });
        }
        if (answered) {
            return refused ? DspResult::UnitRefused : DspResult::Ok;
        }
        OLOG("ReadHIDData: not the answer to 0x%02x/0x%02x, reading on\n", answering->mcmd,
             answering->subcmd);
    }
}

void DspDevice::CloseHIDDevice(bool notify) {
    abortReads_.store(true);
    std::lock_guard lock(exchangeMutex_);
    abortReads_.store(false);
    if (!open_.load()) {
        return;
    }
    if (notify) {
        // PC_Connect(0), written here under the lock already held.
        constexpr const CommandDef& pcConnect = command("PC_Connect");
        const std::uint8_t on = 0;
        OLOG("PC_Connect = %d\n", on);
        sendLocked(pcConnect.group, pcConnect.item, pcConnect.optype, std::span(&on, 1));
    }
    transport_->close();
    open_.store(false);
    OLOG("CloseHIDDevice!\n");
}

void DspDevice::DispatchFrame(std::uint8_t mcmd, std::span<const std::uint8_t> body) {
    DecodeContext ctx{*sinkProxy_, identity_, upgrade_};
    oberin::DispatchFrame(ctx, mcmd, body);
}

DspResult DspDevice::deliver(std::uint8_t mcmd, std::uint8_t subcmd, std::uint8_t optype,
                             std::span<const std::uint8_t> payload, Delivery delivery,
                             int timeoutMs, std::optional<std::uint8_t> answerOp) {
    const auto command = DspCommand::make(mcmd, subcmd, optype, payload);
    if (!command) {
        OLOG("deliver: payload of %zu bytes does not fit one frame\n", payload.size());
        return DspResult::Refused;
    }
    if (delivery == Delivery::Synchronous) {
        return exchange(*command, timeoutMs, answerOp);
    }
    if (!sendEnabled_.load()) {
        return DspResult::Dropped;
    }
    enqueue(*command);
    return DspResult::Queued;
}

DspResult DspDevice::call(const CommandDef& definition, std::span<const CommandArg> values,
                          Delivery delivery) {
    const CommandArgs args(values);
    bool match = args.size() == definition.argCount();
    for (std::size_t i = 0; match && i < args.size(); ++i) {
        match = argFits(definition.args[i].kind, args[i].kind());
    }
    if (!match) {
        OLOG("%.*s refused: its arguments do not match the command\n",
             static_cast<int>(definition.name.size()), definition.name.data());
        return DspResult::Refused;
    }
    if (definition.exchange == Exchange::Handshake) {
        return Hand_Connect();
    }
    const bool synchronous =
        definition.exchange != Exchange::ByCaller || delivery == Delivery::Synchronous;
    if (!definition.log.empty() && debug_log::enabled()) {
        OLOG("%s", commandLogLine(definition.log, definition, args, synchronous).c_str());
    }
    const auto payload = encodeCommand(definition, args, inputChannelCount());
    if (args.misused()) {
        OLOG("%.*s refused: its encoder reads its arguments wrongly\n",
             static_cast<int>(definition.name.size()), definition.name.data());
        return DspResult::Refused;
    }
    if (!payload) {
        return DspResult::Refused;
    }
    if (definition.exchange == Exchange::SendOnly) {
        return SendCtrlCommand(definition.group, definition.item, definition.optype,
                               payload->bytes());
    }
    // A synchronous call waits for its own answer, when its row names one.
    const auto answerOp = definition.answer.decode != nullptr
                              ? std::optional<std::uint8_t>(definition.answer.optype)
                              : std::nullopt;
    return deliver(definition.group, definition.item, definition.optype, payload->bytes(),
                   synchronous ? Delivery::Synchronous : Delivery::Queued, definition.timeoutMs,
                   answerOp);
}

void DspDevice::enqueue(const DspCommand& command) {
    std::optional<std::size_t> replaced;
    std::size_t waiting = 0;
    {
        std::lock_guard lock(queueMutex_);
        replaced = replaceableWrite(queue_, command);
        if (replaced) {
            queue_[*replaced] = command;
        } else {
            queue_.push_back(command);
        }
        waiting = queue_.size();
    }
    if (replaced) {
        OLOG("queue: write 0x%02x/0x%02x replaces the waiting one to its target (%zu of %zu)\n",
             command.mcmd, command.subcmd, *replaced + 1, waiting);
        return;
    }
    queueChanged_.notify_one();
}

void DspDevice::logCommand(const DspCommand& c) {
    if (!debug_log::enabled()) {
        return;
    }
    std::string line;
    char part[48];
    std::snprintf(part, sizeof part, "get mcmd 0x%02x subcmd 0x%02x optype 0x%02x len 0x%02x ",
                  c.mcmd, c.subcmd, c.optype, c.len);
    line += part;
    for (std::size_t i = 0; i < c.len; ++i) {
        std::snprintf(part, sizeof part, "cmd_data[%zu](0x%02x) ", i, c.payloadBytes[i]);
        line += part;
    }
    OLOG("%s\n", line.c_str());
}

void DspDevice::McuCmdThread() {
    OLOG("McuCmdThread start\n");
    for (;;) {
        DspCommand command;
        {
            std::unique_lock lock(queueMutex_);
            queueChanged_.wait(lock, [&] { return !running_ || !queue_.empty(); });
            if (!running_) {
                break;
            }
            command = queue_.front();
            queue_.pop_front();
        }
        logCommand(command);
        // The result is not looked at: after a time-out the next command goes out, and a late
        // answer is picked up by the next read.
        exchange(command, kReadTimeoutMs);
    }
    // Commands still queued at shutdown are logged and dropped, never sent.
    std::deque<DspCommand> left;
    {
        std::lock_guard lock(queueMutex_);
        left.swap(queue_);
    }
    for (const DspCommand& c : left) {
        logCommand(c);
    }
    OLOG("McuCmdThread end\n");
}

}  // namespace oberin
