/*
 * Builds firmware images as byte vectors. A single image is the tag and model bytes, four fixed
 * start bytes, the payload, four trailer bytes, and a big-endian 32-bit sum of everything before
 * it; that is 14 bytes besides the payload. A merged image is two head bytes, a count byte, one
 * big-endian 32-bit size per entry, then the MCU and DSP images back to back. writeFile puts
 * either kind on disk for the parsers.
 */
#pragma once

// Builds firmware image files for the tests: a single image with a correct checksum unless told
// otherwise, and merged files from such images.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "upgrade/image_checksum.h"

namespace oberin::test {

// With these defaults the image is 6 + 40 + 4 + 4 = 54 bytes.
struct SingleImageSpec {
    std::uint8_t tag = 1;
    std::uint8_t model = 34;
    std::size_t payloadSize = 40;
    std::uint8_t trailerFill = 0x5A;
};

// Payload bytes vary with their position so a shifted copy is caught.
inline std::uint8_t payloadByte(std::size_t i) {
    // Wraps modulo 256: i = 0 gives 3, i = 1 gives 10, and i = 37 gives 262, stored as 6.
    return static_cast<std::uint8_t>(i * 7 + 3);
}

// Appends the four bytes most significant first; 0x01A2B3C4 becomes 01 A2 B3 C4.
inline void putBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    const auto bytes = encodeBigEndian32(v);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

inline std::vector<std::uint8_t> singleImage(const SingleImageSpec& layout) {
    // The parsers hand the four fixed bytes after tag and model back as `startBytes`.
    std::vector<std::uint8_t> out{layout.tag, layout.model, 0xA1, 0xB2, 0xC3, 0xD4};
    for (std::size_t i = 0; i < layout.payloadSize; ++i)
        out.push_back(payloadByte(i));
    out.insert(out.end(), 4, layout.trailerFill);
    // The sum covers every byte so far, trailer included, which is all of the finished image
    // except its last four bytes.
    putBigEndian32(out, imageByteSum(out));
    return out;
}

inline std::vector<std::uint8_t> mergedImage(std::uint8_t head0, std::uint8_t head1,
                                             const std::vector<std::uint8_t>& mcu,
                                             const std::vector<std::uint8_t>& dsp,
                                             std::vector<std::uint32_t> extraSizes = {}) {
    std::vector<std::uint32_t> sizes{static_cast<std::uint32_t>(mcu.size()),
                                     static_cast<std::uint32_t>(dsp.size())};
    // Extra sizes are counted and written into the table, but no bytes follow for them, so a
    // parser must not read past the two real images.
    sizes.insert(sizes.end(), extraSizes.begin(), extraSizes.end());
    // The count byte is the table length cast to a byte, so the table occupies bytes 3 to 3 + 4 ×
    // count.
    std::vector<std::uint8_t> out{head0, head1, static_cast<std::uint8_t>(sizes.size())};
    for (std::uint32_t s : sizes)
        putBigEndian32(out, s);
    out.insert(out.end(), mcu.begin(), mcu.end());
    out.insert(out.end(), dsp.begin(), dsp.end());
    return out;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Truncation matters because tests rewrite the same path: a shorter image must not keep the
    // tail of a longer one. Write errors are not reported.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace oberin::test
