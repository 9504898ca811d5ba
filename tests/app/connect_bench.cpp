// Connecting the real main window (offscreen) to the simulated unit at its default 1 ms per
// report, from the connect call until the window is online:
// - the time against the wire time of the readback's exchanges (every report written and
//   every report read takes one period) plus the unit's fixed 1000 ms settle wait;
// - the longest gap between two turns of the GUI thread's event loop meanwhile, stamped by a
//   0 ms timer: the readback runs on its worker and the records are applied as they arrive,
//   so the window keeps serving events.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "app/device_unit_link.h"
#include "app/main_wnd.h"
#include "app/qt_unit_sink.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/gui_test_setup.h"

namespace oberin {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The simulated transport, counting the reports that cross the link.
class CountingTransport final : public HidTransport {
public:
    explicit CountingTransport(std::shared_ptr<sim::SimUnit> unit) : inner_(std::move(unit)) {}

    int init() override { return inner_.init(); }
    bool open(std::uint16_t v, std::uint16_t p) override { return inner_.open(v, p); }
    bool isOpen() const override { return inner_.isOpen(); }
    std::optional<std::wstring> descriptorString(DescriptorString which) override {
        return inner_.descriptorString(which);
    }
    int setNonblocking(bool on) override { return inner_.setNonblocking(on); }
    int write(std::span<const std::uint8_t> report) override {
        const int n = inner_.write(report);
        reports += n > 0 ? 1 : 0;
        return n;
    }
    int read(std::span<std::uint8_t> buffer, int timeoutMs) override {
        const int n = inner_.read(buffer, timeoutMs);
        reports += n > 0 ? 1 : 0;
        return n;
    }
    void close() override { inner_.close(); }
    std::string lastError() const override { return inner_.lastError(); }

    std::atomic<long> reports{0};

private:
    sim::SimTransport inner_;
};

// The window over the simulated unit at 1 ms per report, with the link's reports counted.
struct SimulatedWindow {
    static constexpr auto kPeriod = std::chrono::milliseconds(1);

    SimulatedWindow()
        : unit(std::make_shared<sim::SimUnit>(systemClock(), sim::SimTiming{kPeriod, {}})) {
        auto transport = std::make_unique<CountingTransport>(unit);
        counter = transport.get();
        link = std::make_unique<DeviceUnitLink>(std::move(transport), unit.get());
        link->device().setEventSink(&sink);
        window = std::make_unique<CMainWnd>(
            MainWndOptions{dir.path(), true, nullptr, &sink.events()}, *link);
        window->show();
    }
    ~SimulatedWindow() {
        window->close();
        window.reset();
        link->device().setEventSink(nullptr);
    }

    // Connects and runs the event loop until the window is online (or gave up); with
    // `longestTurn`, a 0 ms timer stamps every turn of the loop and the longest gap between two
    // is kept there (seconds). The time from the connect call to the end, in seconds.
    double connect(double* longestTurn = nullptr) {
        QEventLoop loop;
        QObject::connect(&window->connection(), &UnitConnection::stateChanged, &loop,
                         [&](UnitConnection::State s) {
                             if (s != UnitConnection::State::Connecting) {
                                 loop.quit();
                             }
                         });
        auto last = SteadyClock::now();
        QTimer turn;
        QObject::connect(&turn, &QTimer::timeout, [&] {
            const auto now = SteadyClock::now();
            *longestTurn =
                std::max(*longestTurn, std::chrono::duration<double>(now - last).count());
            last = now;
        });
        if (longestTurn != nullptr) {
            *longestTurn = 0;
            turn.start(0);
        }
        counter->reports = 0;
        const auto start = SteadyClock::now();
        last = start;
        window->connection().connectUnit(false);
        loop.exec();
        return std::chrono::duration<double>(SteadyClock::now() - start).count();
    }
    bool connected() { return window->connection().state() == UnitConnection::State::Connected; }
    void disconnect() {
        window->connection().disconnectUnit();
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    std::shared_ptr<sim::SimUnit> unit;
    CountingTransport* counter = nullptr;
    std::unique_ptr<DeviceUnitLink> link;
    QtUnitSink sink;
    std::unique_ptr<CMainWnd> window;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_ConnectReadback(benchmark::State& state) {
    constexpr double kSettleSeconds = 1.0;
    SimulatedWindow w;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double seconds = w.connect();
        if (!w.connected()) {
            state.SkipWithError("the window did not connect");
            break;
        }
        state.SetIterationTime(seconds);
        const double reports = static_cast<double>(w.counter->reports.load());
        const double wire =
            reports * std::chrono::duration<double>(SimulatedWindow::kPeriod).count();
        ratios.push_back(seconds / (wire + kSettleSeconds));
        state.counters["reports"] = reports;
        state.counters["wire_ms"] = wire * 1e3;
        state.counters["readback_ms"] = (seconds - kSettleSeconds) * 1e3;
        state.PauseTiming();
        w.disconnect();
        state.ResumeTiming();
    }
    state.counters["median_ratio"] = median(ratios);
}
BENCHMARK(BM_ConnectReadback)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first connection of a session also builds the loading window's layout for the first
// time; it is reported apart as cold_gap_ms.
void BM_ConnectEventLoopGap(benchmark::State& state) {
    SimulatedWindow w;
    double cold = 0;
    w.connect(&cold);
    w.disconnect();
    std::vector<double> gaps;
    for (auto _ : state) {
        double longest = 0;
        const double seconds = w.connect(&longest);
        if (!w.connected()) {
            state.SkipWithError("the window did not connect");
            break;
        }
        state.SetIterationTime(seconds);
        gaps.push_back(longest * 1e3);
        state.PauseTiming();
        w.disconnect();
        state.ResumeTiming();
    }
    state.counters["cold_gap_ms"] = cold * 1e3;
    state.counters["max_gap_ms"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    state.counters["median_gap_ms"] = median(gaps);
}
BENCHMARK(BM_ConnectEventLoopGap)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace oberin
