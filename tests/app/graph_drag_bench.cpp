// One drag step in the main window's graph, offscreen, against the simulated unit with no link
// delay: from the mouse move to the finished repaint of the graph at its size in the window.
// On the way the band's new gain goes to the manager, into the model, to the unit's queue, into
// the band's box and slider, through the curve computation and back into the graph.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/device_unit_link.h"
#include "app/main_wnd.h"
#include "app/qt_message_sink.h"
#include "graph/eq_plot_geometry.h"
#include "graph/ui_equalizer.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/gui_events.h"
#include "tests/support/gui_test_setup.h"

namespace oberin {
namespace {

using test::sendMouse;

// `flushWindow` also paints everything else the step changed (the band's box and slider).
void dragSteps(benchmark::State& state, bool flushWindow) {
    QTemporaryDir dir;
    auto unit = std::make_shared<sim::SimUnit>(systemClock(), sim::SimTiming{{}, {}});
    DeviceUnitLink link(std::make_unique<sim::SimTransport>(unit), unit.get());
    QtMessageSink sink;
    link.device().setMessageSink(&sink);
    {
        CMainWnd window(MainWndOptions{dir.path(), true}, link);
        sink.setReceiver(TargetWindow::Main, &window);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            state.SkipWithError("the window was not shown");
            return;
        }
        window.connection().connectUnit(false);
        for (int i = 0; i < 500 && window.connection().state() != UnitConnection::State::Connected;
             ++i) {
            QTest::qWait(10);
        }
        auto* graph = qobject_cast<UIEqualizer*>(window.control(QStringLiteral("equalizer")));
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
        std::sort(steps.begin(), steps.end());
        if (!steps.empty()) {
            state.counters["median_ms"] = steps[steps.size() / 2];
            state.counters["p99_ms"] = steps[std::min(steps.size() - 1, steps.size() * 99 / 100)];
        }
        state.counters["graph_w"] = graph->width();
        state.counters["graph_h"] = graph->height();
        window.close();
        sink.setReceiver(TargetWindow::Main, nullptr);
    }
    link.device().setMessageSink(nullptr);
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

}  // namespace
}  // namespace oberin

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    oberin::test::setUpGuiTests();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
