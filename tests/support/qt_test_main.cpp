// The main of the GUI suites: one QApplication for the whole run, offscreen unless the caller
// chose a platform, with the skin set up as the application does it.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/gui_test_setup.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    oberin::test::setUpGuiTests();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
