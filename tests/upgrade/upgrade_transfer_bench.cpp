// A firmware transfer through the simulated unit at its default 1 ms per report: a DSP flash
// image of 92,736 payload bytes and an MCU image of 73,743, from UpgradeStart to the step that
// returns finished. The wire time is one report period for each report of the exchange (every
// frame the unit takes is answered); the fixed waits (8 s before the unit is looked for again)
// are taken in full but not slept, and counted. wall_ms = time spent + waits; ratio = wall_ms /
// (wire_ms + waits_ms); exchange_ratio = (wall_ms - waits_ms) / wire_ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "device/dsp_device.h"
#include "sim/sim_firmware_image.h"
#include "sim/sim_transport.h"
#include "tests/support/skipped_waits_clock.h"
#include "tests/support/wire_time_counters.h"
#include "tests/upgrade/image_builder.h"
#include "upgrade/firmware_transfer.h"

namespace oberin {
namespace {

void runTransfer(benchmark::State& state, ImageKind kind, std::size_t payloadSize,
                 const char* fileName) {
    const auto path = std::filesystem::temp_directory_path() / fileName;
    test::writeFile(path, sim::simFirmwareImage(kind, payloadSize, {16, 0, 0, 0}));
    for (auto _ : state) {
        SkippedWaitsClock clock;
        const auto unit = std::make_shared<sim::SimUnit>(clock);
        DspDevice device(std::make_unique<sim::SimTransport>(unit), clock);
        FirmwareTransfer transfer(device);
        device.OpenHIDDevice();
        device.Hand_Connect();
        const auto framesBefore = unit->frameCount();
        const auto skippedBefore = clock.skipped();

        const auto start = std::chrono::steady_clock::now();
        std::uint8_t step = 0;
        if (transfer.UpgradeStart(path) == UpgradeStartResult::Ready) {
            do {
                step = transfer.UpgradeStep();
            } while (step <= 100);
        }
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (step != kUpgradeFinished) {
            state.SkipWithError("the transfer failed");
            break;
        }
        const double waits = std::chrono::duration<double>(clock.skipped() - skippedBefore).count();
        setWireTimeCounters(state, spent, waits,
                            2.0 * static_cast<double>(unit->frameCount() - framesBefore));
    }
    std::filesystem::remove(path);
}

void BM_FlashTransfer92736(benchmark::State& state) {
    runTransfer(state, ImageKind::DspFlash, 92736, "bench_OA_AUDIO_FLASH_UPG.bin");
}
BENCHMARK(BM_FlashTransfer92736)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_McuTransfer73743(benchmark::State& state) {
    runTransfer(state, ImageKind::Mcu, 73743, "bench_OA_AUDIO_MCU_UPG.bin");
}
BENCHMARK(BM_McuTransfer73743)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace oberin

BENCHMARK_MAIN();
