// Band edits in the real main window, offscreen, against the simulated unit with no link delay:
// - one drag step in the graph, from the mouse move to the finished repaint of the graph at its
//   size in the window (and, in the second variant, of everything else the step changed: the
//   band's box and slider). On the way the band's new gain goes to the manager, into the model,
//   to the unit's queue, into the band's controls, through the curve computation and back into
//   the graph;
// - one band slider move, from the slider's value change to the EQ_Ctrl frame at the transport,
//   through the window's notification pump and its widget controls.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/device_unit_link.h"
#include "app/main_wnd.h"
#include "app/qt_unit_sink.h"
#include "graph/ui_equalizer.h"
#include "response/eq_plot_geometry.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/gui_events.h"
#include "tests/support/gui_test_setup.h"

namespace oberin {
namespace {

using test::sendMouse;
using test::waitFor;

// The main window shown and connected to a simulated unit without link delay.
struct ConnectedWindow {
    ConnectedWindow()
        : unit(std::make_shared<sim::SimUnit>(systemClock(), sim::SimTiming{{}, {}})),
          link(std::make_unique<sim::SimTransport>(unit), unit.get()) {
        link.device().setEventSink(&sink);
        window = std::make_unique<CMainWnd>(
            MainWndOptions{dir.path(), true, nullptr, &sink.events()}, link);
        window->show();
        connected = QTest::qWaitForWindowExposed(window.get());
        window->connection().connectUnit(false);
        connected = connected && waitFor([&] {
                        return window->connection().state() == UnitConnection::State::Connected;
                    });
    }
    ~ConnectedWindow() {
        window->close();
        window.reset();
        link.device().setEventSink(nullptr);
    }

    QTemporaryDir dir;
    std::shared_ptr<sim::SimUnit> unit;
    DeviceUnitLink link;
    QtUnitSink sink;
    std::unique_ptr<CMainWnd> window;
    bool connected = false;
};

void reportMedian(benchmark::State& state, std::vector<double>& values, const char* median,
                  const char* p99) {
    if (values.empty()) {
        return;
    }
    std::sort(values.begin(), values.end());
    state.counters[median] = values[values.size() / 2];
    state.counters[p99] = values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

void dragSteps(benchmark::State& state, bool flushWindow) {
    ConnectedWindow w;
    if (!w.connected) {
        state.SkipWithError("the window did not connect");
        return;
    }
    auto* graph = qobject_cast<UIEqualizer*>(w.window->control(QStringLiteral("equalizer")));
    const PlotRect marker = graph->bandMarkerRect(17);
    const QPoint from((marker.left + marker.right) / 2, (marker.top + marker.bottom) / 2);
    const int upY = levelToY(graph->plotRect(), graph->zeroLineY(), 4.0);
    const int downY = levelToY(graph->plotRect(), graph->zeroLineY(), 2.0);
    sendMouse(graph, QEvent::MouseButtonPress, from);
    QApplication::processEvents();

    std::vector<double> steps;
    bool up = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sendMouse(graph, QEvent::MouseMove, QPoint(from.x(), up ? upY : downY));
        if (flushWindow) {
            QApplication::processEvents();
        }
        graph->repaint();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        steps.push_back(seconds * 1e3);
        up = !up;
        state.PauseTiming();
        // What the step left for later (the unit's answers, other repaints) is done between
        // steps, as the event loop does between two mouse moves.
        QApplication::processEvents();
        state.ResumeTiming();
    }
    sendMouse(graph, QEvent::MouseButtonRelease, QPoint(from.x(), up ? upY : downY));
    reportMedian(state, steps, "median_ms", "p99_ms");
    state.counters["graph_w"] = graph->width();
    state.counters["graph_h"] = graph->height();
}

void BM_GraphDragStep(benchmark::State& state) {
    dragSteps(state, false);
}
BENCHMARK(BM_GraphDragStep)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GraphDragStepWholeWindow(benchmark::State& state) {
    dragSteps(state, true);
}
BENCHMARK(BM_GraphDragStepWholeWindow)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_WindowSliderMoveToFrame(benchmark::State& state) {
    ConnectedWindow w;
    auto* slider = qobject_cast<QSlider*>(w.window->control(QStringLiteral("eq_slider_17")));
    if (!w.connected || slider == nullptr) {
        state.SkipWithError("the window did not connect");
        return;
    }
    // Another band keeps the EQ active, so every move sends one EQ_Ctrl and nothing else.
    const std::uint64_t initial = w.unit->frameCount();
    qobject_cast<QSlider*>(w.window->control(QStringLiteral("eq_slider_3")))->setValue(20);
    waitFor([&] { return w.unit->frameCount() >= initial + 2; });
    std::vector<double> latencies;
    int value = 30;
    for (auto _ : state) {
        value = value == 30 ? 31 : 30;
        const std::uint64_t before = w.unit->frameCount();
        const auto start = std::chrono::steady_clock::now();
        slider->setValue(value);
        while (w.unit->frameCount() == before) {
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        latencies.push_back(seconds * 1e6);
        state.PauseTiming();
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        state.ResumeTiming();
    }
    reportMedian(state, latencies, "median_us", "p99_us");
}
BENCHMARK(BM_WindowSliderMoveToFrame)
    ->Iterations(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace oberin
