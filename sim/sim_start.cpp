/*
 * Parses a controller firmware version such as "15.0" into its two bytes. It also applies the
 * command-line start options to a unit's identity and leaves the identity's other fields as they
 * were.
 */
#include "sim/sim_start.h"

#include <charconv>

#include "sim/sim_unit.h"

namespace oberin::sim {
namespace {

std::optional<std::uint8_t> parseByte(std::string_view text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // An empty part, a leading sign, trailing text such as a second point, or a value over 255
    // gives no byte.
    if (text.empty() || ec != std::errc{} || ptr != end || value > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace

std::optional<std::array<std::uint8_t, 2>> parseSimFirmwareVersion(std::string_view text) {
    const auto point = text.find('.');
    if (point == std::string_view::npos) {
        return std::nullopt;
    }
    const auto master = parseByte(text.substr(0, point));
    const auto slave = parseByte(text.substr(point + 1));
    if (!master || !slave) {
        return std::nullopt;
    }
    return std::array{*master, *slave};
}

void SimStart::applyTo(SimUnit& unit) const {
    SimIdentity identity = unit.identity();
    if (firmware) {
        identity.masterVersion = (*firmware)[0];
        identity.slaveVersion = (*firmware)[1];
    }
    // Assigned every time, so a start without abnormal clears any earlier refusal.
    identity.refuseHandshake = abnormal;
    unit.setIdentity(identity);
}

}  // namespace oberin::sim
