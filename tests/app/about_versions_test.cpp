// The about window from the option menu against the simulated unit: with a unit connected it
// shows the controller firmware, the DSP flash and the bootloader versions the unit tells, as the
// command-line tool's info does; without one it shows neither of the unit's own versions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "app/main_wnd.h"
#include "dialogs/about_wnd.h"
#include "manager/equalizer_manager.h"
#include "tests/app/simulated_window.h"
#include "tests/support/gui_events.h"
#include "tests/support/text_fit.h"
#include "ui/keyed_text.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using test::waitFor;

// The lines of the about window once the unit's versions are in (or at once without a unit).
struct AboutLines {
    QString firmware;
    QString flash;
    QString bootloader;
    bool unitLinesShown = false;
    // Texts that do not fit their controls.
    QStringList clipped;
};

class AboutVersions : public ::testing::Test, protected test::SimulatedWindow {
protected:
    AboutVersions()
        : test::SimulatedWindow({.identity = sim::SimIdentity{.flashVersion = {2, 10, 0, 7},
                                                              .bootloaderVersion = 4}}) {}

    AboutLines openAbout(bool waitForUnit) {
        AboutLines lines;
        bool read = false;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* about = qobject_cast<CAboutWnd*>(top);
                if (about == nullptr || !about->isVisible() || read) {
                    continue;
                }
                const auto text = [&](const char* name) {
                    return ui::shownText(about->control(QLatin1String(name)));
                };
                lines.flash = text("flash_version");
                if (waitForUnit && lines.flash.endsWith(QStringLiteral("\u2026"))) {
                    continue;  // still asking the unit
                }
                lines.firmware = text("fw_version");
                lines.bootloader = text("boot_version");
                lines.unitLinesShown =
                    !about->control(QStringLiteral("flash_version"))->isHidden() &&
                    !about->control(QStringLiteral("boot_version"))->isHidden();
                lines.clipped = test::textFitProblems(about);
                read = true;
                about->done(1);
            }
        });
        watcher.start(5);
        postWindowMessage(window.get(), msg::kMenuCommand, 0, QStringLiteral("option_item_about"));
        EXPECT_TRUE(waitFor([&] { return read; }));
        return lines;
    }
};

TEST_F(AboutVersions, ShowsWhatTheConnectedUnitTells) {
    ASSERT_TRUE(connect());
    const AboutLines lines = openAbout(true);
    EXPECT_EQ(lines.firmware, QStringLiteral("KX470 firmware v15.1"));
    EXPECT_EQ(lines.flash, QStringLiteral("DSP flash version 02100007"));
    EXPECT_EQ(lines.bootloader, QStringLiteral("Bootloader version 4"));
    EXPECT_TRUE(lines.unitLinesShown);
    EXPECT_TRUE(lines.clipped.isEmpty()) << lines.clipped.join(QLatin1Char('\n')).toStdString();
    // Nothing is left running behind the closed window.
    EXPECT_TRUE(waitFor([&] { return !window->busy(); }));
}

TEST_F(AboutVersions, WithoutAUnitShowsNeither) {
    const AboutLines lines = openAbout(false);
    EXPECT_EQ(lines.firmware, QStringLiteral("KX470 not connected"));
    EXPECT_FALSE(lines.unitLinesShown);
}

}  // namespace
}  // namespace oberin
