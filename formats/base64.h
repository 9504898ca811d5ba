#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace oberin {

// Standard Base64 (A-Z a-z 0-9 + /, "=" padding).
std::string base64Encode(std::span<const uint8_t> bytes);

// Decodes into `out` and returns the number of bytes written; stops at the first character
// outside the alphabet (padding included) and when `out` is full.
size_t base64Decode(std::string_view text, std::span<uint8_t> out);

}  // namespace oberin
