// Arbitrary reports arriving while a transfer runs: the first byte picks the part and the
// payload's size, the rest is read by the link 64 bytes at a time (then the unit falls silent).
// Whatever arrives, the transfer keeps one block in flight, sends a block only after a READY
// acknowledgement of the one before, ends within a bounded number of steps and releases its
// payload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <span>

#include "device/dsp_device.h"
#include "device/frame.h"
#include "sim/sim_firmware_image.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_transport.h"
#include "tests/upgrade/image_builder.h"
#include "upgrade/firmware_transfer.h"

namespace {

using namespace oberin;

struct Part {
    ImageKind kind;
    const char* name;
    std::uint8_t group;
    std::uint8_t dataItem;
};

constexpr Part kParts[] = {
    {ImageKind::Mcu, "MCU_UPG.bin", kGroupSystem, system_item::kMcuUpgradeData},
    {ImageKind::Bootloader, "BL_UPG.bin", kGroupSystem, system_item::kMcu2UpgradeData},
    {ImageKind::DspFlash, "FLASH_UPG.bin", kGroupScene, scene_item::kFlashUpgradeData},
};

// One image file per part and payload size, written once.
std::filesystem::path imageFile(const Part& part, std::size_t payloadSize) {
    static const auto dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("oberin-upgrade-fuzz-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(d);
        return d;
    }();
    const auto sub = dir / std::to_string(payloadSize);
    const auto path = sub / part.name;
    if (!std::filesystem::exists(path)) {
        std::filesystem::create_directories(sub);
        test::writeFile(path, sim::simFirmwareImage(part.kind, payloadSize, {1, 2, 3, 4}));
    }
    return path;
}

// READY acknowledgements of a data block among the reports, as the link's parser sees them.
std::size_t readyBlockAcks(std::span<const std::uint8_t> reports, const Part& part) {
    FrameParser parser;
    std::size_t count = 0;
    for (std::size_t at = 0; at < reports.size(); at += kInputReportSize) {
        for (const std::uint8_t b :
             reports.subspan(at, std::min(kInputReportSize, reports.size() - at))) {
            parser.feed(b, [&](const Frame& f) {
                const auto body = f.body();
                count += f.mcmd == part.group && body.size() > 2 && body[0] == part.dataItem &&
                         body[1] == kOpAck && body[2] == kStatusReady;
            });
        }
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Part& part = kParts[data[0] % 3];
    const std::size_t payloadSize = 1 + (data[0] >> 2) * 7;  // 1 to 442 bytes
    const std::span<const std::uint8_t> reports(data + 1, size - 1);

    FakeClock clock;
    auto log = std::make_shared<testing_support::ScriptedTransport::Log>();
    for (std::size_t at = 0; at < reports.size(); at += kInputReportSize) {
        const auto r = reports.subspan(at, std::min(kInputReportSize, reports.size() - at));
        log->answers.emplace_back(r.begin(), r.end());
    }
    DspDevice device(std::make_unique<testing_support::ScriptedTransport>(log, clock), clock);
    FirmwareTransfer transfer(device);
    device.OpenHIDDevice();
    if (transfer.UpgradeStart(imageFile(part, payloadSize)) == UpgradeStartResult::Ready) {
        // Each step either moves a block on or reads once; silence ends the transfer.
        const std::size_t bound = 4 * (reports.size() / kInputReportSize + payloadSize) + 16;
        std::uint8_t step = 0;
        std::size_t steps = 0;
        do {
            step = transfer.UpgradeStep();
            if (++steps > bound ||
                (step > 100 && step != kUpgradeFinished && step != kUpgradeFailed)) {
                std::abort();
            }
        } while (step <= 100);
    }
    if (transfer.upgradePayloadLoaded() || device.upgradeState() != UpgradeState::Idle) {
        std::abort();
    }
    std::size_t blocks = 0;
    for (const auto& w : log->writes) {
        blocks += w[4] == part.group && w[5] == part.dataItem;
    }
    // One block in flight: never more blocks than READY acknowledgements of blocks, plus one.
    if (blocks > readyBlockAcks(reports, part) + 1) {
        std::abort();
    }
    return 0;
}
