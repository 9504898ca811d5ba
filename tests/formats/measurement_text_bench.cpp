// Reading a long measurement export: 100k rows of frequency, level and phase.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/measurement_text.h"

namespace {

// A measurement file in the temporary folder, removed when the benchmark ends.
class MeasurementFile {
public:
    explicit MeasurementFile(int rows)
        : path_(std::filesystem::temp_directory_path() /
                ("measurement_bench_" + std::to_string(::getpid()) + ".txt")) {
        std::ofstream out(path_, std::ios::binary);
        out << "* Measurement data\n* Freq(Hz), SPL(dB), Phase(degrees)\n";
        char row[96];
        for (int k = 0; k < rows; ++k) {
            const double hz = 2.0 * std::pow(10000.0, k / static_cast<double>(rows));
            const int n =
                std::snprintf(row, sizeof row, "%.6f, %.3f, %.3f\n", hz,
                              80.0 + 5.0 * std::sin(k * 0.001), std::fmod(k * 0.37, 360.0) - 180.0);
            out.write(row, n);
        }
    }
    ~MeasurementFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    MeasurementFile(const MeasurementFile&) = delete;
    MeasurementFile& operator=(const MeasurementFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_ReadMeasurement100kRows(benchmark::State& state) {
    const MeasurementFile file(100000);
    for (auto _ : state) {
        const auto parsed = oberin::readMeasurementFile(file.path());
        if (!parsed) {
            state.SkipWithError(parsed.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(parsed.value->db.data());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReadMeasurement100kRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
