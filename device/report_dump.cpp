#include "device/report_dump.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "device/frame.h"
#include "device/protocol.h"

namespace oberin {
namespace {

// Marks the payload bytes of every password frame that starts within `bytes`.
std::vector<bool> secretBytes(std::span<const std::uint8_t> bytes) {
    std::vector<bool> secret(bytes.size(), false);
    // AA 55 LEN mcmd subcmd optype payload...: the payload starts 6 bytes after AA.
    for (std::size_t i = 0; i + 5 < bytes.size(); ++i) {
        if (bytes[i] != kSync1 || bytes[i + 1] != kSync2 || bytes[i + 3] != kGroupSystem ||
            bytes[i + 4] != system_item::kPassword) {
            continue;
        }
        const std::size_t len = bytes[i + 2];
        const std::size_t payload = len > 3 ? len - 3 : 0;
        const std::size_t end = std::min(bytes.size(), i + 6 + payload);
        std::fill(secret.begin() + static_cast<long>(i + 6),
                  secret.begin() + static_cast<long>(end), true);
    }
    return secret;
}

}  // namespace

std::string reportDump(std::span<const std::uint8_t> bytes) {
    const std::vector<bool> secret = secretBytes(bytes);
    std::string text;
    text.reserve(bytes.size() * 3);
    char hex[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (secret[i]) {
            text += "** ";
            continue;
        }
        std::snprintf(hex, sizeof hex, "%02x ", bytes[i]);
        text += hex;
    }
    return text;
}

}  // namespace oberin
