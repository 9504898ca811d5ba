// The entry of the benchmarks that drive the real window: headless unless a platform is asked
// for, with the skin and languages set up as in the GUI tests.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "tests/support/gui_test_setup.h"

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
