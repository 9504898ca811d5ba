#pragma once

#include <cstdint>
#include <string_view>

namespace oberin {

// How a command reaches the unit: handed to the worker's queue (the caller never waits for the
// unit), or sent and answered on the calling thread.
enum class Delivery : std::uint8_t { Queued, Synchronous };

// What became of one call of the device.
enum class DspResult : std::uint8_t {
    Ok,           // sent, and the unit answered (or, for a send-only command, the report went out)
    Queued,       // handed to the worker; what the unit makes of it is not known to the caller
    Refused,      // not sent: its values do not fit its buffer or one frame, or are too few
    Dropped,      // not sent: queued while sending to the unit is disabled
    NoAnswer,     // sent, but no answer came within its time-out
    UnitRefused,  // sent, and the unit acknowledged it as not ready
    NotOpen,      // not sent or not answered: no unit is open, or the link to it failed
};

// Ok or Queued: the call did what was asked as far as the caller can know.
constexpr bool succeeded(DspResult result) {
    return result == DspResult::Ok || result == DspResult::Queued;
}

// One English sentence saying what happened, for messages to the user.
std::string_view describe(DspResult result);

}  // namespace oberin
