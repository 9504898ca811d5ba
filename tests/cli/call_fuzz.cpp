// Arbitrary calls of any row of the command table into every encoder of the device, so the
// sanitizer build sees each encoder with any values, lists of any length and any floats. A
// first byte of 0xFF makes the rest a command line (space-separated) for the argument parser.
// Either way nothing outside the unit's limits may reach an encoder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cli/call_command.h"
#include "device/legal_args.h"
#include "device/unit_limits.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_transport.h"

namespace {

using namespace oberin;
using namespace oberin::cli;

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
    std::uint8_t byte() { return at_ < data_.size() ? data_[at_++] : 0; }
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() << 8 | byte()); }
    float real() {
        const std::array<std::uint8_t, 4> b{byte(), byte(), byte(), byte()};
        float f = 0;
        std::memcpy(&f, b.data(), sizeof f);
        return f;
    }
    std::size_t listLength() { return byte() % 64; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

ArgValue makeValue(ArgKind kind, Reader& r) {
    ArgValue v;
    v.kind = kind;
    switch (kind) {
        case ArgKind::Byte:
            v.integer = r.byte();
            break;
        case ArgKind::SignedByte:
            v.integer = static_cast<std::int8_t>(r.byte());
            break;
        case ArgKind::Word:
            v.integer = r.word();
            break;
        case ArgKind::Real:
            v.real = r.real();
            break;
        case ArgKind::Bytes:
            for (std::size_t n = r.listLength(); n > 0; --n) {
                v.bytes.push_back(r.byte());
            }
            break;
        case ArgKind::Reals:
            for (std::size_t n = r.listLength(); n > 0; --n) {
                v.reals.push_back(r.real());
            }
            break;
        case ArgKind::Words:
        case ArgKind::Masks:
            for (std::size_t n = r.listLength(); n > 0; --n) {
                v.words.push_back(r.word());
            }
            break;
    }
    return v;
}

struct Rig {
    Rig() {
        device.setEventSink(&sink);
        device.OpenHIDDevice();
    }
    ~Rig() {
        device.setEventSink(nullptr);
        std::fclose(sinkFile);
    }
    FakeClock clock;
    std::shared_ptr<testing_support::ScriptedTransport::Log> log =
        std::make_shared<testing_support::ScriptedTransport::Log>();
    RecordingSink sink;
    DspDevice device{std::make_unique<testing_support::ScriptedTransport>(log, clock), clock};
    std::FILE* sinkFile = std::fopen("/dev/null", "w");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    const std::span<const std::uint8_t> input(data, size);
    if (!input.empty() && input[0] == 0xFF) {
        std::vector<std::string> args(1);
        for (std::uint8_t b : input.subspan(1)) {
            if (b == ' ') {
                args.emplace_back();
            } else {
                args.back() += static_cast<char>(b);
            }
        }
        std::string error;
        // The parser refuses a value outside its limit: none reaches an encoder.
        const std::uint64_t outside = valuesOutsideLimits();
        if (const auto calls = parseCalls(args, rig.device.inputChannelCount(), error)) {
            runCalls(rig.device, rig.sink, *calls, rig.sinkFile, rig.sinkFile);
        }
        if (valuesOutsideLimits() != outside) {
            __builtin_trap();
        }
    } else {
        Reader r(input);
        const CommandDef& command = kCommandTable[r.byte() % kCommandTable.size()];
        const int inputs = 1 + r.byte() % 16;
        rig.device.setInputChannelCount(inputs);
        std::vector<ArgValue> values;
        for (std::size_t i = 0; i < command.argCount(); ++i) {
            values.push_back(makeValue(command.args[i].kind, r));
        }
        std::vector<CommandArg> views;
        for (const ArgValue& v : values) {
            views.push_back(v.view());
        }
        // An encoder that reads its arguments other than its row declares them is a fault.
        const CommandArgs args(views);
        encodeCommand(command, args, inputs);
        if (args.misused()) {
            __builtin_trap();
        }
        // Any values at all reach encodeCommand here; what it hands the encoders is held within
        // the row's limits, so encoding that once more finds nothing outside.
        const LegalArgs legal(command, args);
        const std::uint64_t outside = valuesOutsideLimits();
        encodeCommand(command, legal.args(), inputs);
        if (valuesOutsideLimits() != outside) {
            __builtin_trap();
        }
        rig.device.call(command, views, Delivery::Synchronous);
        rig.device.setInputChannelCount(4);
    }
    (void)rig.sink.take();
    std::lock_guard lock(rig.log->mutex);
    rig.log->writes.clear();
    rig.log->events.clear();
    return 0;
}
