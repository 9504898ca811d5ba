// The scene commands of group 2: store, recall, delete and name the unit's stored scenes, and
// move raw scene data. All synchronous.
#include <array>
#include <string>

#include "common/debug_log.h"
#include "device/command_payload.h"
#include "device/dsp_device.h"
#include "device/value_encoding.h"

namespace oberin {
namespace {

// Text bytes for a log line: as far as the first zero byte, with control bytes shown as '.'
// so a name cannot break the log into forged lines.
std::string logText(std::span<const std::uint8_t> bytes) {
    // Builds the text one byte at a time. Bytes from 0x80 up are kept unchanged, so only ASCII
    // control bytes and DEL become '.'. Example: {'A', 0x0A, 'B', 0, 'C'} gives "A.B".
    std::string text;
    for (std::uint8_t b : bytes) {
        if (b == 0) {
            break;
        }
        text += b < 0x20 || b == 0x7F ? '.' : static_cast<char>(b);
    }
    return text;
}

}  // namespace

// Sent synchronously as two bytes, scene then immediately, each passed on unchecked.
DspResult DspDevice::SaveScene(std::uint8_t scene, std::uint8_t immediately) {
    OLOG("SaveScene scene(%d) immediately=%d\n", scene, immediately);
    const std::array<std::uint8_t, 2> p{scene, immediately};
    return deliver(kGroupScene, scene_item::kSave, kOpWrite, p, Delivery::Synchronous);
}

// The payload is from followed by to, so swapping the arguments swaps the scenes in the command.
DspResult DspDevice::ReadScene(std::uint8_t from, std::uint8_t to) {
    OLOG("ReadScene from scene(%d) to scene(%d)\n", from, to);
    const std::array<std::uint8_t, 2> p{from, to};
    return deliver(kGroupScene, scene_item::kRead, kOpWrite, p, Delivery::Synchronous);
}

DspResult DspDevice::DeleteScene(std::uint8_t scene) {
    OLOG("DeleteScene scene(%d)\n", scene);
    const std::array<std::uint8_t, 1> p{scene};
    return deliver(kGroupScene, scene_item::kDelete, kOpWrite, p, Delivery::Synchronous);
}

DspResult DspDevice::SetSceneName(std::uint8_t scene, std::span<const std::uint8_t> name,
                                  std::uint8_t length) {
    const std::array<std::uint8_t, 2> header{scene, length};
    // The header carries the scene and the declared length, with one byte per entry. When layout
    // gives nothing, the call returns Refused before anything is logged or sent.
    auto p =
        CommandPayload::layout("SetSceneName", header, length, 1, name.size(), kSceneNameBuffer);
    if (!p) {
        return DspResult::Refused;
    }
    // Reached only after layout accepted the sizes. A name shorter than length is refused, so it
    // holds at least length bytes here.
    const auto bytes = name.first(length);
    OLOG("SetSceneName scene(%d), len(%d), (name)%s\n", scene, length, logText(bytes).c_str());
    // Copies one name byte into each entry, up to the entry count that layout settled on.
    for (std::size_t i = 0; i < p->entryCount(); ++i) {
        p->entry(i)[0] = bytes[i];
    }
    return deliver(kGroupScene, scene_item::kName, kOpWrite, p->bytes(), Delivery::Synchronous);
}

// The result says only how the exchange went; the name itself is not returned by this call.
DspResult DspDevice::Get_Scene_Name(std::uint8_t scene) {
    return request(kGroupScene, scene_item::kName, {scene});
}

DspResult DspDevice::SetSceneProfile(std::uint8_t scene, std::uint16_t start,
                                     std::span<const std::uint8_t> data, std::uint8_t length) {
    const auto s = encodeU16(start);
    // A 4-byte header: the scene, the two bytes encodeU16 makes of start, then length.
    // GetSceneProfile sends these same four bytes.
    const std::array<std::uint8_t, 4> header{scene, s[0], s[1], length};
    auto p =
        CommandPayload::layout("SetSceneProfile", header, length, 1, data.size(), kSceneDataBuffer);
    if (!p) {
        return DspResult::Refused;
    }
    OLOG("SetSceneProfile scene(%d)\n", scene);
    for (std::size_t i = 0; i < p->entryCount(); ++i) {
        p->entry(i)[0] = data[i];
    }
    return deliver(kGroupScene, scene_item::kData, kOpWrite, p->bytes(), Delivery::Synchronous);
}

DspResult DspDevice::GetSceneProfile(std::uint8_t scene, std::uint16_t start, std::uint8_t length) {
    OLOG("GetSceneProfile scene(%d), start = %d, data_len = %d\n", scene, start, length);
    const auto s = encodeU16(start);
    return request(kGroupScene, scene_item::kData, {scene, s[0], s[1], length});
}

// Sends an empty payload; only the outcome of the exchange comes back here.
DspResult DspDevice::Get_Current_Scene() {
    return request(kGroupScene, scene_item::kCurrent, {});
}

}  // namespace oberin
