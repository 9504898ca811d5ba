// `restore` and `backup` of a whole unit through the tool's device chain, over the simulated link
// at its default 1 ms per report: wall time against the wire time of the exchanges (one report
// period per report: each request and its answer; PC_Connect has no answer) plus the fixed waits
// the transfers make (restore: 200 ms after the push and 20 s while the unit stores it;
// backup: 1000 ms before each stored scene is read).
//
// The fixed waits are taken in full but not slept: the clock moves on by them at once and
// counts them, so a run takes the exchanges' time alone and the figures show exactly the cost of
// the exchanges. wall_ms = time spent + the waits; ratio = wall_ms / (wire_ms + waits_ms);
// exchange_ratio = (wall_ms - waits_ms) / wire_ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/device_chain.h"
#include "device/protocol.h"
#include "formats/profile_file.h"
#include "sim/sim_transport.h"
#include "tests/support/skipped_waits_clock.h"
#include "tests/support/wire_time_counters.h"

namespace oberin::cli {
namespace {

using namespace std::chrono_literals;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// One run of the tool's chain against a fresh simulated unit.
void runChain(benchmark::State& state, const std::vector<std::string>& words) {
    std::vector<double> ratios;
    for (auto _ : state) {
        SkippedWaitsClock clock;
        const auto unit = std::make_shared<sim::SimUnit>(clock);
        DeviceSession session(std::make_unique<sim::SimTransport>(unit), clock);
        std::unique_ptr<std::FILE, FileCloser> sink(std::tmpfile());
        const std::vector<std::string> rest(words.begin() + 1, words.end());

        const auto start = std::chrono::steady_clock::now();
        const int rc = runDeviceChainOn(session, words[0], rest,
                                        {sink.get(), sink.get(), ProgressStyle::Lines});
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rc != 0) {
            state.SkipWithError("the transfer failed");
            return;
        }
        const double waits = std::chrono::duration<double>(clock.skipped()).count();
        int sendOnly = 0;
        for (const auto& f : unit->receivedFrames()) {
            sendOnly += f.frame.mcmd == kGroupSystem && f.frame.subcmd == system_item::kPcConnect;
        }
        const auto frames = static_cast<double>(unit->frameCount());
        setWireTimeCounters(state, spent, waits, 2 * frames - sendOnly);
    }
}

std::string wholeFile() {
    const auto path = std::filesystem::temp_directory_path() / "transfer_bench.wpf";
    const auto data = std::make_unique<EqualizerData>();
    writeWholeFile(data->live, data->storedScenes, data->sceneNames, path);
    return path.string();
}

void BM_Restore(benchmark::State& state) {
    runChain(state, {"restore", wholeFile()});
}
BENCHMARK(BM_Restore)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Backup(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "transfer_bench_backup.wpf";
    runChain(state, {"backup", path.string()});
    std::filesystem::remove(path);
}
BENCHMARK(BM_Backup)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace oberin::cli

BENCHMARK_MAIN();
