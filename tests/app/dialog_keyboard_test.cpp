// Every window the menus open, as a keyboard and screen-reader user meets it: each control has a
// name (and each value field a description), the keyboard starts inside the window, and Escape
// closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "manager/equalizer_manager.h"
#include "tests/app/simulated_window.h"
#include "tests/support/accessible_walk.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

// Runs once for each menu command in the list below, each over a window connected to the simulated
// unit.
class DialogKeyboard : public ::testing::TestWithParam<const char*>,
                       protected test::SimulatedWindow {
protected:
    DialogKeyboard() : test::SimulatedWindow({.unitOnSystemClock = true}) {}
};

TEST_P(DialogKeyboard, NamedFocusedInsideAndClosedByEscape) {
    ASSERT_TRUE(connect());
    window->show();
    QPointer<QDialog> seen;  // null again once a window that deletes itself on closing is gone
    bool found = false;
    QStringList unspoken;
    bool focusInside = false;
    // A timer keeps firing inside a dialog's own event loop, so the dialog is inspected even while
    // it holds the loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Only the first visible dialog is inspected; later ticks do nothing.
        if (found) {
            return;
        }
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(top);
            if (dialog == nullptr || !dialog->isVisible()) {
                continue;
            }
            seen = dialog;
            found = true;
            // Activated, with pending events run, so focus has settled before the focused widget
            // is read.
            dialog->activateWindow();
            QApplication::processEvents();
            unspoken = test::unspokenControls(*dialog);
            QWidget* focus = QApplication::focusWidget();
            focusInside = focus != nullptr && dialog->isAncestorOf(focus);
            // Escape goes to the focused widget, where a user's key would land, or to the dialog
            // itself when nothing has focus.
            QTest::keyClick(focus != nullptr ? focus : dialog, Qt::Key_Escape);
            return;
        }
    });
    poll.start(10);
    // Opens the window through the same menu-command message the menus post.
    postWindowMessage(window.get(), msg::kMenuCommand, 0, QString::fromLatin1(GetParam()));
    ASSERT_TRUE(test::waitFor([&] { return found; })) << GetParam() << " opened nothing";
    EXPECT_TRUE(unspoken.isEmpty()) << unspoken.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(focusInside) << "the keyboard does not start inside the window";
    // Either the dialog deleted itself (the QPointer is null) or it is still alive but hidden.
    EXPECT_TRUE(test::waitFor([&] { return seen.isNull() || !seen->isVisible(); }))
        << "Escape left the window open";
}

// Each command name, which holds only letters and underscores, also serves as the test's name.
INSTANTIATE_TEST_SUITE_P(
    MenuWindows, DialogKeyboard,
    ::testing::Values("scene_item_load_scene", "scene_item_saveas_scene", "scene_item_delete_scene",
                      "scene_item_snapshots", "scene_item_compare_unit", "advance_item_alignment",
                      "advance_item_analysis", "advance_item_autocal",
                      "advance_item_noise_threshold", "option_item_about",
                      "option_item_firmware_upgrade", "option_item_reset_default"),
    [](const ::testing::TestParamInfo<const char*>& item) { return std::string(item.param); });

}  // namespace
}  // namespace oberin
